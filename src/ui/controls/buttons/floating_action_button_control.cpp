/*
 * Turns a control record and the theme into a floating action button: its kind, sizes, colours,
 * elevation, accessibility and events. build() reads the record into members, then calls
 * refreshLook(), which resolves them against the theme and the material tokens for the current
 * interaction state. The same refreshLook() runs again when the box's states report a change, so
 * hover, press and focus redraw without a new build. That works because what it needs from the
 * record and context is kept in members, and unset values stay empty until then so that the theme
 * can fill them.
 */
#include "ui/controls/buttons/floating_action_button_control.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "decode/icons.h"
#include "decode/mouse_cursor.h"
#include "decode/named_choices.h"
#include "ui/host/mouse_cursors.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/page/hero_flight.h"

namespace zarn {

const char* fabTokenComponent(FabKind kind)
{
    // There is no default case, so a compiler can warn when a new kind is left out; regular leaves
    // the switch for the shared return below.
    switch (kind) {
    case FabKind::small:
        return "fab-primary-small";
    case FabKind::large:
        return "fab-primary-large";
    case FabKind::extended:
        return "extended-fab-primary";
    case FabKind::regular:
        break;
    }
    return "fab-primary";
}

// The box comes first because both the callback and the ButtonEvents need its states. A state
// change before the first build is harmless, as refreshLook() returns while there is no theme.
FloatingActionButtonControl::FloatingActionButtonControl(ControlHost& host)
    : ControlElement(host), m_box(new ButtonBox()), m_face(host)
{
    m_box->states().onChanged = [this] { refreshLook(); };
    m_events = std::make_unique<ButtonEvents>(host, m_box->states(),
                                              "FloatingActionButtonControl");
}

// The control owns the box through a plain pointer. Deleting it in the body means the face and the
// events still exist while it goes, since members are destroyed after the body.
FloatingActionButtonControl::~FloatingActionButtonControl()
{
    delete m_box;
}

layout::RenderBox* FloatingActionButtonControl::box() const
{
    return m_box;
}

void FloatingActionButtonControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const std::string text = control.attrString("text", "");
    const std::optional<IconData> icon = parseIcon(control.attrString("icon"));
    const ControlPtr content = childInSlot(model, "content");
    // Empty text counts as absent. The check stands before the first member is assigned, so a
    // record that fails it leaves this control's earlier values as they were.
    if (!content && !icon && text.empty())
        throw std::runtime_error("FloatingActionButton has nothing to display. Provide at minimum "
                                 "one of these: text, icon, content");

    // The theme is held in a member since refreshLook() also runs between builds; the two
    // references below point into it.
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const FloatingActionButtonTheme& fabTheme = m_theme->components.floatingActionButton;

    // Kind: icon and text make the extended button; "mini" the small one; size constraints of
    // the theme as large as the large button's give the large one.
    const bool extended = !content && icon && !text.empty();
    // The order ranks the cases: icon with text wins over "mini", and "mini" over the theme's
    // size. If the large token is 96, a theme minHeight of 96 gives the large kind and 95 the
    // regular one. A content child rules out the extended kind even when icon and text are set.
    if (extended)
        m_kind = FabKind::extended;
    else if (control.attrBool("mini", false))
        m_kind = FabKind::small;
    else if (fabTheme.sizeConstraints &&
             fabTheme.sizeConstraints->minHeight >=
                 look::tokenNumber(fabTokenComponent(FabKind::large), "container-height", 96))
        m_kind = FabKind::large;
    else
        m_kind = FabKind::regular;
    // Separate from the kind, because a button with text alone is still small, regular or large
    // but needs side padding.
    m_textOnly = !content && !icon;

