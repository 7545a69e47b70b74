/*
 * Connects a Qt text editor, its decoration and an optional password reveal button to a control's
 * attributes and events. A build decodes the attributes, fills the decoration's slots, makes or
 * keeps the editor, applies the program's value and then calls refreshLook. Focus, hover and edits
 * end in refreshLook too, so the look is worked out in one place from the member fields. User
 * input travels the other way: the editor box calls edited, which writes the value to the backend
 * before it sends "change". edited and applyValue share m_lastValue and m_written, which tell the
 * field's own echoes from a new value. makeEditor must have run before editor properties are set
 * or applyValue is called, since both use m_editor unchecked.
 */
#include "ui/controls/inputs/text_field_control.h"

#include <algorithm>
#include <functional>
#include <limits>

#include <QtGui/QAccessible>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtQuick/QQuickItem>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/icons.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/controls/inputs/text_editor_box.h"
#include "ui/controls/text/text_format.h"
#include "ui/host/control_host.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

// How many of its own values a field remembers as possible late echoes.
constexpr std::size_t kRememberedWrites = 256;
// The width a field takes where its parent leaves the width open.
constexpr double kUnboundedWidth = 300;

// What the autofill hints tell the input method: the characters a value takes and whether it is
// private. The keyboard type, when it is not plain text, says which characters instead.
int autofillInputHints(const std::vector<std::string>& autofill, bool plainKeyboard)
{
    int hints = Qt::ImhNone;
    // Character sets are added only for the plain text keyboard. With any other type
    // inputMethodHints adds that type's own set, and a number keyboard with an "email" hint would
    // otherwise ask for both.
    const auto only = [&](int h) {
        if (plainKeyboard)
            hints |= h;
    };
    // Flags of several hints add up. On a plain keyboard "username" and "email" together give
    // ImhNoPredictiveText, ImhNoAutoUppercase and ImhEmailCharactersOnly.
    for (const std::string& hint : autofill) {
        const std::string_view h = hint;
        if (h == "email") {
            only(Qt::ImhEmailCharactersOnly);
            hints |= Qt::ImhNoAutoUppercase;
        } else if (h == "url") {
            only(Qt::ImhUrlCharactersOnly);
            hints |= Qt::ImhNoAutoUppercase;
        } else if (h.starts_with("telephoneNumber")) {
            only(Qt::ImhDialableCharactersOnly);
        } else if (h == "password" || h == "newPassword") {
            // Privacy flags bypass `only`, so a password stays sensitive whatever the keyboard
            // type is.
            hints |= Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
        } else if (h == "username" || h == "newUsername") {
            hints |= Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
        } else if (h == "oneTimeCode" || h == "creditCardNumber" ||
                   h == "creditCardSecurityCode" || h == "birthdayDay" ||
                   h == "birthdayMonth" || h == "birthdayYear" ||
                   h == "creditCardExpirationDay" || h == "creditCardExpirationMonth" ||
                   h == "creditCardExpirationYear") {
            only(Qt::ImhDigitsOnly);
        } else if (h == "birthday" || h == "creditCardExpirationDate") {
            only(Qt::ImhDate);
        }
        // Runs in addition to the chain above: "creditCardNumber" on a plain keyboard gets
        // ImhDigitsOnly there and the privacy flags here. The prefix test also covers card hints
        // that no branch above names.
        if (h.starts_with("creditCard") || h == "oneTimeCode")
            hints |= Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    }
    return hints;
}

// Flags are only ever added, from the autofill hints, the keyboard type, the control's attributes
// and the password state, so a later step cannot lift a restriction set by an earlier one.
int inputMethodHints(TextInputType type, const Control& control, bool password,
                     const std::vector<std::string>& autofill)
{
    int hints = autofillInputHints(autofill, type == TextInputType::text);
    switch (type) {
    case TextInputType::datetime: hints |= Qt::ImhDate | Qt::ImhTime; break;
    case TextInputType::emailAddress: hints |= Qt::ImhEmailCharactersOnly; break;
    case TextInputType::multiline: hints |= Qt::ImhMultiLine; break;
    case TextInputType::number: hints |= Qt::ImhFormattedNumbersOnly; break;
    case TextInputType::phone: hints |= Qt::ImhDialableCharactersOnly; break;
    case TextInputType::url: hints |= Qt::ImhUrlCharactersOnly; break;
    case TextInputType::visiblePassword:
        hints |= Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
        break;
    case TextInputType::name:
    case TextInputType::streetAddress:
    case TextInputType::text:
    case TextInputType::none:
        break;
    }
    // Either attribute set to false is enough to turn predictions off.
    if (!control.attrBool("autocorrect", true) || !control.attrBool("enableSuggestions", true))
        hints |= Qt::ImhNoPredictiveText;
    if (!control.attrBool("enableIMEPersonalizedLearning", true))
        hints |= Qt::ImhSensitiveData;
    // An absent or undecodable capitalization counts as none and suppresses automatic capitals.
    // Values other than none and characters add no flag.
    const auto caps = parseTextCapitalization(choiceText(control.findAttr("capitalization")));
    if (!caps || *caps == TextCapitalization::none)
        hints |= Qt::ImhNoAutoUppercase;
    else if (*caps == TextCapitalization::characters)
        hints |= Qt::ImhPreferUppercase;
    if (password)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    return hints;
}

