/*
 * Builds and runs a chip: ChipControl turns attributes, theme and design tokens into colours and
 * spaces, ChipBox arranges the parts over a ButtonBox body, and ChipDeleteBox is the delete button
 * at the end. Data goes down: build() decodes the attributes into members, and refreshLook()
 * combines them with the current interaction states and hands the result to the boxes. Events come
 * up through callbacks: a change of state runs refreshLook() again, while presses, selection,
 * focus and deletion are reported to the backend. m_selected is shared by both paths, since
 * build() sets it from the attribute and pressed() flips it, so refreshLook() reads it there
 * rather than from the body's states.
 */
#include "ui/controls/buttons/chip_control.h"

#include <algorithm>
#include <stdexcept>

#include <QtGui/QKeyEvent>
#include <QtGui/QAccessible>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/animations.h"
#include "decode/borders.h"
#include "decode/icons.h"
#include "decode/named_choices.h"
#include "decode/text_style.h"
#include "decode/tooltips.h"
#include "decode/visual_density.h"
#include "ui/wrappers/tooltip_box.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_styles.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

// The chip's body, label, avatar and delete button follow the input chip; the check mark of a
// selected chip and the elevation per state follow the filter chip, the selectable kind.
constexpr const char* kInput = "input-chip";
constexpr const char* kFilter = "filter-chip";

} // namespace

// --- ChipDeleteBox ------------------------------------------------------------------------------

ChipDeleteBox::ChipDeleteBox(QQuickItem* parent)
    : layout::RenderBox(parent),
      m_layer(new paint::DecoratedBoxItem(this)),
      m_icon(new IconBox(this)),
      m_region(new input::PointerRegion(this))
{
    // The layer is stacked behind the icon. Neither takes part in hit testing, so the pointer is
    // handled by the button as a whole and not by whichever part is under it.
    m_layer->setZ(-1);
    input::setHitMode(m_layer, input::HitMode::ignoreSubtree);
    input::setHitMode(m_icon, input::HitMode::ignoreSubtree);
    input::setHitMode(this, input::HitMode::solid);
    m_region->setBehavior(input::HitBehavior::opaque);
    m_region->setCursor(Qt::PointingHandCursor);
    m_icon->setIcon(parseIcon("close"));
}

// Passing null brings the default glyph back. The custom box is only borrowed: it is held by a
// QPointer, which becomes null if its host destroys it first.
void ChipDeleteBox::setCustom(layout::RenderBox* box)
{
    if (m_custom == box)
        return;
    // Detach the old box only while it is still parented here. If its host has already moved it
    // elsewhere, clearing the parent would pull it out of its new place.
    if (m_custom && m_custom->parentItem() == this)
        m_custom->setParentItem(nullptr);
    m_custom = box;
    if (box)
        box->setParentItem(this);
    m_icon->setVisible(!box);
    markNeedsLayout();
}

// These are the limits for the icon itself, kept apart from the constraints the parent passes to
// performLayout(). An equal value returns early, so repeated look updates cause no new layout.
void ChipDeleteBox::setConstraints(const layout::BoxConstraints& constraints)
{
    if (constraints == m_constraints)
        return;
    m_constraints = constraints;
    markNeedsLayout();
}

// A fully transparent colour removes the decoration instead of painting an invisible circle.
// refreshLook() passes 0 for a disabled chip.
void ChipDeleteBox::setStateLayer(Color color)
{
    if (colorAlpha(color) == 0) {
        m_layer->setDecoration(std::nullopt);
        return;
    }
    BoxDecoration layer;
    layer.color = color;
    layer.shape = BoxShape::circle;
    m_layer->setDecoration(layer);
}

// The face is measured against m_constraints, and the parent's constraints only bound the final
// size. If they force a larger or smaller box, the face is still centred in it.
QSizeF ChipDeleteBox::performLayout(const layout::BoxConstraints& constraints)
{
    layout::RenderBox* face = m_custom ? m_custom.data() : static_cast<layout::RenderBox*>(m_icon);
    // The glyph fills the smaller of the two maximums, so a width limit of 20 with an unbounded
    // height gives 20. With both unbounded there is nothing to fill, and 18 is used. A custom
    // child chooses its own size within the same limits.
    if (!m_custom)
        m_icon->setIconSize(std::min(m_constraints.maxW, m_constraints.maxH) < layout::kInfinity
                                ? std::min(m_constraints.maxW, m_constraints.maxH)
                                : 18);
    const QSizeF size = constraints.constrain(face->layout(m_constraints));
    face->setPosition({(size.width() - face->width()) / 2, (size.height() - face->height()) / 2});
    // The state layer is a circle a little larger than the icon, centred on it.
    const double d = std::max(size.width(), size.height()) + 6;
    // The circle may reach past the box without changing its layout size: an 18 by 18 button gets
    // a circle of 24 placed at -3, -3.
    m_layer->setPosition({(size.width() - d) / 2, (size.height() - d) / 2});
    m_layer->setSize({d, d});
    return size;
}

