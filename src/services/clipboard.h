#pragma once
// The desktop's clipboard, as text.

#include <optional>
#include <string>
#include <string_view>

namespace zarn {

struct ClipboardRead {
    std::optional<std::string> text; // absent when the clipboard holds no text
    std::optional<std::string> error;
};

// The clipboard's text; an error when there is no clipboard (no GUI application).
ClipboardRead readClipboardText();

// Puts `text` on the clipboard; the error's text when there is no clipboard.
std::optional<std::string> writeClipboardText(std::string_view text);

} // namespace zarn
