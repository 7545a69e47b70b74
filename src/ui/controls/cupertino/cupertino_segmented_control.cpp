/*
 * Lays segments out in equal cells and marks the chosen one with a thumb drawn behind it, in an
 * outlined or a sliding style. The box owns geometry and the thumb; the control owns the
 * selection, colours and text styles. A build settles the selection first, since the styles,
 * segment states and thumb all derive from it. Activating a segment goes through choose, which
 * updates the box, writes the index back, sends the event and asks for a rebuild.
 */
#include "ui/controls/cupertino/cupertino_segmented_control.h"

#include <algorithm>
#include <cmath>

#include "core/control.h"
#include "core/zarn_control_backend.h"
#include "theme/theme.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/host/control_host.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/cupertino_look.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

constexpr int kSlideMs = 200;

// The parts are decoration, so they ignore pointer hits and leave them to the segments.
paint::DecoratedBoxItem* addPart(QQuickItem* parent, double z)
{
    auto* part = new paint::DecoratedBoxItem(parent);
    part->setZ(z);
    input::setHitMode(part, input::HitMode::ignoreSubtree);
    return part;
}

} // namespace

CupertinoSegmentsBox::CupertinoSegmentsBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_background(addPart(this, -2)), m_thumb(addPart(this, -1)),
      m_shadow(new look::ThumbShadowItem(this))
{
    // Between the background at -2 and the thumb at -1; segments keep the default z of 0 and so
    // draw above all three.
    m_shadow->setZ(-1.5);
    input::setHitMode(m_shadow, input::HitMode::ignoreSubtree);
    m_slide.setDuration(kSlideMs);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step repositions the thumb without a new layout.
    QObject::connect(&m_slide, &QVariantAnimation::valueChanged, this, [this] { placeThumb(); });
}

CupertinoSegmentsBox::~CupertinoSegmentsBox()
{
    m_slide.stop();
}

// Segments are added and removed at the end, so the remaining ones keep their index. The handlers
// set in build capture that index and rely on this.
void CupertinoSegmentsBox::setCount(std::size_t count)
{
    while (m_segments.size() > count) {
        delete m_segments.back();
        m_segments.pop_back();
    }
    while (m_segments.size() < count)
        m_segments.push_back(new ButtonBox(this));
    markNeedsLayout();
}

void CupertinoSegmentsBox::setPadding(EdgeInsets padding)
{
    if (padding == m_padding)
        return;
    m_padding = padding;
    markNeedsLayout();
}

void CupertinoSegmentsBox::setLook(const Look& look)
{
    if (look == m_look)
        return;
    // The minimum height is the one part of the look that performLayout reads; the rest needs just
    // new decorations and a thumb update.
    const bool relayout = look.minHeight != m_look.minHeight;
    m_look = look;
    BoxDecoration back;
    back.color = look.background;
    back.borderRadius = BorderRadius::circular(look.radius);
    if (look.outline)
        back.border = Border{*look.outline, *look.outline, *look.outline, *look.outline};
    m_background->setDecoration(back);
    if (relayout)
        markNeedsLayout();
    placeThumb();
}

void CupertinoSegmentsBox::setSelected(std::optional<std::size_t> index, bool animate)
{
    const std::optional<std::size_t> old = m_selected;
    m_selected = index;
    m_slide.stop();
    // A slide needs two different cells that have already been laid out. Before the first layout
    // m_cells is empty, so the thumb is placed directly.
    if (animate && old && index && *old != *index && *old < m_cells.size() &&
        *index < m_cells.size()) {
        m_slide.setStartValue(m_cells[*old].left());
        m_slide.setEndValue(m_cells[*index].left());
        m_slide.start();
    }
    placeThumb();
}

QRectF CupertinoSegmentsBox::cellRect(std::size_t i) const
{
    return i < m_cells.size() ? m_cells[i] : QRectF();
}

QRectF CupertinoSegmentsBox::thumbRect() const
{
    return m_thumb->isVisible() ? QRectF(m_thumb->position(), m_thumb->size()) : QRectF();
}