// TextInput and TextEdit share these alignment values.
int horizontalAlignment(std::optional<TextAlign> align, bool rtl)
{
    // An absent alignment means start. Only start and end depend on the direction: start is
    // AlignRight when `rtl` is true, while left stays AlignLeft.
    switch (align.value_or(TextAlign::start)) {
    case TextAlign::left: return Qt::AlignLeft;
    case TextAlign::right: return Qt::AlignRight;
    case TextAlign::center: return Qt::AlignHCenter;
    case TextAlign::justify: return Qt::AlignJustify;
    case TextAlign::start: return rtl ? Qt::AlignRight : Qt::AlignLeft;
    case TextAlign::end: return rtl ? Qt::AlignLeft : Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

} // namespace

// m_decoration is constructed from m_box, and members initialise in declaration order, so m_box
// must stay declared before it in the class.
TextFieldControl::TextFieldControl(ControlHost& host)
    : ControlElement(host), m_box(new InputDecorationBox()),
      m_decoration(std::make_unique<InputDecoration>(m_box))
{
    m_box->setUnboundedWidth(kUnboundedWidth);
    // A press on the decoration acts like a press on the text: it focuses the editor and sends
    // "click". There is no editor before the first build, and editor() is a guarded pointer that
    // can become null, so both are tested.
    m_box->onPressOutsideInput = [this] {
        if (m_editor && m_editor->editor() && !m_disabled) {
            m_editor->editor()->forceActiveFocus(Qt::MouseFocusReason);
            send("click");
        }
    };
    m_box->onHoverChanged = [this](bool inside) {
        m_hovered = inside;
        refreshLook(true);
    };
}

// The callbacks capture `this`, so they are cut first; a focus, hover or button state change
// reported during teardown would otherwise run refreshLook on a half-destroyed field. m_decoration
// was given m_box and is therefore released before the box is deleted.
TextFieldControl::~TextFieldControl()
{
    if (m_editor)
        m_editor->detach();
    if (m_reveal)
        m_reveal->states().onChanged = nullptr;
    m_box->onHoverChanged = nullptr;
    m_decoration.reset();
    delete m_box;
}

layout::RenderBox* TextFieldControl::box() const
{
    return m_box;
}

void TextFieldControl::send(const char* name, std::optional<std::string> data)
{
    backend().triggerControlEvent(controlId(), name, std::move(data));
}

// An editor of the right kind is kept across builds, and with it the caret, selection and undo
// history. Changing between one line and several needs a different QML item, so the text alone is
// carried over and the caret lands at its end.
void TextFieldControl::makeEditor(bool multiline)
{
    if (m_editor && m_editor->isMultiline() == multiline)
        return;
    QString text;
    if (m_editor) {
        text = m_editor->text();
        // The box lets go of the editor before the delete, so it is not left pointing at a
        // destroyed item.
        m_box->setInput(nullptr);
        delete m_editor;
        m_editor = nullptr;
    }
    QQuickItem* visual =
        services().createVisual(multiline ? QStringLiteral("TextFieldArea")
                                          : QStringLiteral("TextFieldLine"));
    if (!visual)
        throw ControlBuildError("TextField cannot show its editor.", "");
    m_editor = new TextEditorBox(visual);
    m_editor->setText(text);
    m_editor->onEdited = [this](const QString& now) { edited(now); };
    // m_multiline is read when Enter is pressed, not when the callback is made. A single line
    // sends its text with "submit"; a multiline editor, which submits in shift-enter mode, sends
    // no data.
    m_editor->onSubmit = [this] {
        if (!m_multiline)
            send("submit", m_editor->text().toStdString());
        else
            send("submit");
    };
    m_editor->onTap = [this] { send("click"); };
    m_editor->onFocusChanged = [this](bool focused) {
        // A repeated report of the same state is dropped, so "focus" and "blur" alternate.
        // m_focused is stored before refreshLook because the look is computed from it.
        if (focused == m_focused)
            return;
        m_focused = focused;
        refreshLook(true);
        send(focused ? "focus" : "blur");
    };
    m_box->setInput(m_editor);
}

// Two texts count as the same write only when both length and hash agree, so a hash collision
// between texts of different length does not make applyValue ignore a value.
TextFieldControl::Written TextFieldControl::written(const std::string& value)
{
    return {value.size(), std::hash<std::string>{}(value)};
}

void TextFieldControl::edited(const QString& text)
{
    // The value is recorded before the backend hears of it, so a build that brings it back finds
    // it already known to applyValue. The state is written before "change" is sent, so the event
    // never precedes the value it announces.
    m_lastValue = text.toStdString();
    m_written.push_back(written(m_lastValue));
    // The 257th edit pushes out the first. An echo older than the remembered writes counts as a
    // new value from the program, unless the same text was written again since.
    if (m_written.size() > kRememberedWrites)
        m_written.pop_front();
    backend().updateControlState(controlId(), {{"value", m_lastValue}});
    if (m_onChange)
        send("change", m_lastValue);
    refreshLook(true);
}

// Suppose the user typed "a", "ab" and "abc" and the program now sends "ab". It differs from
// m_lastValue but is found in m_written, so the editor keeps "abc". A value found in neither place
// replaces the text.
void TextFieldControl::applyValue(const Control& control)
{
    const std::string value = control.attrString("value", "");
    // m_lastValue starts empty, so a first build without a "value" returns here and leaves the new
    // editor alone.
    if (value == m_lastValue)
        return;
    // A late echo of an earlier edit of this field: the newer text stays.
    if (std::find(m_written.begin(), m_written.end(), written(value)) != m_written.end())
        return;
    // Forgetting the old writes lets the program later set a text the user had typed before this
    // point. setText reports no edit, so m_lastValue has to be stored here.
    m_lastValue = value;
    m_written.clear();
    m_editor->setText(QString::fromStdString(value));
}

void TextFieldControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;

    // Decode first: a bad attribute leaves the field as it was.
    const bool shiftEnter = control.attrBool("shiftEnter", false);
    // Shift-enter mode implies a multiline editor, even when "multiline" is false.
    const bool multiline = control.attrBool("multiline", false) || shiftEnter;
    const bool fit = control.attrBool("fitParentSize", false);
    const int minLines = int(std::clamp<long long>(control.attrInt("minLines", 1), 1, 10000));
    std::optional<long long> maxLines = control.attrInt("maxLines");
    // A single-line field always has a maximum of at least 1, so an absent or zero "maxLines" both
    // become 1. For a multiline field an absent maximum is kept and means it grows with its text.
    if (!multiline)
        maxLines = std::max<long long>(1, maxLines.value_or(1));
    std::optional<long long> maxLength = control.attrInt("maxLength");
    // Zero and negative lengths mean no limit. So does a length beyond int, which would not
    // survive the cast into InputFormat.
    if (maxLength && *maxLength <= 0)
        maxLength.reset();
    if (maxLength && *maxLength > std::numeric_limits<int>::max())
        maxLength.reset();
    InputFormat format;
    if (auto filter = parseInputFilter(control))
        format.filter = compileInputFilter(*filter, controlId());
    format.capitalization =
        parseTextCapitalization(choiceText(control.findAttr("capitalization")))
            .value_or(TextCapitalization::none);
    if (maxLength)
        format.maxLength = int(*maxLength);
    // A multiline field ignores "keyboardType".
    const TextInputType keyboard =
        multiline ? TextInputType::multiline
                  : parseTextInputType(choiceText(control.findAttr("keyboardType")));
    m_strut = parseStrutStyle(control);
    const std::vector<std::string> autofill = parseAutofillHints(control);
    m_textStyle = parseTextStyle(&scheme, control, "textStyle");
    m_textSize = control.attrDouble("textSize");
    m_color = attrColor(control, "color", &scheme);
    m_focusedColor = attrColor(control, "focusedColor", &scheme);
    m_cursorColor = attrColor(control, "cursorColor", &scheme);
    m_selectionColor = attrColor(control, "selectionColor", &scheme);
    const std::optional<double> cursorRadius = parseRadius(control);
    const std::optional<TextAlign> align = parseTextAlign(choiceText(control.findAttr("textAlign")));

    InputDecorationChildren children;
    const BuildContext inner = childContext(model, context);
    // An empty slot yields null, which tells the decoration that this part is absent.
    const auto slot = [&](const char* name) -> layout::RenderBox* {
        ControlPtr child = childInSlot(model, name);
        return child ? childBox(child->id, inner) : nullptr;
    };
    children.label = slot("label");
    children.helper = slot("helper");
    children.error = slot("error");
    children.counter = slot("counter");
    children.icon = slot("icon");
    children.prefixIcon = slot("prefix_icon");
    children.suffixIcon = slot("suffix_icon");
    children.prefix = slot("prefix");
    children.suffix = slot("suffix");
    m_decoration->build(control, context, children);

    m_multiline = multiline;
    makeEditor(multiline);
    m_onChange = control.attrBool("onChange", false);
    // Password mode exists only for a single line, because it works through TextInput's echo mode.
    m_password = control.attrBool("password", false) && !multiline;
    m_canReveal = m_password && control.attrBool("canRevealPassword", false);
    // Losing the reveal button also hides the text again, so a button that comes back later starts
    // with the password concealed.
    if (!m_canReveal)
        m_revealed = false;
    m_maxLength = maxLength;
    m_disabled = context.parentDisabled || control.isDisabled();
    const bool rtl = context.rightToLeft || control.attrBool("rtl", false);

    QQuickItem* editor = m_editor->editor();
    m_editor->setFormat(format);
    m_editor->setShiftEnterMode(shiftEnter);
    // With "fitParentSize" the line limits are set aside: the minimum is 1, there is no maximum,
    // and the editor fills the height it is given.
    m_editor->setLines(fit ? 1 : minLines,
                       fit || !maxLines ? std::nullopt : std::optional<int>(int(*maxLines)), fit);
    editor->setEnabled(!m_disabled);
    editor->setProperty("readOnly", control.attrBool("readOnly", false));
    editor->setProperty("inputMethodHints", inputMethodHints(keyboard, control, m_password, autofill));
    editor->setProperty("horizontalAlignment", horizontalAlignment(align, rtl));
    if (!multiline) {
        editor->setProperty("passwordCharacter",
                            QString::fromStdString(control.attrString("obscuringCharacter", "•")));
        // The continuous alignment falls into three bands: -0.6 is top, 0.6 is bottom, and
        // everything from -0.5 to 0.5, both ends included, is centred.
        const double v = control.attrDouble("textVerticalAlign", 0);
        editor->setProperty("verticalAlignment",
                            v < -0.5 ? Qt::AlignTop : v > 0.5 ? Qt::AlignBottom : Qt::AlignVCenter);
    }
    const bool interactive = control.attrBool("enableInteractiveSelection", true);
    editor->setProperty("selectByMouse", interactive);
    m_editor->setContextMenuEnabled(interactive);
    m_editor->setMenuTheme(m_theme);
    // Governs focus by Tab, by a press on the text and by the program's request further down. A
    // disabled field is left out of the Tab order as well.
    const bool canFocus = control.attrBool("canRequestFocus", true);
    editor->setActiveFocusOnTab(canFocus && !m_disabled);
    editor->setProperty("activeFocusOnPress", canFocus);
    editor->setProperty("caretShown", control.attrBool("showCursor", true));
    editor->setProperty("caretWidth", control.attrDouble("cursorWidth", 2.0));
    editor->setProperty("caretRadius", cursorRadius.value_or(0.0));
    editor->setProperty("caretHeight", control.attrDouble("cursorHeight", -1.0));
    input::setHitMode(m_box, control.attrBool("ignorePointers", false)
                                 ? input::HitMode::ignoreSubtree
                                 : input::HitMode::automatic);

    // The button exists only while the password can be revealed. Its icon, look and label are set
    // by the refreshLook below, which must therefore follow this step.
    if (m_canReveal && !m_reveal) {
        m_reveal = new ButtonBox();
        m_reveal->states().onActivate = [this] {
            m_revealed = !m_revealed;
            refreshLook(false);
        };
        m_reveal->states().onChanged = [this] { refreshLook(false); };
    } else if (!m_canReveal && m_reveal) {
        delete m_reveal;
        m_reveal = nullptr;
    }

    applyValue(control);
    // The first build shows its look at once; later builds animate to the new one.
    refreshLook(m_built);

    const QString name = !m_decoration->labelText().isEmpty() ? m_decoration->labelText()
                                                              : m_decoration->hintText();
    look::setAccessible(editor, QAccessible::EditableText, name);

    if (focusRequested(control, !m_built, m_focusToken) && !m_disabled && canFocus)
        editor->forceActiveFocus(Qt::OtherFocusReason);
    // Set last, because refreshLook and focusRequested above read m_built to recognise the first
    // build.
    m_built = true;
}

