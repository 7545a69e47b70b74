/*
 * Works out how a text field's frame looks and which label, hint, icons and lines of text it
 * holds. build() stores a control's attributes and the boxes of its child controls; refresh()
 * combines them with the current state and the theme's tokens, then hands a look and a set of
 * parts to the box. build() must come first, since refresh() does nothing without a theme. Text
 * and icon boxes of its own are made when first needed and reused, and a child box takes
 * precedence over the matching attribute. Callers read the input style and caret colour after
 * refresh(), which computes them.
 */
#include "ui/controls/inputs/input_decoration.h"

#include <algorithm>
#include <string>

#include "decode/icons.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

constexpr const char* kFilled = "filled-text-field";
constexpr const char* kOutlined = "outlined-text-field";

QString qText(const std::optional<std::string>& text)
{
    return text ? QString::fromStdString(*text) : QString();
}

// A line limit of zero or less counts as no limit given.
std::optional<long long> positive(std::optional<long long> value)
{
    if (value && *value <= 0)
        return std::nullopt;
    return value;
}

// A colour token of `component` for the state: the first of the state's prefixed names that
// exists ("error-focus-", "error-hover-", "error-", "focus-", "hover-"), then the plain name.
// Disabled takes the "disabled-" colour at its opacity.
Color stateToken(const ColorScheme& scheme, const char* component, const InputDecorationState& s,
                 bool error, const std::string& name, Color fallback)
{
    if (s.disabled) {
        // Colour and opacity are separate tokens: "label-text-color" reads
        // "disabled-label-text-color" and "disabled-label-text-opacity". Returning here makes
        // disabled outrank error, focus and hover.
        std::string opacity = name;
        if (opacity.size() > 6 && opacity.ends_with("-color"))
            opacity.replace(opacity.size() - 6, 6, "-opacity");
        const Color base =
            look::tokenColor(scheme, component, "disabled-" + name).value_or(fallback);
        return look::withOpacity(base, look::tokenNumber(component, "disabled-" + opacity,
                                                         look::kDisabledContentOpacity));
    }
    // The order of the pushes is the precedence. For "caret-color" on a focused field with an
    // error, the names tried are "error-focus-caret-color", "error-caret-color",
    // "focus-caret-color" and then "caret-color".
    std::vector<std::string> prefixes;
    if (error && s.focused)
        prefixes.push_back("error-focus-");
    if (error && s.hovered)
        prefixes.push_back("error-hover-");
    if (error)
        prefixes.push_back("error-");
    if (s.focused)
        prefixes.push_back("focus-");
    if (s.hovered)
        prefixes.push_back("hover-");
    prefixes.push_back("");
    for (const std::string& prefix : prefixes)
        if (auto c = look::tokenColor(scheme, component, prefix + name))
            return *c;
    return fallback;
}

// No limit is passed on as 0 lines with clipping; a limit brings an ellipsis. The clamp comes
// before the conversion, so a huge attribute value still fits an int.
TextParagraph paragraph(std::optional<long long> maxLines, bool rtl, bool wrap = true)
{
    TextParagraph p;
    p.maxLines = maxLines ? int(std::clamp<long long>(*maxLines, 0, 100000)) : 0;
    p.softWrap = wrap;
    p.overflow = maxLines ? TextOverflow::ellipsis : TextOverflow::clip;
    p.rightToLeft = rtl;
    return p;
}

} // namespace

// The QPointers read null for boxes that were already destroyed elsewhere, and deleting null does
// nothing. The child boxes handed to build() are not deleted here.
InputDecoration::~InputDecoration()
{
    for (QPointer<TextBox>* box :
         {&m_labelBox, &m_hintBox, &m_supportingBox, &m_counterBox, &m_prefixBox, &m_suffixBox})
        delete box->data();
    for (QPointer<IconBox>* box : {&m_iconBox, &m_prefixIconBox, &m_suffixIconBox})
        delete box->data();
}

// Makes the box on first use, and again if the earlier one has been destroyed since.
TextBox* InputDecoration::text(QPointer<TextBox>& slot)
{
    if (!slot)
        slot = new TextBox();
    return slot;
}

IconBox* InputDecoration::icon(QPointer<IconBox>& slot)
{
    if (!slot)
        slot = new IconBox();
    return slot;
}