// Measures each segment within an equal share of the width, then lays all out again at one common
// size. With 6 of horizontal padding, a maximum of 300 and three segments, each may take 98; if
// the widest wants 60, the box is 186 wide and each cell is 60.
QSizeF CupertinoSegmentsBox::performLayout(const layout::BoxConstraints& constraints)
{
    const std::size_t n = m_segments.size();
    const double padX = m_padding.left + m_padding.right;
    const double padY = m_padding.top + m_padding.bottom;
    // Equal cells as wide as the widest segment and as high as the highest.
    const double room = std::isfinite(constraints.maxW) && n > 0
                            ? std::max(0.0, (constraints.maxW - padX) / double(n))
                            : layout::kInfinity;
    double cellW = 0, cellH = m_look.minHeight;
    for (ButtonBox* segment : m_segments) {
        const QSizeF natural = segment->layout(layout::BoxConstraints{0, room, 0, constraints.maxH});
        cellW = std::max(cellW, natural.width());
        cellH = std::max(cellH, natural.height());
    }
    const QSizeF size = constraints.constrain({cellW * double(n) + padX, cellH + padY});
    // The constraints may have changed the wanted size, so the cells are derived again from the
    // final one: a minimum width of 246 in that example stretches them to 80.
    cellW = n > 0 ? std::max(0.0, (size.width() - padX) / double(n)) : 0;
    cellH = std::max(0.0, size.height() - padY);
    m_cells.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const QRectF cell(m_padding.left + cellW * double(i), m_padding.top, cellW, cellH);
        m_segments[i]->layout(layout::BoxConstraints::tight(cell.size()));
        m_segments[i]->setPosition(cell.topLeft());
        m_cells.push_back(cell);
    }
    m_background->setPosition({0, 0});
    m_background->setSize(size);
    // The thumb follows the cells, so it is placed once m_cells has been refilled.
    placeThumb();
    return size;
}

void CupertinoSegmentsBox::placeThumb()
{
    // Without a thumb colour, a selection or a cell for it, both thumb and shadow are hidden.
    const bool shown = m_look.thumb && m_selected && *m_selected < m_cells.size();
    m_thumb->setVisible(shown);
    m_shadow->setVisible(shown && m_look.thumbShadow);
    if (!shown)
        return;
    // The selected cell gives the size and top edge; a running slide replaces just the left edge.
    // The inset then shrinks the rectangle on every side.
    QRectF cell = m_cells[*m_selected];
    if (m_slide.state() == QAbstractAnimation::Running)
        cell.moveLeft(m_slide.currentValue().toDouble());
    const QRectF r = cell.adjusted(m_look.thumbInset, m_look.thumbInset, -m_look.thumbInset,
                                   -m_look.thumbInset);
    m_thumb->setPosition(r.topLeft());
    m_thumb->setSize(r.size());
    BoxDecoration thumb;
    thumb.color = m_look.thumb;
    thumb.borderRadius = BorderRadius::circular(m_look.thumbRadius);
    m_thumb->setDecoration(thumb);
    m_shadow->setPosition(r.topLeft());
    m_shadow->setSize(r.size());
}

CupertinoSegmentedControl::CupertinoSegmentedControl(ControlHost& host, Kind kind)
    : ControlElement(host), m_kind(kind), m_box(new CupertinoSegmentsBox())
{
}

CupertinoSegmentedControl::~CupertinoSegmentedControl()
{
    delete m_box;
}

layout::RenderBox* CupertinoSegmentedControl::box() const
{
    return m_box;
}

void CupertinoSegmentedControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const std::vector<ControlPtr> segments = visibleChildren(model);
    // Thrown before any member changes, so a failed build leaves the previous selection and
    // segments as they were.
    if (segments.size() < 2)
        throw ControlBuildError(std::string(m_kind == Kind::sliding
                                                ? "CupertinoSlidingSegmentedButton"
                                                : "CupertinoSegmentedButton") +
                                    " must have at minimum two visible controls",
                                "");
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    m_disabled = context.parentDisabled || control.isDisabled();
    const long long index = control.attrInt("selectedIndex", 0);
    // After a choice of 2 while the record still reads 0, a build sees the same 0 and keeps 2. The
    // record is read again when its value changes or when the selection falls past the last
    // segment. An index outside the list, such as -1, or 5 with three segments, selects nothing.
    if (index != m_recordIndex || (m_selected && *m_selected >= segments.size())) {
        m_recordIndex = index;
        m_selected = index >= 0 && index < (long long)segments.size()
                         ? std::optional(std::size_t(index))
                         : std::nullopt;
    }
    m_borderColor = attrColor(control, "borderColor", &scheme);
    m_selectedColor = attrColor(control, "selectedColor", &scheme);
    m_unselectedColor = attrColor(control, "unselectedColor", &scheme);
    m_clickColor = attrColor(control, "clickColor", &scheme);
    m_thumbColor = attrColor(control, "thumbColor", &scheme);
    m_bgColor = attrColor(control, "bgColor", &scheme);
    const EdgeInsets fallback = m_kind == Kind::sliding ? EdgeInsets{3, 2, 3, 2}
                                                        : EdgeInsets{0, 0, 0, 0};
    // The fallback applies both inside the parser and to an empty result.
    m_box->setPadding(parseEdgeInsets(control, "padding", fallback).value_or(fallback));

    m_box->setCount(segments.size());
    const BuildContext children = childContext(model, context);
    m_styles.resize(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        ButtonBox* segment = m_box->segment(i);
        // The content in the segment's colour, in the iOS segment type (13, medium).
        TextStyle style = m_theme->cupertino.textTheme.textStyle;
        style.fontSize = 13;
        // A factor on the font size: 13 times 18 / 13 works out to a line of 18.
        style.height = 18.0 / 13;
        style.fontWeight = m_selected == i && m_kind == Kind::sliding ? 600 : 500;
        style.color = contentColor(i);
        // An unchanged style keeps its shared pointer, so the content is handed the same object on
        // each build.
        if (!m_styles[i] || *m_styles[i] != style)
            m_styles[i] = std::make_shared<const TextStyle>(style);
        BuildContext own = children;
        own.defaultTextStyle = m_styles[i];
        own.defaultIconColor = *style.color;
        own.defaultIconSize = 18;
        segment->states().setDisabled(m_disabled);
        segment->states().setSelected(m_selected == i);
        // Set once per segment: a choice rebuilds this control from within its handler.
        if (!segment->states().onActivate) {
            segment->states().onActivate = [this, i] { choose(i); };
            segment->states().onChanged = [this] { refreshLook(); };
        }
        segment->setContent(childBox(segments[i]->id, own));
        segment->setAccessibility(QString(), m_selected == i);
    }
    m_box->setSelected(m_selected, false);
    refreshLook();
}

