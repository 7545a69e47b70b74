#include "ui/page/keyboard_event.h"

#include <nlohmann/json.hpp>

#include <QtCore/QString>
#include <QtCore/Qt>
#include <QtGui/QKeyEvent>

namespace zarn {

std::string KeyboardEvent::toJsonText() const
{
    // The ordered variant writes the fields in the order they are added; the plain json type would
    // sort them by name, with "alt" first.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["key"] = key;
    json["shift"] = shift;
    json["ctrl"] = ctrl;
    json["alt"] = alt;
    json["meta"] = meta;
    return json.dump();
}

bool isModifierKey(int qtKey)
{
    // Lock keys such as Caps Lock do not count as modifiers here; they have labels in the table
    // below.
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

namespace {

struct NamedKey {
    int key;
    const char* label;
};

// Backtab is the code Qt reports for Shift+Tab, hence the shared label. Space has to be listed
// because the printable range in keyLabel starts above 0x20.
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Return, "Enter"},
    {Qt::Key_Enter, "Enter"},
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Tab, "Tab"},
    {Qt::Key_Backtab, "Tab"},
    {Qt::Key_Backspace, "Backspace"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_Insert, "Insert"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_End, "End"},
    {Qt::Key_PageUp, "Page Up"},
    {Qt::Key_PageDown, "Page Down"},
    {Qt::Key_Left, "Arrow Left"},
    {Qt::Key_Right, "Arrow Right"},
    {Qt::Key_Up, "Arrow Up"},
    {Qt::Key_Down, "Arrow Down"},
    {Qt::Key_CapsLock, "Caps Lock"},
    {Qt::Key_NumLock, "Num Lock"},
    {Qt::Key_ScrollLock, "Scroll Lock"},
    {Qt::Key_Print, "Print Screen"},
    {Qt::Key_Pause, "Pause"},
    {Qt::Key_Menu, "Context Menu"},
    {Qt::Key_Space, " "},
    {Qt::Key_VolumeUp, "Audio Volume Up"},
    {Qt::Key_VolumeDown, "Audio Volume Down"},
    {Qt::Key_VolumeMute, "Audio Volume Mute"},
    {Qt::Key_MediaPlay, "Media Play"},
    {Qt::Key_MediaPause, "Media Pause"},
    {Qt::Key_MediaTogglePlayPause, "Media Play Pause"},
    {Qt::Key_MediaStop, "Media Stop"},
    {Qt::Key_MediaNext, "Media Track Next"},
    {Qt::Key_MediaPrevious, "Media Track Previous"},
};

// Keys of the numeric keypad that are not digits.
constexpr NamedKey kKeypadKeys[] = {
    {Qt::Key_Plus, "Numpad Add"},
    {Qt::Key_Minus, "Numpad Subtract"},
    {Qt::Key_Asterisk, "Numpad Multiply"},
    {Qt::Key_Slash, "Numpad Divide"},
    {Qt::Key_Period, "Numpad Decimal"},
    {Qt::Key_Comma, "Numpad Comma"},
    {Qt::Key_Equal, "Numpad Equal"},
    {Qt::Key_Enter, "Numpad Enter"},
    {Qt::Key_Return, "Numpad Enter"},
};

} // namespace

std::optional<std::string> keyLabel(int qtKey, bool keypad, const std::string& text)
{
    // Goes first because digits, operators and Enter would also match the general rules below:
    // Key_7 gives "Numpad 7" here but "7" without the keypad. Keypad keys found in neither check,
    // such as Home, fall through to their ordinary labels.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return "Numpad " + std::to_string(qtKey - Qt::Key_0);
        for (const NamedKey& named : kKeypadKeys)
            if (named.key == qtKey)
                return std::string(named.label);
    }
    for (const NamedKey& named : kNamedKeys)
        if (named.key == qtKey)
            return std::string(named.label);
    // The codes are consecutive, so Key_F12 is Key_F1 + 11 and gives "F12".
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return "F" + std::to_string(qtKey - Qt::Key_F1 + 1);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return std::string(1, static_cast<char>('A' + (qtKey - Qt::Key_A)));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return std::string(1, static_cast<char>('0' + (qtKey - Qt::Key_0)));
    // Other printable keys: the character of the key itself, upper-cased like letters. With a
    // modifier held the produced text can be a control character; the key code still names the
    // character for the Latin-1 range.
    if (qtKey > 0x20 && qtKey < 0x7f)
        return std::string(1, static_cast<char>(qtKey));
    // Only the first character is tested, but the whole text is upper-cased: "é" gives "É", and
    // "ß" becomes the two letters "SS".
    const QString produced = QString::fromStdString(text);
    if (!produced.isEmpty() && produced.at(0).isPrint())
        return produced.toUpper().toStdString();
    if (qtKey >= 0xa0 && qtKey <= 0xff)
        return QString(QChar(qtKey)).toUpper().toStdString();
    // Reached, for example, by Shift alone, which has a code outside the ranges above and produces
    // no text.
    return std::nullopt;
}

std::optional<KeyboardEvent> reportedKeyPress(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat() || isModifierKey(event.key()))
        return std::nullopt;
    const Qt::KeyboardModifiers mods = event.modifiers();
    std::optional<std::string> label =
        keyLabel(event.key(), mods.testFlag(Qt::KeypadModifier), event.text().toStdString());
    if (!label)
        return std::nullopt;
    KeyboardEvent data;
    data.key = std::move(*label);
    data.shift = mods.testFlag(Qt::ShiftModifier);
    data.ctrl = mods.testFlag(Qt::ControlModifier);
    data.alt = mods.testFlag(Qt::AltModifier);
    data.meta = mods.testFlag(Qt::MetaModifier);
    return data;
}

} // namespace zarn