// Chooses the token set, not the border. An unfilled field with an underline takes the filled
// tokens too, and a filled field with an outline border keeps its outline while using them.
const char* InputDecoration::component() const
{
    return m_filled || m_borders.enabled.kind == FormFieldInputBorder::underline ? kFilled
                                                                                 : kOutlined;
}

// Stores values and sets the direction, but draws nothing else: a change shows at the next
// refresh(). The children's boxes are kept as plain pointers, so they must stay alive until the
// next build() replaces them.
void InputDecoration::build(const Control& control, const BuildContext& context,
                            const InputDecorationChildren& children)
{
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    m_rtl = context.rightToLeft || control.attrBool("rtl", false);
    m_children = children;
    m_borders = parseInputBorders(scheme, control);
    m_filled = control.attrBool("filled", false);
    // One colour for the field at rest and one for the focused field; refresh() picks between
    // them.
    m_fillColor = inputFillColor(&scheme, control, false);
    m_focusedFill = inputFillColor(&scheme, control, true);
    m_hoverColor = attrColor(control, "hoverColor", &scheme);
    m_focusColor = attrColor(control, "focusColor", &scheme);
    m_contentPadding = parseEdgeInsets(control, "contentPadding");
    m_dense = control.attrBool("dense", false);
    m_collapsed = control.attrBool("collapsed", false);
    m_alignLabelWithHint = control.attrBool("alignLabelWithHint", false);
    m_labelStyle = parseTextStyle(&scheme, control, "labelStyle");
    m_hintStyle = parseTextStyle(&scheme, control, "hintStyle");
    m_helperStyle = parseTextStyle(&scheme, control, "helperStyle");
    m_errorStyle = parseTextStyle(&scheme, control, "errorStyle");
    m_counterStyle = parseTextStyle(&scheme, control, "counterStyle");
    m_prefixStyle = parseTextStyle(&scheme, control, "prefixStyle");
    m_suffixStyle = parseTextStyle(&scheme, control, "suffixStyle");
    m_hintMaxLines = positive(control.attrInt("hintMaxLines"));
    m_helperMaxLines = positive(control.attrInt("helperMaxLines"));
    m_errorMaxLines = positive(control.attrInt("errorMaxLines"));
    // A filled slot empties the matching attribute here, for label, prefix, suffix and the icons.
    // Error and helper keep their texts, and refresh() tests their child boxes first.
    m_label = children.label ? QString() : qText(control.attrString("label"));
    m_hint = qText(control.attrString("hintText"));
    m_helper = qText(control.attrString("helperText"));
    m_error = qText(control.attrString("errorText"));
    m_prefix = children.prefix ? QString() : qText(control.attrString("prefixText"));
    m_suffix = children.suffix ? QString() : qText(control.attrString("suffixText"));
    m_counterPattern = control.attrString("counterText", "");
    m_icon = children.icon ? std::nullopt : parseIcon(control.attrString("icon"));
    m_prefixIcon = children.prefixIcon ? std::nullopt : parseIcon(control.attrString("prefixIcon"));
    m_suffixIcon = children.suffixIcon ? std::nullopt : parseIcon(control.attrString("suffixIcon"));
    // An error child counts as an error even without an error text, and switches the colours to
    // the "error-" tokens.
    m_hasError = children.error || !m_error.isEmpty();
    m_box->setRightToLeft(m_rtl);
}