// Choosing the current segment again does nothing, so "change" is sent just for a real change.
// m_selected is set before the segment states, because a state change can call refreshLook, which
// reads it. m_recordIndex is left alone, so a build that still reads the old record keeps this
// choice.
void CupertinoSegmentedControl::choose(std::size_t index)
{
    if (m_disabled || m_selected == index)
        return;
    m_selected = index;
    for (std::size_t i = 0; i < m_box->count(); ++i) {
        m_box->segment(i)->states().setSelected(i == index);
        m_box->segment(i)->setAccessibility(QString(), i == index);
    }
    m_box->setSelected(index, true);
    const std::string text = std::to_string(index);
    backend().updateControlState(controlId(), {{"selectedIndex", text}});
    backend().triggerControlEvent(controlId(), "change", text);
    // The segments' contents take their new colours.
    host().rebuild();
}

// In the outlined style the two colours swap roles between fill and content: the selected segment
// is filled with the selected colour and its content takes the unselected one, and the other way
// round elsewhere. The sliding style uses the label colour for each segment.
Color CupertinoSegmentedControl::contentColor(std::size_t i) const
{
    const look::CupertinoPalette& ios = look::cupertinoPalette(m_theme->brightness);
    const Color primary = m_theme->cupertino.primaryColor;
    if (m_kind == Kind::sliding)
        return ios.label;
    return m_selected == i ? m_unselectedColor.value_or(ios.systemBackground)
                           : m_selectedColor.value_or(primary);
}

// Also runs whenever a segment reports a state change, and works out every segment afresh. Passing
// an unchanged look to the box returns early there, so pressing or focusing a segment does not
// disturb the thumb.
void CupertinoSegmentedControl::refreshLook()
{
    if (!m_theme)
        return;
    const look::CupertinoPalette& ios = look::cupertinoPalette(m_theme->brightness);
    const Color primary = m_theme->cupertino.primaryColor;
    CupertinoSegmentsBox::Look look;
    if (m_kind == Kind::sliding) {
        look.background = m_bgColor.value_or(ios.tertiarySystemFill);
        look.radius = 9;
        look.thumb = m_thumbColor.value_or(m_theme->brightness == Brightness::dark
                                               ? 0xFF636366
                                               : ios.white);
        look.thumbRadius = 7;
        look.thumbShadow = true;
    } else {
        look.background = m_unselectedColor.value_or(ios.systemBackground);
        look.outline = BorderSide{m_borderColor.value_or(primary), 1, -1.0, BorderStyle::solid};
        look.radius = 4;
        look.thumb = m_selectedColor.value_or(primary);
        look.thumbRadius = 3;
    }
    m_box->setLook(look);
    for (std::size_t i = 0; i < m_box->count(); ++i) {
        ButtonBox* segment = m_box->segment(i);
        const WidgetStates states = segment->states().visualStates();
        const bool selected = m_selected == i;
        ButtonLook out;
        out.height = look.minHeight;
        out.leading = out.trailing = 12;
        out.radius = look.thumbRadius;
        out.content = contentColor(i);
        // Pressing an unselected segment fades its content to 0.2 in the sliding style and tints
        // its container in the outlined one. The selected segment shows no press effect.
        if (m_kind == Kind::sliding) {
            out.contentOpacity = states.contains(WidgetState::pressed) && !selected ? 0.2 : 1;
        } else {
            if (states.contains(WidgetState::pressed) && !selected)
                out.container = m_clickColor.value_or(look::withOpacity(primary, 0.2));
        }
        // Set after the press case so that the disabled opacity wins over it.
        if (m_disabled)
            out.contentOpacity = look::kDisabledControlOpacity;
        if (states.contains(WidgetState::focused) && !m_disabled)
            out.focusRing = look::focusRingFor(primary);
        segment->setLook(out);
    }
}

} // namespace zarn
