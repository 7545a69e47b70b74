/*
 * Shows a row or column of segments and turns taps into a new selection. build checks the choice
 * rules, reuses or creates a Segment for each visible record and hands the boxes to the row, which
 * gives them equal size. A tap goes through tapped, which works out the next selection, shows it
 * and reports it. Both paths set the box's states first and then call refreshSegment for the look
 * and arrangeFace for the content, as these two read the states back from the box. m_segments owns
 * the segments by id, and m_order points to the same objects in display order.
 */
#include "ui/controls/toggles/segmented_button_control.h"

#include <algorithm>
#include <stdexcept>

#include "core/app_state.h"
#include "core/control.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/edge_insets.h"
#include "decode/segment_selection.h"
#include "decode/tooltips.h"
#include "theme/theme.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/host/control_host.h"
#include "ui/host/face_content.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/multi_child_box.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/wrappers/tooltip_box.h"

namespace zarn {

namespace {

constexpr const char* kTokens = "outlined-segmented-button";

double token(const std::string& name, double fallback)
{
    return look::tokenNumber(kTokens, name, fallback);
}

// Segments side by side (or stacked), all as wide (tall) as the widest (tallest), each outline
// laid over its neighbour's so that they share one line. With `stretch` insets, the segments
// fill the room the parent gives along the axis, less the insets, and the insets lie around them.
class SegmentRowBox : public layout::MultiChildBox {
public:
    bool vertical = false;
    double overlap = 1;
    std::optional<EdgeInsets> stretch;

protected:
    // Works in two passes: the first measures each box with unbounded length to find the greatest
    // length (most) and breadth (cross), the second lays each box out again, tight at that common
    // size. Without children the result is the smallest size the constraints allow.
    QSizeF performLayout(const layout::BoxConstraints& constraints) override
    {
        const std::vector<layout::RenderBox*>& boxes = children();
        if (boxes.empty())
            return constraints.constrain({0, 0});
        const auto n = double(boxes.size());
        const layout::BoxConstraints loose = constraints.loosen();
        double most = 0, cross = 0;
        for (layout::RenderBox* box : boxes) {
            const QSizeF size = box->layout(vertical ? layout::BoxConstraints{0, loose.maxW, 0, kInfinity}
                                                     : layout::BoxConstraints{0, kInfinity, 0, loose.maxH});
            most = std::max(most, vertical ? size.height() : size.width());
            cross = std::max(cross, vertical ? size.width() : size.height());
        }
        // Within the room there is: the segments share it equally.
        const EdgeInsets insets = stretch.value_or(EdgeInsets{});
        const double before = vertical ? insets.top : insets.left;
        const double after = vertical ? insets.bottom : insets.right;
        const double room = (vertical ? constraints.maxH : constraints.maxW) - before - after;
        // n segments that overlap cover n * share - overlap * (n - 1), and the share solves this
        // for the room: with room 298, 3 segments and overlap 1 it is (298 + 2) / 3 = 100. Without
        // stretch the share is an upper limit, with stretch it is the size itself. Unbounded room
        // has no share to give, so most stays as measured. The max keeps the share from going
        // negative when the insets exceed the room.
        if (std::isfinite(room)) {
            const double share = std::max(0.0, (room + overlap * (n - 1)) / n);
            most = stretch ? share : std::min(most, share);
        }
        double at = before;
        for (layout::RenderBox* box : boxes) {
            const QSizeF size = vertical ? QSizeF(cross, most) : QSizeF(most, cross);
            box->layout(layout::BoxConstraints::tight(size));
            box->setPosition(vertical ? QPointF(insets.left, at) : QPointF(at, insets.top));
            // A step is one overlap shorter than a segment: at size 100 with no insets, three
            // segments start at 0, 99 and 198.
            at += most - overlap;
        }
        const double length = before + most * n - overlap * (n - 1) + after;
        const double across = cross + (vertical ? insets.left + insets.right : insets.top + insets.bottom);
        return constraints.constrain(vertical ? QSizeF(across, length) : QSizeF(length, across));
    }

private:
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();
};

} // namespace

// What one segment keeps between builds. The Segment is owned through m_segments, but box, tip and
// face are plain pointers that its destructor does not delete, so a segment has to pass through
// dropSegment before it is destroyed. iconBox and labelBox are what the two FaceContent members
// gave when mounted.
struct SegmentedButtonControl::Segment {
    Segment(ControlHost& host) : icon(host), label(host) {}
    std::string id, value, tooltip;
    ButtonBox* box = nullptr;
    TooltipBox* tip = nullptr;
    layout::FlexBox* face = nullptr;
    FaceContent icon, label;
    layout::RenderBox* iconBox = nullptr;
    layout::RenderBox* labelBox = nullptr;
    bool disabled = false;
    bool first = false, last = false;
};

SegmentedButtonControl::SegmentedButtonControl(ControlHost& host)
    : ControlElement(host), m_box(new SegmentRowBox())
{
}

SegmentedButtonControl::~SegmentedButtonControl()
{
    // The segments are dropped before the row is deleted, because dropSegment still works on their
    // boxes, which go with the row.
    for (auto& [id, segment] : m_segments)
        dropSegment(*segment, false);
    delete m_box;
}

layout::RenderBox* SegmentedButtonControl::box() const
{
    return m_box;
}

// Looks through the segments of the last build in display order; if two share a value, the first
// is returned.
ButtonBox* SegmentedButtonControl::segmentBox(const std::string& value) const
{
    for (Segment* segment : m_order)
        if (segment->value == value)
            return segment->box;
    return nullptr;
}

void SegmentedButtonControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("SegmentedButton build: ", controlId());
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;