    m_background = attrColor(control, "bgColor", &scheme);
    m_foreground = attrColor(control, "foregroundColor", &scheme);
    m_splash = attrColor(control, "splashColor", &scheme);
    m_hover = attrColor(control, "hoverColor", &scheme);
    m_focus = attrColor(control, "focusColor", &scheme);
    m_elevation = control.attrDouble("elevation");
    m_hoverElevation = control.attrDouble("hoverElevation");
    m_pressedElevation = control.attrDouble("highlightElevation");
    m_focusElevation = control.attrDouble("focusElevation");
    m_disabledElevation = control.attrDouble("disabledElevation");
    // A number that is none ("nan") leaves the default in place.
    for (std::optional<double>* dp : {&m_elevation, &m_hoverElevation, &m_pressedElevation,
                                      &m_focusElevation, &m_disabledElevation})
        if (*dp && std::isnan(**dp))
            dp->reset();
    m_shape = parseOutlinedBorder(control, "shape");

    // Face: a content child takes the label's style and the button's colours.
    m_box->setIcon(content ? std::nullopt : icon);
    // Started afresh from the theme on each build, so an earlier merge does not carry over.
    m_labelStyle = m_theme->textTheme.labelLarge;
    if (m_kind == FabKind::extended && fabTheme.extendedTextStyle)
        m_labelStyle = m_labelStyle.merge(*fabTheme.extendedTextStyle);
    // In effect only a content child drops the text: without one, an icon that did not make the
    // button extended means the text was already empty.
    m_box->setLabel(content || (icon && !extended) ? QString() : QString::fromStdString(text),
                    m_labelStyle);
    m_face.setChild(content ? content->id : std::string(), childContext(model, context));
    // Named by the face's text, else by the tooltip, else by the icon.
    m_box->setAccessibility(QString::fromStdString(content ? "" : text), std::nullopt,
                            {QString::fromStdString(control.attrString("tooltip", "")),
                             look::spokenIconName(control.attrString("icon", ""))});
    // The shared-element tag: a button of the same id on the next view flies over to it.
    setHeroTag(m_box, QString::fromStdString(controlId()));

    look::InteractionStates& states = m_box->states();
    // State and cursor are set before refreshLook() reads them. The direct call is needed even
    // when the disabled state stays the same, as colours, shape or theme may have changed.
    states.setDisabled(context.parentDisabled || control.isDisabled());
    m_cursor = parseMouseCursor(control.attrString("mouseCursor"));
    refreshLook();
    // Mounted after refreshLook(), so the face already has its child and style.
    layout::RenderBox* contentBox = m_face.mount();
    m_box->setContent(contentBox);
    // Clipping cuts what a content child paints outside its box, which the button lays out
    // inside itself; the button's own shadows and focus ring stay whole.
    const Clip clip = *parseClip(choiceText(control.findAttr("clipBehavior")), Clip::none);
    // Undoes the clip set by an earlier build when the content box was replaced or clipping turned
    // off. The pointer is a QPointer, so a box deleted meanwhile reads as null and is skipped.
    if (m_clippedContent && (m_clippedContent != contentBox || clip == Clip::none)) {
        m_clippedContent->setClip(false);
        m_clippedContent = nullptr;
    }
    if (contentBox && clip != Clip::none) {
        contentBox->setClip(true);
        m_clippedContent = contentBox;
    }

    // Click (opening "url" first), focus and blur; "autofocus" and the "focus" token.
    m_events->update(control, {});
}