// --- ChipBox ------------------------------------------------------------------------------------

ChipBox::ChipBox(ZarnAppServices& services, QQuickItem* parent)
    : layout::RenderBox(parent),
      m_body(new ButtonBox(this)),
      m_avatarHolder(new QQuickItem(m_body)),
      m_labelHolder(new QQuickItem(m_body)),
      m_checkBacking(new paint::DecoratedBoxItem(m_body)),
      m_check(new IconBox(m_body)),
      m_deleteTooltip(new TooltipBox(services, this)),
      m_delete(new ChipDeleteBox())
{
    // The delete box is created without a parent and gets its place through the tooltip, so it is
    // the tooltip that is laid out, moved and hidden from here on. The holders are created inside
    // m_body, which is why m_body must stay declared before them in the class.
    m_deleteTooltip->setChild(m_delete);
    m_deleteTooltip->setZ(1);
    m_deleteTooltip->setVisible(false);
    m_check->setIcon(parseIcon("check"));
    m_check->setVisible(false);
    m_checkBacking->setVisible(false);
    // Within the body the stacking is avatar, then backing disc, then check mark. The disc has to
    // cover the avatar for the mark to be readable on it.
    m_checkBacking->setZ(1);
    m_check->setZ(2);
    // These parts are decoration, so a press on the avatar or the check mark must go through to
    // the body beneath.
    for (QQuickItem* part : {m_avatarHolder, static_cast<QQuickItem*>(m_checkBacking),
                             static_cast<QQuickItem*>(m_check)})
        input::setHitMode(part, input::HitMode::ignoreSubtree);
    // Keyboard focus is on the body, not on this box, so the filter is how eventFilter() gets to
    // see Delete and Backspace.
    m_body->installEventFilter(this);
}

// Runs while m_delete and the holders still exist, which the loop needs in order to reach the
// custom delete icon. Boxes already destroyed by their hosts read as null here and are skipped.
ChipBox::~ChipBox()
{
    m_body->removeEventFilter(this);
    // Child boxes belong to their own hosts.
    for (QQuickItem* child : {static_cast<QQuickItem*>(m_avatar.data()),
                              static_cast<QQuickItem*>(m_label.data()),
                              static_cast<QQuickItem*>(m_delete->custom())})
        if (child)
            child->setParentItem(nullptr);
}

// refreshLook() calls this on each state change, so the comparison matters: a hover that alters
// only colours leaves the metrics equal and causes no layout.
void ChipBox::setMetrics(const ChipMetrics& metrics)
{
    if (metrics == m_metrics)
        return;
    m_metrics = metrics;
    // The opacity is set on the holders and not on the child boxes, so whatever the child draws
    // fades with it and the child's own opacity is left untouched.
    m_avatarHolder->setOpacity(metrics.avatarOpacity);
    m_labelHolder->setOpacity(metrics.labelOpacity);
    m_delete->setConstraints(metrics.deleteIcon);
    markNeedsLayout();
}

// The avatar is borrowed from its host. The old one is detached only if it is still in our holder,
// and null empties the slot, after which layout gives its space to the check mark or to nothing.
void ChipBox::setAvatar(layout::RenderBox* avatar)
{
    if (m_avatar == avatar)
        return;
    if (m_avatar && m_avatar->parentItem() == m_avatarHolder)
        m_avatar->setParentItem(nullptr);
    m_avatar = avatar;
    if (avatar)
        avatar->setParentItem(m_avatarHolder);
    markNeedsLayout();
}

// Follows the same borrowing rule as setAvatar(): never deleted here, and detached only while it
// is still in the label holder.
void ChipBox::setLabel(layout::RenderBox* label)
{
    if (m_label == label)
        return;
    if (m_label && m_label->parentItem() == m_labelHolder)
        m_label->setParentItem(nullptr);
    m_label = label;
    if (label)
        label->setParentItem(m_labelHolder);
    markNeedsLayout();
}

// Colours are applied on each call, before the early return, because they can change while the
// mark stays shown. Layout is requested only when the mark appears or goes, as it may then take or
// free leading space. Whether the backing shows is left to performLayout(), since that also
// depends on the avatar.
void ChipBox::setCheckmark(bool shown, Color color, Color backing)
{
    m_check->setColor(QColor::fromRgba(color));
    BoxDecoration circle;
    circle.color = backing;
    circle.shape = BoxShape::circle;
    m_checkBacking->setDecoration(circle);
    if (shown == m_checkShown)
        return;
    m_checkShown = shown;
    m_check->setVisible(shown);
    markNeedsLayout();
}