void TextFieldControl::applyStrut(const TextStyle& textStyle)
{
    if (!m_strut) {
        m_editor->setStrut(std::nullopt, false);
        return;
    }
    // The strut's font: the text's, with what the strut sets of its own.
    TextStyle strut = textStyle;
    if (m_strut->fontSize)
        strut.fontSize = *m_strut->fontSize;
    if (m_strut->fontWeight)
        strut.fontWeight = *m_strut->fontWeight;
    if (m_strut->fontStyle)
        strut.fontStyle = *m_strut->fontStyle;
    if (m_strut->fontFamily)
        strut.fontFamily = *m_strut->fontFamily;
    // With a strut size of 20, height 1.5 and leading 0.2 the line is 1.5 * 20 + 0.2 * 20 = 34.
    // Height and leading are multiples of the font size, which falls back to 16 when neither the
    // strut nor the text sets one. Without a height the font's natural line height is the base.
    const double size = strut.fontSize.value_or(16);
    double line = m_strut->height ? *m_strut->height * size
                                  : QFontMetricsF(textFont(strut)).height();
    line += m_strut->leading.value_or(0) * size;
    m_editor->setStrut(line, m_strut->forceStrutHeight.value_or(false));
}

void TextFieldControl::refreshLook(bool animate)
{
    // A hover can arrive before the first build, when there is neither a theme nor an editor.
    if (!m_theme || !m_editor)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    InputDecorationState state;
    state.disabled = m_disabled;
    state.focused = m_focused;
    state.hovered = m_hovered;
    const QString text = m_editor->text();
    state.hasText = !text.isEmpty();
    state.valueLength = text.size();
    state.maxLength = m_maxLength;
    state.revealPasswordButton = m_reveal;
    if (m_reveal) {
        // The open eye offers to show the text; the closed one to hide it again.
        m_reveal->setIcon(parseIcon(m_revealed ? "visibility_off" : "visibility"));
        ButtonLook look;
        // The button is a circle: at the default 40 the radius is 20, and 8 of padding on both
        // sides of a 24 icon adds up to the same 40.
        look.height = look.minWidth = look::tokenNumber("icon-button", "state-layer-height", 40);
        look.radius = look.height / 2;
        look.leading = look.trailing = look.vertical = 8;
        look.gap = 0;
        look.iconSize = look::tokenNumber("outlined-text-field", "trailing-icon-size", 24);
        const Color icon = scheme.onSurfaceVariant.value_or(0xFF49454F);
        look.content = m_disabled ? look::withOpacity(icon, look::kDisabledContentOpacity) : icon;
        look.stateLayer = look::stateLayerColor(icon, m_reveal->states().visualStates());
        look.focusRing = look::focusRingColor(scheme, m_reveal->states().visualStates());
        m_reveal->setLook(look);
        m_reveal->states().setDisabled(m_disabled);
        m_reveal->setAccessibility(m_revealed ? QStringLiteral("Hide password")
                                              : QStringLiteral("Show password"));
    }
    m_decoration->refresh(state, animate);

    QQuickItem* editor = m_editor->editor();
    // Later steps win: the decoration's style, then "textStyle", then "textSize", then the colour.
    // "focusedColor" beats "color" only while focused, and a disabled field replaces any colour
    // with the dimmed one.
    TextStyle style = m_decoration->inputStyle();
    if (m_textStyle)
        style = style.merge(*m_textStyle);
    if (m_textSize)
        style.fontSize = *m_textSize;
    if (m_focused && m_focusedColor)
        style.color = *m_focusedColor;
    else if (m_color)
        style.color = *m_color;
    if (m_disabled)
        style.color = look::withOpacity(
            scheme.onSurface.value_or(0xFF1D1B20),
            look::tokenNumber(m_decoration->component(), "disabled-input-text-opacity", 0.38));
    m_editor->setTextLook(style, m_cursorColor.value_or(m_decoration->caretColor()),
                          m_selectionColor);
    // The strut takes its font from the finished style, so this has to come after all the
    // overrides above.
    applyStrut(style);
    if (!m_multiline) {
        // TextInput.EchoMode: Normal 0, Password 2.
        editor->setProperty("echoMode", m_password && !m_revealed ? 2 : 0);
    }
}

} // namespace zarn