void FloatingActionButtonControl::refreshLook()
{
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const FloatingActionButtonTheme& fabTheme = m_theme->components.floatingActionButton;
    const char* comp = fabTokenComponent(m_kind);
    const WidgetStates states = m_box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    const std::string prefix = look::interactionTokenPrefix(states);
    // Looks for the state's own token first, then the plain one: with a prefix of "hover-",
    // "icon-color" is sought as "hover-icon-color" before "icon-color". The result is empty when
    // neither exists.
    const auto token = [&](const std::string& base) {
        if (!prefix.empty())
            if (auto c = look::tokenColor(scheme, comp, prefix + base))
                return c;
        return look::tokenColor(scheme, comp, base);
    };

    ButtonLook out;
    // Size and shape.
    out.height = look::tokenNumber(comp, "container-height", 56);
    // An extended button's least width is its height, so it does not become narrower than it is
    // tall; its content widens it from there.
    out.minWidth = m_kind == FabKind::extended
                       ? out.height
                       : look::tokenNumber(comp, "container-width", out.height);
    const std::optional<BoxConstraints>& sizeConstraints =
        m_kind == FabKind::extended ? fabTheme.extendedSizeConstraints : fabTheme.sizeConstraints;
    // A minimum of 0 leaves the token size in place, and a maximum is raised to the minimum if it
    // is smaller. With a token height of 56 and constraints of 0 to 40, height and maxHeight both
    // end at 56.
    if (sizeConstraints) {
        const BoxConstraints c = sizeConstraints->normalized();
        if (c.minHeight > 0)
            out.height = c.minHeight;
        if (c.minWidth > 0)
            out.minWidth = c.minWidth;
        out.maxWidth = std::max(c.maxWidth, out.minWidth);
        out.maxHeight = std::max(c.maxHeight, out.height);
    }
    out.radius = look::tokenNumber(comp, "container-shape", 16);
    // A Material 2 floating button is round (an extended one a stadium).
    if (!m_theme->useMaterial3)
        out.radius = out.height / 2;
    // The radius is worked out after the constraints because it can depend on the final height.
    // The record's shape leads the theme's, and either replaces the round Material 2 default,
    // which for a height of 56 is 28.
    if (const auto& shape = m_shape ? m_shape : fabTheme.shape)
        out.radius = buttonShapeRadius(*shape, out.height);
    out.iconSize = fabTheme.iconSize.value_or(look::tokenNumber(comp, "icon-size", 24));
    // The extended button's spacing; a label alone has the trailing space on both sides.
    const char* extendedComp = fabTokenComponent(FabKind::extended);
    if (m_kind == FabKind::extended) {
        out.leading = look::tokenNumber(comp, "leading-space", 16);
        out.trailing = look::tokenNumber(comp, "trailing-space", 20);
        out.gap = fabTheme.extendedIconLabelSpacing.value_or(
            look::tokenNumber(comp, "icon-label-space", 12));
        // Just the horizontal sides are taken; the padding's top and bottom have no effect here.
        if (fabTheme.extendedPadding) {
            out.leading = fabTheme.extendedPadding->left;
            out.trailing = fabTheme.extendedPadding->right;
        }
    } else if (m_textOnly) {
        // The spacing is read from the extended component, as this button's own kind is a
        // different one.
        out.leading = out.trailing = look::tokenNumber(extendedComp, "trailing-space", 20);
        out.gap = 0;
    } else {
        out.leading = out.trailing = 0;
        out.gap = 0;
    }

    // Colours: the record's, else the theme's, else the primary container tokens.
    // A Material 2 floating button is the secondary colour with its content in on-secondary.
    const bool material2 = !m_theme->useMaterial3;
    const std::optional<Color> kindContainer =
        material2 ? scheme.secondary : token("container-color");
    Color container =
        m_background.value_or(fabTheme.backgroundColor.value_or(kindContainer.value_or(0xFFEADDFF)));
    const Color tokenContent =
        (material2 ? scheme.onSecondary
                   : token(m_kind == FabKind::extended ? "label-text-color" : "icon-color"))
            .value_or(0xFF21005D);
    Color content = m_foreground.value_or(fabTheme.foregroundColor.value_or(tokenContent));
    // A chosen foreground, or Material 2, also tints the state layer; otherwise the layer has its
    // own token. Being a copy, it keeps its value when content is faded for the disabled state
    // below, and the ripple uses it too.
    const Color layerBase = m_foreground || fabTheme.foregroundColor || material2
                                ? content
                                : token("state-layer-color").value_or(content);
    Color layer = look::stateLayerColor(layerBase, states);
    // Own overlay colours replace the state layer of their state as given.
    const std::optional<Color> hover = m_hover ? m_hover : fabTheme.hoverColor;
    const std::optional<Color> focus = m_focus ? m_focus : fabTheme.focusColor;
    const std::optional<Color> splash = m_splash ? m_splash : fabTheme.splashColor;
    // The strongest state decides alone: a button both pressed and hovered with only a hover
    // colour set keeps the computed layer rather than taking the hover colour.
    if (states.contains(WidgetState::pressed)) {
        if (splash)
            layer = *splash;
    } else if (states.contains(WidgetState::hovered)) {
        if (hover)
            layer = *hover;
    } else if (states.contains(WidgetState::focused)) {
        if (focus)
            layer = *focus;
    }

    // Elevation per state.
    const auto own = [](const std::optional<double>& v, const std::optional<double>& t) {
        // Tests presence, not value, so an elevation of 0 in the record still beats the theme's.
        return v ? v : t;
    };
    // The resting elevation is only the last fallback for hover, press and focus. A record that
    // sets just "elevation" to 2 still rises on hover if the hover token, or Material 2, gives
    // another number.
    const double rest = own(m_elevation, fabTheme.elevation)
                            .value_or(look::tokenNumber(comp, "container-elevation", 6));
    double elevation = rest;
    if (disabled)
        elevation = own(m_disabledElevation, fabTheme.disabledElevation).value_or(0);
    // Material 2 lifts a pressed button to 12 and a hovered one to 8.
    else if (states.contains(WidgetState::pressed))
        elevation = own(m_pressedElevation, fabTheme.highlightElevation)
                        .value_or(material2 ? 12.0
                                            : look::tokenNumber(comp, "pressed-container-elevation",
                                                                rest));
    else if (states.contains(WidgetState::hovered))
        elevation = own(m_hoverElevation, fabTheme.hoverElevation)
                        .value_or(material2 ? 8.0
                                            : look::tokenNumber(comp, "hover-container-elevation",
                                                                rest));
    else if (states.contains(WidgetState::focused))
        elevation = own(m_focusElevation, fabTheme.focusElevation)
                        .value_or(look::tokenNumber(comp, "focus-container-elevation", rest));
    const Color shadow =
        look::tokenColor(scheme, comp, "container-shadow-color").value_or(0xFF000000);

    // A disabled button keeps its size and shows the disabled container and content.
    if (disabled) {
        // Replaces the colours worked out above: the record's own colours are kept but faded,
        // while the theme's button colours give way to on-surface. The state layer becomes fully
        // transparent.
        const Color onSurface = scheme.onSurface.value_or(0xFF1D1B20);
        container = look::withOpacity(m_background.value_or(onSurface),
                                      look::kDisabledContainerOpacity);
        content = look::withOpacity(m_foreground.value_or(onSurface),
                                    look::kDisabledContentOpacity);
        layer = 0;
    }

    out.container = container;
    out.content = content;
    out.iconColor = content;
    out.stateLayer = layer;
    // The splash colour serves twice, as the pressed layer above and as the ripple here, both
    // times without added opacity.
    out.ripple = splash ? *splash
                        : look::withOpacity(layerBase, look::tokenNumber(
                                                           comp, "pressed-state-layer-opacity",
                                                           0.12));
    out.shadows = look::elevationShadows(elevation, shadow);
    out.focusRing = look::focusRingColor(scheme, states);
    m_box->setLook(out);
    // Coloured on a copy, so m_labelStyle stays free of any one state's colour for the next
    // refresh.
    TextStyle label = m_labelStyle;
    label.color = content;
    m_face.setStyle(std::move(label), content, out.iconSize);
    // The record's cursor holds in each state; the theme's is resolved for the current one, and
    // click is the last resort.
    std::optional<MouseCursor> cursor = m_cursor;
    if (!cursor && fabTheme.mouseCursor)
        cursor = fabTheme.mouseCursor->resolve(states);
    m_box->states().setCursor(toQtCursorShape(cursor.value_or(MouseCursor::click)));
}

} // namespace zarn
