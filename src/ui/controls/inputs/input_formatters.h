#pragma once
// What a text field does to every edit before it takes it: the input filter (a regular
// expression the new text must contain a match of, or the edit is refused), then the
// capitalisation formatter, then the maximum length. Typed, pasted and dropped text all pass
// through here; text the program sets does not.

#include <optional>

#include <QtCore/QRegularExpression>
#include <QtCore/QString>

#include "decode/input_decoration.h"
#include "decode/text_style.h"

namespace zarn {

// The filter's expression compiled as Qt's (ECMAScript-compatible) syntax with its flags; absent
// when it does not compile, which `owner` logs once per pattern.
std::optional<QRegularExpression> compileInputFilter(const InputFilter& filter,
                                                     const std::string& owner);

// `text` capitalised as `mode` asks: words (runs of spaces become one, each word's first letter
// upper-cased), sentences (the first letter after each "." upper-cased), characters (all upper
// case), none (unchanged).
QString capitalize(const QString& text, TextCapitalization mode);

struct InputFormat {
    std::optional<QRegularExpression> filter;
    TextCapitalization capitalization = TextCapitalization::none;
    // In characters (UTF-16 code units, as the field counts them); absent: no limit.
    std::optional<int> maxLength;

    // Whether the filter lets `text` through (no filter: always).
    bool accepts(const QString& text) const;
    // The text an edit that produced `text` leaves: absent when the edit is refused.
    std::optional<QString> apply(const QString& text) const;
    bool operator==(const InputFormat& other) const;
};

} // namespace zarn