void ChipBox::setDeleteShown(bool shown)
{
    if (shown == m_deleteShown)
        return;
    m_deleteShown = shown;
    m_deleteTooltip->setVisible(shown);
    markNeedsLayout();
}

// Measures the parts of fixed width first, gives the label what is left, then places everything
// around the vertical centre. With leading 8, no avatar, label padding of 8 on each side, trailing
// 8 and a label of 50 by 20, fixed is 8 + 8 + 8 + 8 = 32, and the chip wants 82 by 32 at a minimum
// height of 32.
QSizeF ChipBox::performLayout(const layout::BoxConstraints& constraints)
{
    const layout::BoxConstraints loose = constraints.loosen();
    const ChipMetrics& m = m_metrics;
    const EdgeInsets& lp = m.labelPadding;

    // The leading part: the avatar (the check mark drawn over it), else the check mark alone.
    // (A default QSizeF is -1 by -1: start from zero.)
    QSizeF lead(0, 0);
    // The avatar decides the leading size even when the check mark is shown, so selecting a chip
    // that has an avatar does not change its width. Without an avatar the mark takes its own space
    // and the chip grows by checkSize.
    if (m_avatar)
        lead = m_avatar->layout(m.avatar);
    else if (m_checkShown)
        lead = {m.checkSize, m.checkSize};
    QSizeF del(0, 0);
    if (m_deleteShown)
        del = m_deleteTooltip->layout(loose);
    const double fixed = m.leading + lead.width() + lp.left + lp.right + del.width() + m.trailing;
    QSizeF label(0, 0);
    if (m_label) {
        // Both limits stop at zero, so a chip squeezed below its fixed parts gives the label no
        // room instead of a negative size. With 100 available and 32 fixed, the label may take up
        // to 68.
        const double maxH = std::max(0.0, loose.maxH - 2 * m.vertical - lp.top - lp.bottom);
        label = m_label->layout({0, std::max(0.0, loose.maxW - fixed), 0, maxH});
    }
    // The tallest part sets the height, and m.height is only a minimum: a label 40 high with
    // vertical 4 gives 48 even when the minimum is 32.
    const double contentH =
        std::max({lead.height(), label.height() + lp.top + lp.bottom, del.height()});
    const QSizeF size = constraints.constrain(
        {fixed + label.width(), std::max(m.height, contentH + 2 * m.vertical)});

    // The body always covers the whole chip and sits at the origin. Positions inside it and
    // positions of the tooltip, which is its sibling, therefore share the same coordinates below.
    m_body->layout(layout::BoxConstraints::tight(size));
    m_body->setPosition({0, 0});
    const double cy = size.height() / 2;
    double x = m.leading;
    m_avatarHolder->setPosition({x, cy - lead.height() / 2});
    m_avatarHolder->setSize(lead);
    if (m_avatar)
        m_avatar->setPosition({0, 0});
    // Over an avatar the check mark sits on a disc of the container's colour.
    m_checkBacking->setVisible(m_checkShown && m_avatar);
    if (m_checkShown) {
        // Over an avatar the mark may not outgrow it: on a 24 by 24 avatar a mark of 18 keeps its
        // size and is inset by 3, while on a 16 by 16 avatar it shrinks to 16.
        const double checkSize = m_avatar ? std::min({m.checkSize, lead.width(), lead.height()})
                                          : m.checkSize;
        m_check->setIconSize(checkSize);
        m_check->layout(layout::BoxConstraints::tight({checkSize, checkSize}));
        m_check->setPosition(
            {x + (lead.width() - checkSize) / 2, cy - checkSize / 2});
        m_checkBacking->setPosition(m_avatarHolder->position());
        m_checkBacking->setSize(lead);
    }
    x += lead.width() + lp.left;
    // Uneven vertical padding moves the label off centre by half the difference, so top 4 and
    // bottom 0 put it 2 lower.
    if (m_label)
        m_label->setPosition({x, cy - label.height() / 2 + (lp.top - lp.bottom) / 2});
    // Placed from the right edge, unlike the other parts. When the constraints make the chip wider
    // than its content, the extra space falls between the label and the delete button.
    if (m_deleteShown)
        m_deleteTooltip->setPosition(
            {size.width() - m.trailing - del.width(), cy - del.height() / 2});
    return size;
}

// Sees the body's events before the body does. Returning true consumes the key, and everything
// else returns false so that the body still gets its normal keys.
bool ChipBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_body && event->type() == QEvent::KeyPress && m_deleteShown && onDeleteKey) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            onDeleteKey();
            return true;
        }
    }
    return false;
}

// --- ChipControl --------------------------------------------------------------------------------

