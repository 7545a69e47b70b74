/*
 * Draws an iOS button in two stages. build() decodes the attributes into a stored face, and
 * refreshLook() combines that face with the box's current interaction states into colours,
 * padding, label style and fade. The box calls refreshLook() again on each state change, so
 * pressing or focusing needs no model and no new decoding. Whatever a look depends on must
 * therefore be kept in the face or the theme pointer.
 */
#include "ui/controls/cupertino/cupertino_button_control.h"

#include "decode/alignment.h"
#include "decode/borders.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/look/accessibility.h"
#include "ui/look/cupertino_look.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"

namespace zarn {

namespace {

// Padding of a plain button (44 high with a 17-point label) and of one on a background (50
// high, the iOS large filled button).
constexpr EdgeInsets kPlainPadding{16, 11, 16, 11};
constexpr EdgeInsets kFilledPadding{20, 14, 20, 14};

} // namespace

CupertinoButtonControl::CupertinoButtonControl(ControlHost& host)
    : ControlElement(host), m_box(new ButtonBox()), m_face(host),
      m_events(std::make_unique<ButtonEvents>(host, m_box->states(), "CupertinoButton")),
      m_fade(new look::PressedFade(m_box))
{
    m_box->states().onChanged = [this] { refreshLook(); };
}

CupertinoButtonControl::~CupertinoButtonControl()
{
    delete m_box;
}

layout::RenderBox* CupertinoButtonControl::box() const
{
    return m_box;
}

double CupertinoButtonControl::opacityTarget() const
{
    return m_fade->target();
}

void CupertinoButtonControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    // The theme is kept as a member because refreshLook() runs again long after this context is
    // gone.
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const bool disabled = context.parentDisabled || control.isDisabled();

    Face f;
    f.selected = control.attrBool("selected", false);
    std::optional<IconData> icon = parseIcon(control.attrString("icon"));
    f.iconColor = attrColor(control, "iconColor", &scheme);
    // The selected icon replaces the normal one even if its name does not parse, which leaves no
    // icon. Its colour is different: without "selectedIconColor" the normal "iconColor" stays.
    if (f.selected && control.findAttr("selectedIcon")) {
        icon = parseIcon(control.attrString("selectedIcon"));
        if (auto c = attrColor(control, "selectedIconColor", &scheme))
            f.iconColor = c;
    }
    const std::string text = control.attrString("text", "");
    const ControlPtr content = childInSlot(model, "content");
    // An icon name that does not parse counts as no icon. The error is thrown before the stored
    // face or the box is touched.
    if (!content && !icon && text.empty())
        throw ControlBuildError("CupertinoButton has nothing to display",
                                "Provide at minimum text or (visible) content");
    // A content child takes the whole face: the icon and text are dropped even when they are set.
    f.hasIcon = !content && icon.has_value();
    f.text = content ? QString() : QString::fromStdString(text);
    f.iconSize = control.attrDouble("iconSize", 24);
    f.opacityOnClick = control.attrDouble("opacityOnClick", look::kPressedOpacity);
    f.minSize = control.attrDouble("minSize", 44);
    f.color = attrColor(control, "color", &scheme);
    f.bgColor = attrColor(control, "bgColor", &scheme);
    // A filled button keeps its fill on iOS: the theme's primary colour.
    if (!f.bgColor && control.type == "filledbutton")
        f.bgColor = m_theme->cupertino.primaryColor;
    f.disabledBgColor = attrColor(control, "disabledBgcolor", &scheme);
    f.focusColor = attrColor(control, "focusColor", &scheme);
    f.radius = parseBorderRadius(control, "borderRadius", BorderRadius::circular(8))
                   .value_or(BorderRadius::circular(8));
    f.padding = parseEdgeInsets(control, "padding");
    const Alignment alignment =
        parseAlignment(control, "alignment", Alignment::center()).value_or(Alignment::center());
    f.alignX = alignment.x;
    f.alignY = alignment.y;
    f.style = parseButtonStyle(&scheme, control);
    // Has to be in place before the disabled and selected states are set below, since a change
    // there runs refreshLook(), which would otherwise draw the previous face.
    m_state = std::move(f);