    m_allowEmpty = control.attrBool("allowEmptySelection", false);
    m_allowMultiple = control.attrBool("allowMultipleSelection", false);
    m_selected = parseSegmentSelection(control);
    std::vector<ControlPtr> segments;
    for (const ControlPtr& child : model.children)
        if (child->name == "segment" && child->isVisible())
            segments.push_back(child);
    if (segments.empty())
        throw std::runtime_error("SegmentedButton.segments must be provided and contain at "
                                 "minimum one visible segment");
    // The rules are checked before m_order, m_segments or the row are touched, so a refused build
    // leaves the segments as they were.
    if (m_selected.empty() && !m_allowEmpty)
        throw std::runtime_error("SegmentedButton.selected must be provided and contain at minimum "
                                 "one value because allow_empty_selection=False");
    if (!m_allowMultiple && !m_allowEmpty && m_selected.size() != 1)
        throw std::runtime_error("SegmentedButton.selected must be provided and contain exactly "
                                 "one value because allow_multiple_selection=False");
    if (m_allowMultiple && m_selected.size() > segments.size())
        throw std::runtime_error("The length of SegmentedButton.selected must be less than or "
                                 "equal to the number of visible segments");
    for (const ControlPtr& segment : segments)
        if (segment->attrString("value", "").empty())
            throw std::runtime_error("Segment.value must be provided");

    m_showSelectedIcon = control.attrBool("showSelectedIcon", true);
    // The icon is chosen in steps: the check first, then the slot's icon if its name parses. The
    // theme's icon is considered when the slot is empty, so a slot icon with an unknown name
    // leaves the check in place and does not bring in the theme's.
    m_selectedIcon = parseIcon("check");
    if (const ControlPtr icon = childInSlot(model, "selectedIcon"))
        if (std::optional<IconData> own = parseIcon(icon->attrString("name")))
            m_selectedIcon = own;
    if (!m_theme->components.segmentedButton.selectedIcon.has_value()) {
    } else if (!childInSlot(model, "selectedIcon")) {
        if (auto own = parseIcon(*m_theme->components.segmentedButton.selectedIcon))
            m_selectedIcon = own;
    }
    m_direction = parseAxis(choiceText(control.findAttr("direction"))).value_or(Axis::horizontal);
    // The cast holds because the constructor creates m_box as a SegmentRowBox; the header knows
    // the base type, as the class is local to this file. The row's fields are plain data, so a new
    // layout has to be asked for by hand.
    auto* row = static_cast<SegmentRowBox*>(m_box);
    row->vertical = m_direction == Axis::vertical;
    row->stretch = parseEdgeInsets(control, "padding");
    row->markNeedsLayout();
    ButtonStyleDefaults defaults;
    defaults.foregroundColor = scheme.primary;
    defaults.backgroundColor = scheme.surface;
    defaults.overlayColor = scheme.primary ? std::optional(look::withOpacity(*scheme.primary, 0.08))
                                           : std::nullopt;
    defaults.shadowColor = scheme.shadow.value_or(0xFF000000);
    defaults.surfaceTintColor = scheme.surfaceTint ? scheme.surfaceTint : scheme.primary;
    defaults.elevation = 1.0;
    defaults.padding = EdgeInsets{8, 0, 8, 0};
    OutlinedBorder shape;
    if (m_theme->useMaterial3) {
        shape.kind = OutlinedBorderKind::stadium;
    } else {
        shape.radius = BorderRadius::circular(4);
    }
    defaults.shape = shape;
    // The theme's style steps in as a whole when the control yields no style; the two are not
    // merged.
    m_style = parseButtonStyle(&scheme, control, defaults);
    if (!m_style)
        m_style = m_theme->components.segmentedButton.style;
    m_disabled = context.parentDisabled || control.isDisabled();