ChipControl::ChipControl(ControlHost& host)
    : ControlElement(host), m_box(new ChipBox(services())), m_face(host), m_leadingFace(host)
{
    // These callbacks can run before the first build(), which is why refreshLook() returns early
    // while there is no theme.
    look::InteractionStates& states = m_box->body()->states();
    states.onChanged = [this] { refreshLook(); };
    states.onActivate = [this] { pressed(); };
    states.onFocusChange = [this](bool focused) {
        backend().triggerControlEvent(controlId(), focused ? "focus" : "blur");
    };
    // The keyboard, a tap and a screen reader's press all end in deletePressed(), which holds the
    // checks they share.
    m_box->onDeleteKey = [this] { deletePressed(); };

    input::PointerRegion* del = m_box->deleteBox()->region();
    // The delete button has its own pointer region, so its hover and press are tracked in separate
    // flags and do not enter the body's interaction states.
    del->onEnter = [this](const input::PointerEvent&) {
        m_deleteHovered = true;
        refreshLook();
    };
    del->onExit = [this](const input::PointerEvent&) {
        m_deleteHovered = false;
        refreshLook();
    };
    del->onPress = [this](const input::PointerEvent&) {
        m_deletePressed = true;
        refreshLook();
    };
    // A cancelled press must clear the flag just as a release does, or the button would stay drawn
    // as pressed. Deletion itself hangs on the tap, so pressing alone changes only the look.
    const auto released = [this] {
        m_deletePressed = false;
        refreshLook();
    };
    del->onRelease = [released](const input::PointerEvent&) { released(); };
    del->onCancel = released;
    del->addTap()->onTap = [this] { deletePressed(); };
    m_box->deleteBox()->onAccessiblePress = [this] { deletePressed(); };
}

ChipControl::~ChipControl()
{
    // The box's destruction moves the focus away and lets go of the pointer; nothing it reports
    // on the way may reach this element, whose box is half gone by then.
    look::InteractionStates& states = m_box->body()->states();
    states.onChanged = nullptr;
    states.onActivate = nullptr;
    states.onFocusChange = nullptr;
    m_box->onDeleteKey = nullptr;
    input::PointerRegion* del = m_box->deleteBox()->region();
    del->onEnter = del->onExit = nullptr;
    del->onPress = del->onRelease = nullptr;
    del->onCancel = nullptr;
    // The box is created without a parent, so this class deletes it. The face members are
    // destroyed only after this body ends, so ChipBox can still detach their boxes first.
    delete m_box;
}

layout::RenderBox* ChipControl::box() const
{
    return m_box;
}

ButtonBox* ChipControl::body() const
{
    return m_box->body();
}