// Recomputes look and parts from scratch on each call, so nothing of the previous state lingers.
// The order inside matters where later values replace earlier ones, as with dense and padding.
void InputDecoration::refresh(const InputDecorationState& state, bool animate)
{
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const TextTheme& type = m_theme->textTheme;
    const char* comp = component();
    // The string_view makes this a comparison of the text and not of two pointers.
    const bool filledLook = comp == std::string_view(kFilled);
    const bool error = m_hasError;
    const auto token = [&](const std::string& name, Color fallback) {
        return stateToken(scheme, comp, state, error, name, fallback);
    };
    const Color onSurface = scheme.onSurface.value_or(0xFF1D1B20);

    InputDecorationLook look;
    look.filled = m_filled;
    look.kind = m_borders.enabled.kind;
    look.collapsed = m_collapsed;
    look.alignLabelWithHint = m_alignLabelWithHint;
    // The fill: the attributes' colour for the state, else the container token.
    look.fill = state.focused ? m_focusedFill : m_fillColor;
    if (!look.fill && m_filled)
        look.fill = state.disabled
                        ? look::withOpacity(
                              look::tokenColor(scheme, kFilled, "disabled-container-color")
                                  .value_or(onSurface),
                              look::tokenNumber(kFilled, "disabled-container-opacity", 0.04))
                        : look::tokenColor(scheme, kFilled, "container-color");
    // Hover tints a filled field only while it is neither focused nor disabled, so this layer and
    // the focus layer below never compete. The focus layer has no token behind it and appears just
    // when "focusColor" is given.
    if (m_filled && state.hovered && !state.disabled && !state.focused)
        look.stateLayer = m_hoverColor.value_or(look::withOpacity(
            token("hover-state-layer-color", onSurface),
            look::tokenNumber(comp, error ? "error-hover-state-layer-opacity"
                                          : "hover-state-layer-opacity", 0.08)));
    if (m_filled && state.focused && m_focusColor)
        look.stateLayer = *m_focusColor;

    // The border: the attributes' sides when they give any, else the component's for the state.
    const InputBorder& border =
        state.focused && m_borders.focused && !error ? *m_borders.focused : m_borders.enabled;
    if (m_borders.enabled.kind == FormFieldInputBorder::none) {
        // No border kind means no side in any state, error included.
        look.side.reset();
    } else if (m_borders.sideGiven && !error && !state.disabled) {
        // The attributes' side yields to an error or the disabled state. A field with its own
        // border colour thus still turns to the error tokens, which the later branches look up.
        look.side = border.side;
    } else if (state.focused && m_borders.focused && !error && !state.disabled) {
        look.side = m_borders.focused->side;
    } else if (filledLook) {
        // One width applies, chosen in the order disabled, focused, hovered, at rest; without a
        // token it is 1.
        const double width = look::tokenNumber(
            kFilled, state.disabled  ? "disabled-active-indicator-height"
                     : state.focused ? "focus-active-indicator-height"
                     : state.hovered ? "hover-active-indicator-height"
                                     : "active-indicator-height",
            1);
        look.side = BorderSide{token("active-indicator-color", onSurface), width};
    } else {
        double width = look::tokenNumber(kOutlined, state.focused ? "focus-outline-width"
                                                    : state.hovered ? "hover-outline-width"
                                                                    : "outline-width",
                                         1);
        Color color = token("outline-color", scheme.outline.value_or(onSurface));
        // Computed apart from the token lookup above because the fallbacks differ: a missing
        // colour token gives the surface text colour and a missing opacity token gives the
        // outline's disabled opacity, not the content's.
        if (state.disabled)
            color = look::withOpacity(
                look::tokenColor(scheme, kOutlined, "disabled-outline-color").value_or(onSurface),
                look::tokenNumber(kOutlined, "disabled-outline-opacity",
                                  look::kDisabledOutlineOpacity));
        look.side = BorderSide{color, width};
    }
    const double shape = look::tokenNumber(comp, "container-shape", 4);
    // A given radius counts for the outline kind alone. Otherwise the filled look rounds two
    // corners and leaves the other two square, and the outlined look rounds all four.
    if (border.radius && m_borders.enabled.kind == FormFieldInputBorder::outline)
        look.radius = *border.radius;
    else if (filledLook)
        look.radius = BorderRadius{shape, shape, 0, 0};
    else
        look.radius = BorderRadius::circular(shape);

    // Spacing from the tokens, dense taking 4 off above and below, then "contentPadding".
    look.leading = look::tokenNumber(comp, "leading-space", 16);
    look.trailing = look::tokenNumber(comp, "trailing-space", 16);
    look.leadingWithIcon = look::tokenNumber(comp, "with-leading-icon-leading-space", 12);
    look.trailingWithIcon = look::tokenNumber(comp, "with-trailing-icon-trailing-space", 12);
    look.top = look::tokenNumber(comp, "top-space", 16);
    look.bottom = look::tokenNumber(comp, "bottom-space", 16);
    look.labelTop = look::tokenNumber(kFilled, "with-label-top-space", 8);
    look.labelBottom = look::tokenNumber(kFilled, "with-label-bottom-space", 8);
    look.iconGap = look::tokenNumber(comp, "icon-input-space", 16);
    look.textGap = look::tokenNumber(comp, "input-text-prefix-trailing-space", 2);
    // The text style's height is a factor of the font size: with the fallbacks 1.5 * 16 = 24.
    const double lineHeight = type.bodyLarge.height.value_or(1.5) *
                              type.bodyLarge.fontSize.value_or(16);
    look.lineHeight = lineHeight;
    // With the fallback spacing this is 16 + 24 + 16 = 56.
    look.minHeight = look.top + lineHeight + look.bottom;
    if (m_dense) {
        look.top -= 4;
        look.bottom -= 4;
        look.labelTop -= 4;
        look.labelBottom -= 4;
        // The 4 taken off above and the 4 below, so 56 becomes 48. This has to be kept in step
        // with the two spaces.
        look.minHeight -= 8;
    }
    if (m_contentPadding) {
        // The padding replaces the spaces set before, with or without icons, so dense no longer
        // affects them.
        look.leading = look.leadingWithIcon = m_contentPadding->left;
        look.trailing = look.trailingWithIcon = m_contentPadding->right;
        look.top = look.labelTop = m_contentPadding->top;
        look.bottom = look.labelBottom = m_contentPadding->bottom;
        // Padding can lower the minimum height but not raise it: 8 above and below gives 8 + 24 +
        // 8 = 40, while 20 would give 64 and leaves 56, or 48 when dense.
        look.minHeight = std::min(look.minHeight, look.top + lineHeight + look.bottom);
    }
    const double bodyLarge = type.bodyLarge.fontSize.value_or(16);
    // The label shrinks from the large body size to the small one when it floats: 12 / 16 = 0.75
    // with the fallbacks.
    look.floatingScale = type.bodySmall.fontSize.value_or(12) / bodyLarge;

    // Texts.
    const auto styled = [&](const TextStyle& base, const std::optional<TextStyle>& own,
                            Color color) {
        // The control's own style is merged last, over the theme's style and the state's colour.
        TextStyle s = base;
        s.color = color;
        return own ? s.merge(*own) : s;
    };
    m_inputStyle = styled(type.bodyLarge, std::nullopt, token("input-text-color", onSurface));
    m_caretColor = token("caret-color", scheme.primary.value_or(0xFF6750A4));
    const Color labelColor = token("label-text-color", onSurface);
    const Color supportingColor = token("supporting-text-color", onSurface);

    // Starts empty, and a part that is not filled in below is absent from the frame after this
    // call.
    InputDecorationParts parts;
    if (m_children.label) {
        parts.label = m_children.label;
    } else if (!m_label.isEmpty()) {
        TextBox* box = text(m_labelBox);
        TextStyle style = styled(type.bodyLarge, m_labelStyle, labelColor);
        box->setText(m_label, style, paragraph(1, m_rtl, false),
                     QColor::fromRgba(labelColor));
        parts.label = box;
    }
    const bool floating = state.hasText || state.focused;
    // The hint needs an empty field and a label that is out of its way. With a label, an unfocused
    // empty field shows the label alone; focusing floats the label and brings the hint. Without a
    // label the hint shows at once.
    if (!m_hint.isEmpty() && !state.hasText && (!parts.label || floating)) {
        TextBox* box = text(m_hintBox);
        const Color hintColor = token("input-text-placeholder-color", onSurface);
        box->setText(m_hint, styled(type.bodyLarge, m_hintStyle, hintColor),
                     paragraph(m_hintMaxLines.value_or(1), m_rtl), QColor::fromRgba(hintColor));
        parts.hint = box;
    }
    // There is one place below the field, filled by the first of error child, error text, helper
    // child and helper text. Error and helper texts can share a box because they never show
    // together.
    if (m_children.error) {
        parts.supporting = m_children.error;
    } else if (!m_error.isEmpty()) {
        TextBox* box = text(m_supportingBox);
        box->setText(m_error, styled(type.bodySmall, m_errorStyle, supportingColor),
                     paragraph(m_errorMaxLines, m_rtl), QColor::fromRgba(supportingColor));
        parts.supporting = box;
    } else if (m_children.helper) {
        parts.supporting = m_children.helper;
    } else if (!m_helper.isEmpty()) {
        TextBox* box = text(m_supportingBox);
        box->setText(m_helper, styled(type.bodySmall, m_helperStyle, supportingColor),
                     paragraph(m_helperMaxLines, m_rtl), QColor::fromRgba(supportingColor));
        parts.supporting = box;
    }
    // A pattern wins over the plain count; without one, a limit is needed. Three characters of at
    // most 20 give "3/20", and neither pattern nor limit gives no counter.
    std::string counter;
    if (!m_counterPattern.empty())
        counter = counterText(m_counterPattern, state.valueLength, state.maxLength);
    else if (state.maxLength)
        counter = std::to_string(state.valueLength) + "/" + std::to_string(*state.maxLength);
    // A counter child replaces the computed text altogether.
    if (m_children.counter) {
        parts.counter = m_children.counter;
    } else if (!counter.empty()) {
        TextBox* box = text(m_counterBox);
        box->setText(QString::fromStdString(counter),
                     styled(type.bodySmall, m_counterStyle, supportingColor),
                     paragraph(1, m_rtl, false), QColor::fromRgba(supportingColor));
        parts.counter = box;
    }
    const Color prefixColor = token("input-text-prefix-color", onSurface);
    const Color suffixColor = token("input-text-suffix-color", onSurface);
    // Prefix and suffix texts show while the label floats (or there is none).
    if (m_children.prefix) {
        // A child shows whether or not the label floats; waiting for the label applies to the text
        // form.
        parts.prefix = m_children.prefix;
    } else if (!m_prefix.isEmpty() && (floating || !parts.label)) {
        TextBox* box = text(m_prefixBox);
        box->setText(m_prefix, styled(type.bodyLarge, m_prefixStyle, prefixColor),
                     paragraph(1, m_rtl, false), QColor::fromRgba(prefixColor));
        parts.prefix = box;
    }
    if (m_children.suffix) {
        parts.suffix = m_children.suffix;
    } else if (!m_suffix.isEmpty() && (floating || !parts.label)) {
        TextBox* box = text(m_suffixBox);
        box->setText(m_suffix, styled(type.bodyLarge, m_suffixStyle, suffixColor),
                     paragraph(1, m_rtl, false), QColor::fromRgba(suffixColor));
        parts.suffix = box;
    }
    // A child box is returned as it is, without the size and colour set here, so it keeps its own.
    // Null means the part is absent.
    const auto iconPart = [&](layout::RenderBox* child, const std::optional<IconData>& data,
                              QPointer<IconBox>& slot, const std::string& colorToken,
                              const char* sizeToken) -> layout::RenderBox* {
        if (child)
            return child;
        if (!data)
            return nullptr;
        IconBox* box = icon(slot);
        box->setIcon(data);
        box->setIconSize(look::tokenNumber(comp, sizeToken, 24));
        box->setColor(QColor::fromRgba(token(colorToken, onSurface)));
        box->setRightToLeft(m_rtl);
        return box;
    };
    // The outer icon starts with the leading icon's tokens; its colour is replaced further down.
    parts.icon = iconPart(m_children.icon, m_icon, m_iconBox, "leading-icon-color",
                          "leading-icon-size");
    parts.prefixIcon = iconPart(m_children.prefixIcon, m_prefixIcon, m_prefixIconBox,
                                "leading-icon-color", "leading-icon-size");
    parts.suffixIcon = iconPart(m_children.suffixIcon, m_suffixIcon, m_suffixIconBox,
                                "trailing-icon-color", "trailing-icon-size");
    // The button for showing a password gets the trailing place only if no icon has taken it.
    if (!parts.suffixIcon)
        parts.suffixIcon = state.revealPasswordButton;
    // The outer icon is not coloured by error or focus.
    if (m_iconBox && parts.icon == m_iconBox)
        m_iconBox->setColor(QColor::fromRgba(
            state.disabled ? look::withOpacity(onSurface, 0.38)
                           : scheme.onSurfaceVariant.value_or(onSurface)));

    // The box gets its look and parts before the label's position. Just the label's move can be
    // animated; look and parts are handed over without that flag.
    m_box->setLook(look);
    m_box->setParts(parts);
    m_box->setLabelFloating(floating, animate);
}

} // namespace zarn