    m_face.setChild(content ? content->id : std::string(), childContext(model, context));
    m_box->setIcon(m_state.hasIcon ? icon : std::nullopt);
    m_box->setAccessibility(m_state.text, std::nullopt,
                            {QString::fromStdString(control.attrString("tooltip", "")),
                             look::spokenIconName(control.attrString("icon", ""))});
    m_box->states().setDisabled(disabled);
    m_box->states().setSelected(m_state.selected);
    // refreshLook() sets the label only when its style changes and does not compare the text.
    // Clearing the remembered style makes it set the label once more, so a new text with the same
    // style still appears.
    m_labelStyle.reset();
    refreshLook();
    m_box->setContent(m_face.mount());
    m_events->update(control, {.longPress = true, .longPressEvent = "longPress"});
}

void CupertinoButtonControl::refreshLook()
{
    // A state change can come before the first build, when there is neither a theme nor a face to
    // draw.
    if (!m_theme)
        return;
    const Face& f = m_state;
    const CupertinoTheme& ios = m_theme->cupertino;
    const WidgetStates states = m_box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);

    // The "style" resolved for the selected state stands in for the colours and padding.
    const WidgetStates styleStates = WidgetStates().with(WidgetState::selected, f.selected);
    // The plain attributes are the starting point, and a style value replaces one only if it
    // resolves to something. Only the selected state is passed in, so style entries for pressed or
    // focused do not apply here.
    std::optional<Color> color = f.color;
    std::optional<Color> background = f.bgColor;
    std::optional<EdgeInsets> padding = f.padding;
    if (f.style) {
        if (f.style->foregroundColor)
            if (auto c = f.style->foregroundColor->resolve(styleStates))
                color = c;
        if (f.style->backgroundColor)
            if (auto c = f.style->backgroundColor->resolve(styleStates))
                background = c;
        if (f.style->padding)
            if (auto p = f.style->padding->resolve(styleStates))
                padding = p;
    }
    // Disabling recolours a background but does not add one, so a plain button stays plain. This
    // also covers a background that came from the style.
    if (background && disabled)
        background = f.disabledBgColor.value_or(look::cupertinoPalette(ios).quaternarySystemFill);
    Color foreground =
        color.value_or(background ? ios.primaryContrastingColor : ios.primaryColor);
    // Overrides an explicit "color" and the style's foreground as well.
    if (disabled)
        foreground = m_theme->colors.disabled;
    // Depends only on whether there is a background, which disabling does not change, so the
    // button keeps its size when it is disabled.
    const EdgeInsets inset = padding.value_or(background ? kFilledPadding : kPlainPadding);

    ButtonLook out;
    out.container = background;
    out.corners = f.radius;
    out.content = foreground;
    // A disabled button greys its icon even if "iconColor" is set, except when selected: then
    // "iconColor" still holds, and without it the icon takes the disabled foreground.
    out.iconColor = disabled && !f.selected ? m_theme->colors.disabled
                                            : f.iconColor.value_or(foreground);
    out.height = f.minSize;
    out.minWidth = f.minSize;
    out.leading = inset.left;
    out.trailing = inset.right;
    // The look has one vertical inset for both sides, so uneven padding is averaged: 10 above and
    // 18 below become 14 each, with the same total height.
    out.vertical = (inset.top + inset.bottom) / 2;
    out.iconSize = f.iconSize;
    out.gap = 8;
    out.alignX = f.alignX;
    out.alignY = f.alignY;
    if (states.contains(WidgetState::focused) && !disabled)
        out.focusRing = f.focusColor.value_or(look::withOpacity(ios.primaryColor, 0.8));
    m_box->setLook(out);

    TextStyle label = ios.textTheme.actionTextStyle;
    label.color = foreground;
    m_face.setStyle(label, out.iconColor.value_or(foreground), f.iconSize);
    // Spares the box a new label on state changes that leave the text style alone, such as a
    // press. An empty remembered style differs from any label style, so the first pass after a
    // build goes through.
    if (label != m_labelStyle) {
        m_labelStyle = label;
        m_box->setLabel(f.text, label);
    }
    m_fade->setPressed(states.contains(WidgetState::pressed), f.opacityOnClick);
}

} // namespace zarn