// Goes through fixed stages: check and decode into locals, copy them into members, hand the
// children to their faces, set the interaction states, refresh the look, and only then mount the
// faces. A throw while decoding leaves the attribute members and child boxes from the last build
// in place.
void ChipControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const ControlPtr label = childInSlot(model, "label");
    if (!label)
        throw std::runtime_error("Chip.label must be provided and visible");
    const bool onClick = control.attrBool("onclick", false);
    const bool onSelect = control.attrBool("onSelect", false);
    // A press has only one meaning in pressed(), where selection would win and the click would be
    // lost, so the combination is refused.
    if (onClick && onSelect)
        throw std::runtime_error("Chip cannot have both on_select and on_click events specified");

    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const ChipTheme& theme = m_theme->components.chip;
    // Decode everything before anything changes, so a malformed attribute leaves no half-built
    // chip behind.
    const auto color = [&](const char* name, const std::optional<Color>& fallback) {
        const std::optional<Color> own = attrColor(control, name, &scheme);
        return own ? own : fallback;
    };
    // The chip's own attribute comes before the theme's chip value. If both are absent the value
    // stays empty, and refreshLook() picks the token or other default, since that often depends on
    // the state.
    auto bgColor = color("bgcolor", theme.backgroundColor);
    auto selectedColor = color("selectedColor", theme.selectedColor);
    auto disabledColor = color("disabledColor", theme.disabledColor);
    auto checkColor = color("checkColor", theme.checkColor);
    auto deleteIconColor = color("deleteIconColor", theme.deleteIconColor);
    auto shadowColor = color("shadowColor", theme.shadowColor);
    auto selectedShadowColor = color("selectedShadowColor", theme.selectedShadowColor);
    auto stateColor = parseWidgetStateColor(&scheme, control, "color");
    if (!stateColor)
        stateColor = theme.color;
    auto elevation = control.attrDouble("elevation");
    if (!elevation)
        elevation = theme.elevation;
    auto clickElevation = control.attrDouble("clickElevation");
    if (!clickElevation)
        clickElevation = theme.clickElevation;
    auto shape = parseOutlinedBorder(control, "shape");
    if (!shape)
        shape = theme.shape;
    auto borderSide = parseBorderSide(&scheme, control, "borderSide");
    if (!borderSide)
        borderSide = theme.borderSide;
    auto padding = parseEdgeInsets(control, "padding");
    if (!padding)
        padding = theme.padding;
    auto labelPadding = parseEdgeInsets(control, "labelPadding");
    if (!labelPadding)
        labelPadding = theme.labelPadding;
    auto avatarConstraints = parseBoxConstraints(control, "leadingSizeConstraints");
    if (!avatarConstraints)
        avatarConstraints = theme.avatarConstraints;
    auto deleteConstraints = parseBoxConstraints(control, "deleteIconSizeConstraints");
    if (!deleteConstraints)
        deleteConstraints = theme.deleteIconSizeConstraints;
    // Left empty when not given, so that the theme's density can be used further down.
    const auto density = parseVisualDensity(choiceText(control.findAttr("visualDensity")));
    // The label is a child text: it draws in the chip's label type and colour, then the theme's
    // chip label style and "labelStyle", and its own attributes over all of them.
    const std::optional<TextStyle> ownLabelStyle = parseTextStyle(&scheme, control, "labelStyle");
    // Read so that malformed values show as errors like every other attribute. The chip's shape
    // is not clipped, and it changes state without animation.
    (void)color("surfaceTintColor", theme.surfaceTintColor);
    (void)parseClip(choiceText(control.findAttr("clipBehavior")));
    for (const char* name : {"enableAnimationStyle", "selectAnimationStyle",
                             "leadingDrawerAnimationStyle", "deleteDrawerAnimationStyle"})
        (void)parseAnimationStyle(control, name);

    m_onClick = onClick;
    m_onSelect = onSelect;
    m_onDelete = control.attrBool("onDelete", false);
    m_showCheckmark = control.attrBool("showCheckmark", theme.showCheckmark.value_or(true));
    m_bgColor = bgColor;
    m_selectedColor = selectedColor;
    m_disabledColor = disabledColor;
    m_checkColor = checkColor;
    m_deleteIconColor = deleteIconColor;
    m_shadowColor = shadowColor;
    m_selectedShadowColor = selectedShadowColor;
    m_stateColor = stateColor;
    m_elevation = elevation;
    m_clickElevation = clickElevation;
    m_shape = shape;
    m_borderSide = borderSide;
    m_padding = padding;
    m_labelPadding = labelPadding;
    // The height change of the density: 4 pixels a step; the theme's density when the chip
    // names none.
    m_densityAdjust =
        4 * effectiveDensity(density.value_or(themeOf(context).visualDensity)).vertical;
    m_avatarConstraints = avatarConstraints;
    m_deleteConstraints = deleteConstraints;
    // An absent attribute gives "Delete". An explicitly empty one turns the tooltip off, but
    // updateAccessibility() still names the button "Delete".
    m_deleteTooltip = control.attrString("deleteButtonTooltip", "Delete");

    // The selected state follows the attribute whenever the two differ.
    const bool selected = control.attrBool("selected", false);
    if (selected != m_selected)
        m_selected = selected;

    // The face: the label takes the chip's label style and colours (see refreshLook).
    const BuildContext children = childContext(model, context);
    m_ownLabelStyle = ownLabelStyle;
    m_face.setChild(label->id, children);
    const ControlPtr leading = childInSlot(model, "leading");
    // Without a delete handler the icon child is not even looked up, and the null passed on puts
    // the default glyph back.
    const ControlPtr deleteIcon = m_onDelete ? childInSlot(model, "deleteIcon") : nullptr;
    m_hasAvatar = leading != nullptr;
    m_leadingFace.setChild(leading ? leading->id : std::string(), children);
    m_box->deleteBox()->setCustom(deleteIcon ? childBox(deleteIcon->id, children) : nullptr);
    m_box->setDeleteShown(m_onDelete);
    // Kept as the accessible name of the chip: the label child's "value", or its "text" when there
    // is none.
    m_label = label->attrString("value").value_or(label->attrString("text", ""));

    std::optional<TooltipDetails> tip;
    if (!m_deleteTooltip.empty())
        tip = tooltipFromJSON(&scheme, nlohmann::ordered_json(m_deleteTooltip),
                              m_theme->brightness == Brightness::light);
    m_box->deleteTooltip()->setTooltip(tip.value_or(TooltipDetails{}),
                                       m_theme->brightness == Brightness::light);

    // Interaction: a disabled chip takes nothing; one that handles neither press nor selection
    // shows no hover, takes no press and keeps the arrow cursor, but can still be focused to
    // delete it from the keyboard.
    const bool disabled = context.parentDisabled || control.isDisabled();
    look::InteractionStates& states = m_box->body()->states();
    states.setDisabled(disabled);
    states.setSelected(m_selected);
    if (!disabled) {
        states.region()->setEnabled(m_onClick || m_onSelect);
        m_box->body()->setActiveFocusOnTab(m_onClick || m_onSelect || m_onDelete);
    }
    m_box->deleteBox()->region()->setEnabled(!disabled);
    // Clears both flags rather than wait for an exit or release from a region that has just been
    // switched off. Otherwise the button could come back looking pressed when the chip is enabled
    // again.
    if (disabled)
        m_deleteHovered = m_deletePressed = false;
    // Comes before the mounts so that both faces already have their text style and colours when
    // their boxes are fetched.
    refreshLook();
    m_box->setLabel(m_face.mount());
    m_box->setAvatar(m_leadingFace.mount());
    updateAccessibility();

    // Left to the end, when the body's states and the children are in place. The first build is
    // told apart by m_built, which is set only after this.
    if (focusRequested(control, !m_built, m_focusToken))
        states.requestFocus();
    m_built = true;
}

