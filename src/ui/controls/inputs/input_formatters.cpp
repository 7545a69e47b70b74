/*
 * Decides what text an edit leaves in a field. compileInputFilter turns a pattern and its flags
 * into the expression an InputFormat holds; apply then tests the raw text against it, capitalises
 * what passes and cuts the result to the length limit. Nothing is kept between calls except the
 * set of patterns already logged as not compiling.
 */
#include "ui/controls/inputs/input_formatters.h"

#include <set>
#include <string>

#include "core/debug_log.h"

namespace zarn {

std::optional<QRegularExpression> compileInputFilter(const InputFilter& filter,
                                                     const std::string& owner)
{
    QRegularExpression::PatternOptions options;
    if (filter.multiline)
        options |= QRegularExpression::MultilineOption;
    if (filter.unicode)
        options |= QRegularExpression::UseUnicodePropertiesOption;
    if (!filter.caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (filter.dotAll)
        options |= QRegularExpression::DotMatchesEverythingOption;
    QRegularExpression expression(QString::fromStdString(filter.pattern), options);
    if (expression.isValid())
        return expression;
    static std::set<std::string> logged;
    if (logged.insert(filter.pattern).second)
        debugLog("TextField ", owner, ": input filter \"", filter.pattern,
                 "\" does not compile (", expression.errorString().toStdString(),
                 "); the field takes any text");
    return std::nullopt;
}

namespace {

// `part` with its first character that is not a space upper-cased.
QString upperFirst(QString part)
{
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part[i] == u' ')
            continue;
        // A surrogate pair is one character.
        const qsizetype n = part[i].isHighSurrogate() && i + 1 < part.size() ? 2 : 1;
        part.replace(i, n, part.mid(i, n).toUpper());
        break;
    }
    return part;
}

} // namespace

QString capitalize(const QString& text, TextCapitalization mode)
{
    switch (mode) {
    case TextCapitalization::none:
        return text;
    case TextCapitalization::characters:
        return text.toUpper();
    case TextCapitalization::sentences: {
        // Every full stop starts a new part, with or without a space after it: "one. two" becomes
        // "One. Two" and "a.b" becomes "A.B".
        QStringList parts = text.split(u'.');
        for (QString& part : parts)
            part = upperFirst(part);
        return parts.join(u'.');
    }
    case TextCapitalization::words: {
        QString collapsed;
        collapsed.reserve(text.size());
        for (QChar c : text)
            if (c != u' ' || !collapsed.endsWith(u' '))
                collapsed.append(c);
        QStringList parts = collapsed.split(u' ');
        for (QString& part : parts)
            part = upperFirst(part);
        return parts.join(u' ');
    }
    }
    return text;
}

bool InputFormat::accepts(const QString& text) const
{
    // The match may lie anywhere: "[0-9]" lets "a1" through, so a pattern meant for the whole text
    // needs its own anchors. Empty text is tested too, and "[0-9]+" refuses it.
    return !filter || filter->match(text).hasMatch();
}

std::optional<QString> InputFormat::apply(const QString& text) const
{
    if (!accepts(text))
        return std::nullopt;
    QString out = capitalize(text, capitalization);
    // The limit comes after capitalising because upper-casing can lengthen the text: with
    // characters and a limit of 5, "straße" becomes "STRASSE" and is cut to "STRAS".
    if (maxLength && out.size() > *maxLength)
        out.truncate(*maxLength);
    return out;
}

bool InputFormat::operator==(const InputFormat& other) const
{
    const auto same = [](const std::optional<QRegularExpression>& a,
                         const std::optional<QRegularExpression>& b) {
        // Once both sides agree on having a value, an empty a means both are empty, so neither is
        // dereferenced.
        return a.has_value() == b.has_value() && (!a || *a == *b);
    };
    return same(filter, other.filter) && capitalization == other.capitalization &&
           maxLength == other.maxLength;
}

} // namespace zarn