    const BuildContext children = childContext(model, context);
    // Reused segments move from m_segments to kept, so what is left in m_segments after the loop
    // are the segments that went away. Reuse by id lets a segment keep its box, and with it the
    // box's interaction states, across builds.
    std::map<std::string, std::unique_ptr<Segment>> kept;
    m_order.clear();
    std::vector<layout::RenderBox*> boxes;
    const AppState& state = services().store().state();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Control& record = *segments[i];
        std::unique_ptr<Segment> segment;
        if (auto it = m_segments.find(record.id); it != m_segments.end()) {
            segment = std::move(it->second);
            m_segments.erase(it);
        } else {
            segment = std::make_unique<Segment>(host());
            segment->id = record.id;
            segment->box = new ButtonBox();
            segment->face = new layout::FlexBox();
            segment->face->setSpacing(8);
            segment->face->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
            segment->face->setMainAxisSize(layout::MainAxisSize::Min);
            // The callbacks hold the Segment's address, which stays the same while its unique_ptr
            // moves from map to map. The value is read at the time of the tap, so a value changed
            // by a later build is the one used.
            Segment* raw = segment.get();
            segment->box->states().onChanged = [this, raw] { refreshSegment(*raw); };
            segment->box->states().onActivate = [this, raw] { tapped(raw->value); };
        }
        segment->value = record.attrString("value", "");
        segment->disabled = m_disabled || record.isDisabled();
        // A lone segment is both first and last and so gets round corners on both ends.
        segment->first = i == 0;
        segment->last = i + 1 == segments.size();
        // The segment's own slots, from its children's records.
        std::string iconId, labelId;
        for (const std::string& childId : record.childIds) {
            const Control* child = state.controls.get(childId);
            if (!child || !child->isVisible())
                continue;
            if (child->name == "icon" && iconId.empty())
                iconId = childId;
            else if (child->name == "label" && labelId.empty())
                labelId = childId;
        }
        // Set on every build, with an empty id where no visible child was found, because a reused
        // segment may still hold the child of an earlier build.
        segment->icon.setChild(iconId, children);
        segment->label.setChild(labelId, children);
        std::optional<TooltipDetails> tip;
        if (!segment->disabled)
            tip = parseTooltip(record, &scheme, m_theme->brightness == Brightness::light);
        if (tip && !segment->tip) {
            segment->tip = new TooltipBox(services());
            segment->tip->setChild(segment->box);
        } else if (!tip && segment->tip) {
            // The box outlives its tooltip, so it is taken out first. The row still lists the
            // tooltip box at this point; deleteLater puts the deletion off until after setChildren
            // below has replaced that list.
            segment->tip->setChild(nullptr);
            segment->tip->deleteLater();
            segment->tip = nullptr;
        }
        if (tip)
            segment->tip->setTooltip(*tip, m_theme->brightness == Brightness::light);
        segment->box->states().setDisabled(segment->disabled);
        const bool selected =
            std::find(m_selected.begin(), m_selected.end(), segment->value) != m_selected.end();
        segment->box->states().setSelected(selected);
        // Called even if neither state changed, since the theme, the style or the segment's place
        // in the row may have.
        refreshSegment(*segment);
        segment->iconBox = segment->icon.mount();
        segment->labelBox = segment->label.mount();
        // Comes after the two mounts, because it puts iconBox and labelBox into the face.
        arrangeFace(*segment);
        boxes.push_back(segment->tip ? static_cast<layout::RenderBox*>(segment->tip)
                                     : segment->box);
        m_order.push_back(segment.get());
        kept[record.id] = std::move(segment);
    }
    // The row gets its new list before the leftover segments are dropped, so that it no longer
    // refers to boxes deleted below.
    m_box->setChildren(boxes);
    // Segments that went away.
    for (auto& [id, segment] : m_segments)
        dropSegment(*segment, true);
    m_segments = std::move(kept);
}