// Shared end of the body's activation. A chip with neither handler does nothing here.
void ChipControl::pressed()
{
    const look::InteractionStates& states = m_box->body()->states();
    if (states.has(WidgetState::disabled))
        return;
    if (m_onSelect) {
        // The member changes before setSelected(), because a refresh started by the state change
        // reads m_selected.
        m_selected = !m_selected;
        const std::string value = m_selected ? "true" : "false";
        m_box->body()->states().setSelected(m_selected);
        updateAccessibility();
        // The new value is stored before the event is sent, so the attribute is already up to date
        // for a select handler. It also keeps a later build(), which follows the attribute, from
        // undoing the toggle.
        backend().updateControlState(controlId(), {{"selected", value}});
        backend().triggerControlEvent(controlId(), "select", value);
    } else if (m_onClick) {
        backend().triggerControlEvent(controlId(), "click");
    }
}

// Only reports the request: the chip stays until the control tree changes. The checks are repeated
// here because the key and screen reader routes do not pass through the pointer region that
// build() disables.
void ChipControl::deletePressed()
{
    if (!m_onDelete || m_box->body()->states().has(WidgetState::disabled))
        return;
    debugLog("Chip ", controlId(), " deleted");
    backend().triggerControlEvent(controlId(), "delete");
}

// Called from build() and after each toggle, so the check state follows m_selected. A chip that
// cannot be selected passes no check state at all, which differs from being unchecked.
void ChipControl::updateAccessibility()
{
    // The menus' helper sets any item's role, name and check state.
    look::setAccessible(m_box->body(), QAccessible::Button, QString::fromStdString(m_label),
                         m_onSelect ? std::optional(m_selected) : std::nullopt);
    // The delete button exists for screen readers only while there is a handler.
    look::setAccessibleIgnored(m_box->deleteBox(), !m_onDelete);
    if (m_onDelete)
        look::setAccessible(m_box->deleteBox(), QAccessible::Button,
                            QString::fromStdString(m_deleteTooltip.empty() ? "Delete"
                                                                           : m_deleteTooltip),
                            std::nullopt);
}

