#pragma once
// Key presses as the page reports them to the Python side.

#include <optional>
#include <string>

class QKeyEvent;

namespace zarn {

struct KeyboardEvent {
    std::string key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool operator==(const KeyboardEvent&) const = default;

    // {"key", "shift", "ctrl", "alt", "meta"} in this order, the flags as JSON booleans.
    std::string toJsonText() const;
};

// True for the modifier keys (shift, control, alt, meta and their left and right variants),
// which are not reported on their own.
bool isModifierKey(int qtKey);

// The label of a key: the character for printable keys (letters in upper case), an English name
// ("Enter", "Arrow Left", "Numpad Add") for the others. `keypad` marks keys of the numeric
// keypad; `text` is the text the key produced, used for printable keys the table does not
// name. Absent for a key without a label.
std::optional<std::string> keyLabel(int qtKey, bool keypad, const std::string& text);

// What a key press reports: absent for the repeats of a held key, a modifier on its own and a key
// without a label.
std::optional<KeyboardEvent> reportedKeyPress(const QKeyEvent& event);

} // namespace zarn