// Takes a segment apart before its Segment object is destroyed. deleteBox is true when the row
// lives on without this segment, and false when the row itself is about to be deleted. With a
// tooltip, the tooltip box is deleted in place of the button box, which sits inside it as its
// child.
void SegmentedButtonControl::dropSegment(Segment& segment, bool deleteBox)
{
    // The face holds other hosts' boxes: they are detached, the face itself deleted. The box
    // goes with the row unless the segment alone goes.
    segment.box->states().onChanged = nullptr;
    segment.box->states().onActivate = nullptr;
    // The box lets go of the face before the face is deleted, so it is not left pointing at it.
    segment.box->setContent(nullptr);
    segment.face->setChildren({});
    delete segment.face;
    if (deleteBox) {
        if (segment.tip)
            delete segment.tip;
        else
            delete segment.box;
    }
}

// Works on a copy, so that a refused change leaves m_selected alone. In multiple choice a tap
// toggles the value: from {a, b}, tapping a gives {b} and tapping c gives {a, b, c}. In single
// choice from {a}, tapping b gives {b} and tapping a gives an empty selection.
void SegmentedButtonControl::tapped(const std::string& value)
{
    Segment* segment = nullptr;
    for (Segment* s : m_order)
        if (s->value == value)
            segment = s;
    if (!segment || segment->disabled)
        return;
    std::vector<std::string> next = m_selected;
    const auto at = std::find(next.begin(), next.end(), value);
    if (m_allowMultiple) {
        if (at != next.end())
            next.erase(at);
        else
            next.push_back(value);
    } else if (at != next.end()) {
        next.clear();
    } else {
        next = {value};
    }
    // Without allowEmptySelection, a tap on the last selected segment ends here: nothing is
    // redrawn, written or sent.
    if (next.empty() && !m_allowEmpty)
        return;
    m_selected = next;
    // Goes over every segment and not just the tapped one, since in single choice another segment
    // loses its selection. The state is set first because refreshSegment and arrangeFace read it.
    for (Segment* s : m_order) {
        const bool selected = std::find(next.begin(), next.end(), s->value) != next.end();
        s->box->states().setSelected(selected);
        refreshSegment(*s);
        arrangeFace(*s);
    }
    // The same text goes into the state and the event, with the state written first.
    const std::string json = segmentSelectionJSON(next);
    backend().updateControlState(controlId(), {{"selected", json}});
    backend().triggerControlEvent(controlId(), "change", json);
}