// Recomputes the whole look from the members and the current states, without remembering the
// previous one. It can therefore be called at any time after the first build(), in any order.
void ChipControl::refreshLook()
{
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const look::InteractionStates& interactionStates = m_box->body()->states();
    const WidgetStates states = interactionStates.visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    const bool focused = states.contains(WidgetState::focused);
    // Token names are put together from these prefixes, each ending in a hyphen: a selected chip
    // under the pointer reads "selected-hover-label-text-color". In the resting state the second
    // prefix is empty.
    const std::string sel = m_selected ? "selected-" : "unselected-";
    const std::string state = look::interactionTokenPrefix(states);
    const auto token = [&](const char* component, const std::string& name) {
        return look::tokenColor(scheme, component, name);
    };
    const auto opacity = [](const char* component, const std::string& name) {
        return look::tokenNumber(component, name, look::kDisabledContentOpacity);
    };
    const auto faded = [](std::optional<Color> c, double alpha) -> std::optional<Color> {
        return c ? std::optional(look::withOpacity(*c, alpha)) : std::nullopt;
    };

    // Container.
    std::optional<Color> container;
    // The disabled colour comes first, then the selected fill, then the plain background. A
    // disabled, unselected chip without its own disabled colour keeps m_bgColor, and an empty
    // result means no fill.
    if (disabled && m_disabledColor)
        container = m_disabledColor;
    else if (disabled && m_selected)
        container = faded(token(kInput, "disabled-selected-container-color"),
                          opacity(kInput, "disabled-selected-container-opacity"));
    else if (m_selected && !disabled)
        container = m_selectedColor ? m_selectedColor
                                    : token(kInput, "selected-container-color");
    else
        container = m_bgColor;
    // The per-state colour overrides the choice above, but only for states in which it resolves to
    // a value.
    if (m_stateColor)
        if (auto c = m_stateColor->resolve(states))
            container = *c;

    // Outline: unselected chips only, unless the attribute gives one.
    std::optional<BorderSide> outline;
    // A given border replaces the default entirely: with style none or width 0 the chip has no
    // outline, even when unselected.
    if (m_borderSide) {
        if (m_borderSide->style != BorderStyle::none && m_borderSide->width > 0)
            outline = m_borderSide;
    } else if (!m_selected) {
        const double width = look::tokenNumber(kInput, "unselected-outline-width", 1);
        std::optional<Color> c;
        if (disabled)
            c = faded(token(kInput, "disabled-unselected-outline-color"),
                      opacity(kInput, "disabled-unselected-outline-opacity"));
        else if (focused)
            c = token(kInput, "unselected-focus-outline-color");
        else
            c = token(kInput, "unselected-outline-color");
        if (c)
            outline = BorderSide{*c, width};
    }

    // State layer and ripple.
    const Color layerBase =
        token(kInput, sel + (state.empty() ? "hover-" : state) + "state-layer-color")
            .value_or(0xFF49454F);
    // The ripple's colour is needed before a press begins, so it is always read from the pressed
    // token, while the layer above uses the current state and falls back to hover at rest.
    const Color pressedBase =
        token(kInput, sel + "pressed-state-layer-color").value_or(layerBase);

    // Elevation: the chip's own, raised per state as the filter chip's flat tokens say; the
    // click elevation while pressed.
    const double base = m_elevation.value_or(look::tokenNumber(kInput, "container-elevation", 0));
    double elevation = base;
    // A disabled chip is never raised by a token: it gets its own elevation or 0.
    if (disabled)
        elevation = m_elevation.value_or(0);
    else if (!state.empty()) {
        const double raised =
            look::tokenNumber(kFilter, "flat-" + sel + state + "container-elevation", 0);
        // A token can only lift the chip: a base of 1 with a token of 3 gives 3, and a base of 4
        // stays 4. The click elevation instead replaces the result, so it may also lower the chip
        // while pressed.
        elevation = std::max(base, raised);
        if (state == "pressed-" && m_clickElevation)
            elevation = *m_clickElevation;
    }
    const Color shadowColor =
        (m_selected && m_selectedShadowColor ? m_selectedShadowColor : m_shadowColor)
            .value_or(scheme.shadow.value_or(0xFF000000));

    ButtonLook out;
    // Density shifts the token height: a vertical density of -2 gives an adjustment of -8, so 32
    // becomes 24. The floor of zero guards against a large negative density.
    const double height = std::max(0.0, look::tokenNumber(kInput, "container-height", 32) +
                                            m_densityAdjust);
    out.height = height;
    // The body adds no width or padding of its own, because ChipBox has already counted all spaces
    // in the size it gives it.
    out.minWidth = 0;
    out.leading = out.trailing = 0;
    out.container = container;
    out.outline = outline;
    // An explicit shape wins. A chip with an avatar is fully rounded, with radius 16 at height 32,
    // and others use the token's corner.
    out.radius = m_shape ? buttonShapeRadius(*m_shape, height)
                 : m_hasAvatar ? height / 2
                               : look::tokenNumber(kInput, "container-shape", 8);
    out.shadows = look::elevationShadows(elevation, shadowColor);
    out.stateLayer = disabled ? 0 : look::stateLayerColor(layerBase, states);
    out.ripple = look::withOpacity(pressedBase, look::tokenNumber(kInput, sel +
                                                                  "pressed-state-layer-opacity",
                                                                  0.12));
    out.content = token(kInput, disabled ? "disabled-label-text-color"
                                         : sel + state + "label-text-color")
                      .value_or(0xFF49454F);
    out.focusRing = look::focusRingColor(scheme, states);
    m_box->body()->setLook(out);

    // The label in the chip's label type and the colour of its state, then the theme's chip
    // label style and "labelStyle". A disabled label keeps its colour opaque: the label holder
    // fades it.
    TextStyle label = getTextStyle(*m_theme, look::tokenRole(kInput, "label-text-font"))
                          .value_or(m_theme->textTheme.labelLarge);
    // Set before the merges, so a colour in the theme's label style or in "labelStyle" can still
    // replace the state's colour.
    label.color = out.content;
    if (const auto& themed = m_theme->components.chip.labelTextStyle)
        label = label.merge(*themed);
    if (m_ownLabelStyle)
        label = label.merge(*m_ownLabelStyle);
    const Color labelColor = label.color.value_or(out.content);
    const double iconSize = look::tokenNumber(kInput, "with-leading-icon-leading-icon-size", 18);
    // An icon in the leading slot takes the leading icon's colour (a disabled one fades with
    // the avatar holder).
    const Color leadingColor =
        token(kInput, disabled ? "with-leading-icon-disabled-leading-icon-color"
                               : "with-leading-icon-" + sel + state + "leading-icon-color")
            .value_or(labelColor);
    // Must be copied before label is moved into m_face below. It differs from the label's style
    // only in colour.
    TextStyle leadingText = label;
    leadingText.color = leadingColor;
    m_face.setStyle(std::move(label), labelColor, iconSize);
    m_leadingFace.setStyle(std::move(leadingText), leadingColor, iconSize);

    // The check mark.
    Color check = m_checkColor.value_or(
        token(kFilter, "with-leading-icon-selected-" + state + "leading-icon-color")
            .value_or(0xFF1D192B));
    if (disabled)
        check = look::withOpacity(
            token(kFilter, "with-leading-icon-disabled-leading-icon-color").value_or(check),
            opacity(kFilter, "with-leading-icon-disabled-leading-icon-opacity"));
    // A missing or transparent container would let the avatar show through behind the check mark,
    // so the disc then takes a solid scheme colour.
    const Color backing =
        container && colorAlpha(*container) > 0
            ? *container
            : scheme.secondaryContainer.value_or(0xFFE8DEF8);
    m_box->setCheckmark(m_selected && m_showCheckmark, check, backing);

    // The delete button.
    const std::string deleteState =
        m_deletePressed ? "pressed-" : (m_deleteHovered ? "hover-" : "");
    // A deleteIconColor from the chip or theme is used in every enabled state, so only the round
    // layer then shows hover and press.
    Color deleteColor = m_deleteIconColor.value_or(
        token(kInput, "with-trailing-icon-" + sel + deleteState + "trailing-icon-color")
            .value_or(0xFF49454F));
    if (disabled)
        deleteColor = look::withOpacity(
            token(kInput, "with-trailing-icon-disabled-trailing-icon-color").value_or(deleteColor),
            opacity(kInput, "with-trailing-icon-disabled-trailing-icon-opacity"));
    m_box->deleteBox()->iconBox()->setColor(QColor::fromRgba(deleteColor));
    // Pressed wins over hovered, and the set is built from this button's flags alone: pointing at
    // the rest of the chip does not tint the delete button.
    WidgetStates deleteStates;
    if (m_deletePressed)
        deleteStates = deleteStates.with(WidgetState::pressed, true);
    else if (m_deleteHovered)
        deleteStates = deleteStates.with(WidgetState::hovered, true);
    m_box->deleteBox()->setStateLayer(disabled ? 0
                                               : look::stateLayerColor(deleteColor, deleteStates));

    // Spaces.
    const bool leadingPart = m_hasAvatar || (m_selected && m_showCheckmark);
    const double labelSpace = look::tokenNumber(kInput, "icon-label-space", 8);
    ChipMetrics metrics;
    metrics.height = height;
    // The padding replaces the default wholesale. Otherwise, with no leading part, the label's own
    // left padding is taken off the token: 16 - 8 leaves 8, and the padding of 8 brings the label
    // back to 16 from the edge.
    metrics.leading = m_padding ? m_padding->left
                      : m_hasAvatar ? 4
                      : leadingPart
                          ? look::tokenNumber(kInput, "with-leading-icon-leading-space", 8)
                          : look::tokenNumber(kInput, "leading-space", 16) - labelSpace;
    metrics.trailing =
        m_padding ? m_padding->right
        : m_onDelete ? look::tokenNumber(kInput, "with-trailing-icon-trailing-space", 8)
                     : look::tokenNumber(kInput, "trailing-space", 16) - labelSpace;
    // One value serves above and below, so the larger side is used for both: top 2 and bottom 6
    // give 6 on each side.
    metrics.vertical = m_padding ? std::max(m_padding->top, m_padding->bottom) : 0;
    metrics.labelPadding = m_labelPadding.value_or(EdgeInsets{labelSpace, 0, labelSpace, 0});
    metrics.checkSize = look::tokenNumber(kFilter, "with-icon-icon-size", 18);
    const double avatarSize = look::tokenNumber(kInput, "with-avatar-avatar-size", 24);
    metrics.avatar = m_avatarConstraints
                         ? layout::BoxConstraints::from(*m_avatarConstraints)
                         : layout::BoxConstraints::tight({avatarSize, avatarSize});
    const double deleteSize = look::tokenNumber(kInput, "with-trailing-icon-trailing-icon-size", 18);
    metrics.deleteIcon = m_deleteConstraints
                             ? layout::BoxConstraints::from(*m_deleteConstraints)
                             : layout::BoxConstraints::tight({deleteSize, deleteSize});
    // A disabled avatar and label fade through their holders, which also works for children whose
    // colours the chip cannot set.
    metrics.avatarOpacity =
        disabled ? look::tokenNumber(kInput, "with-avatar-disabled-avatar-opacity", 0.38) : 1;
    metrics.labelOpacity =
        disabled ? look::tokenNumber(kInput, "disabled-label-text-opacity", 0.38) : 1;
    m_box->setMetrics(metrics);
}

} // namespace zarn