// Turns the box's visual states into a complete look. It also runs as the box's onChanged
// callback, which can come before a theme is there. The token colours are filled in first, then
// the button style is laid over them, and shadows, corners and focus ring are set last.
void SegmentedButtonControl::refreshSegment(Segment& segment)
{
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const WidgetStates states = segment.box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    const bool selected = states.contains(WidgetState::selected);
    const std::string sel = selected ? "selected-" : "unselected-";
    const std::string act = look::interactionTokenPrefix(states);
    // Returns the colour of the first name that resolves, so callers list the most specific token
    // first; if none does, a fixed dark colour is used.
    const auto color = [&](std::initializer_list<std::string> names) {
        for (const std::string& name : names)
            if (auto c = look::tokenColor(scheme, kTokens, name))
                return *c;
        return Color(0xFF1D1B20);
    };

    ButtonLook out;
    out.height = token("container-height", 40);
    out.iconSize = token("with-icon-icon-size", 18);
    out.leading = out.trailing = 12;
    out.gap = 8;
    out.content = disabled ? look::withOpacity(color({"disabled-label-text-color"}),
                                               token("disabled-label-text-opacity", 0.38))
                           : color({sel + act + "label-text-color", sel + "label-text-color"});
    out.iconColor = disabled ? look::withOpacity(color({"disabled-icon-color"}),
                                                 token("disabled-icon-opacity", 0.38))
                             : color({sel + act + "icon-color", sel + "with-icon-icon-color"});
    if (selected)
        out.container = disabled ? look::withOpacity(*scheme.onSurface, 0.12)
                                 : color({"selected-container-color"});
    const Color outline = disabled ? look::withOpacity(color({"disabled-outline-color"}),
                                                       token("disabled-outline-opacity", 0.12))
                                   : color({"outline-color"});
    out.outline = BorderSide{outline, token("outline-width", 1), -1.0, BorderStyle::solid};
    // The layer colour for the current interaction falls back to the pressed one. The ripple below
    // uses the same colour, but with the pressed opacity whatever the current state is.
    const Color layer = color({sel + act + "state-layer-color", sel + "pressed-state-layer-color"});
    out.stateLayer = look::withOpacity(layer, token(act + "state-layer-opacity", 0));
    // At rest or disabled there is no state layer, whatever opacity the token gave.
    if (act.empty() || disabled)
        out.stateLayer = 0;
    out.ripple = look::withOpacity(layer, token("pressed-state-layer-opacity", 0.12));
    // applyButtonStyle receives both as variables it can change, so the shadows are worked out
    // after it.
    double elevation = 0;
    Color shadowColor = scheme.shadow.value_or(0xFF000000);
    if (m_style)
        applyButtonStyle(out, *m_style, states, elevation, shadowColor);
    out.shadows = look::elevationShadows(elevation, shadowColor);
    // Only the outer corners are round.
    const double r = m_theme->useMaterial3 ? out.height / 2 : 4;
    // Taken after the style, so the radius follows a height the style may have set, and the
    // corners replace any the style gave. In Material 3 a height of 40 gives r = 20: the first of
    // several segments in a row gets {20, 0, 20, 0}, a middle one four zeros.
    const double first = segment.first ? r : 0, last = segment.last ? r : 0;
    out.corners = m_direction == Axis::horizontal ? BorderRadius{first, last, first, last}
                                                  : BorderRadius{first, first, last, last};
    out.focusRing = look::focusRingColor(scheme, states);

    segment.box->setLook(out);
    // A copy of the theme's style, so that the colour set here does not reach the theme. The icon
    // colour falls back to the content colour when the look has none.
    TextStyle label = m_theme->textTheme.labelLarge;
    label.color = out.content;
    segment.icon.setStyle(label, out.iconColor.value_or(out.content), out.iconSize);
    segment.label.setStyle(label, out.iconColor.value_or(out.content), out.iconSize);
}

// Needs the selected state already set on the box and the slots mounted. While the check is shown,
// the segment's own icon is left out of the face, but iconBox is kept, so the icon comes back once
// the segment is no longer selected.
void SegmentedButtonControl::arrangeFace(Segment& segment)
{
    // The check takes the place of the segment's icon while selected.
    const bool selected = segment.box->states().has(WidgetState::selected);
    const bool check = selected && m_showSelectedIcon;
    segment.box->setIcon(check ? m_selectedIcon : std::nullopt);
    std::vector<layout::RenderBox*> face;
    if (!check && segment.iconBox)
        face.push_back(segment.iconBox);
    if (segment.labelBox)
        face.push_back(segment.labelBox);
    segment.face->setChildren(face);
    // With neither icon nor label to show, the box gets no content at all instead of an empty
    // face.
    segment.box->setContent(face.empty() ? nullptr : segment.face);
    // Named by its label, else by its value.
    segment.box->setAccessibility(QString(), selected, {QString::fromStdString(segment.value)});
}

} // namespace zarn
