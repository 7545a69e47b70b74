#pragma once
// The Python script that the embedded interpreter runs before the application module: it routes
// the program's output to the console log, reports the exit code on the callback socket and runs
// the module "gui_main" as the main module.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace zarn {

inline constexpr const char* kAppModuleName = "gui_main";

// The script with its three placeholders: "{outLogFilename}", "{module_name}" and "{argv}".
const QString& bootstrapTemplate();

// `text` as the inside of a double-quoted Python string literal: backslashes doubled, double
// quotes, line feeds and carriage returns escaped.
QString pythonStringContent(const QString& text);

// A Python list literal of `arguments` (["a","b"]); with none, a list with one empty string.
QString pythonArgvLiteral(const QStringList& arguments);

// The template with its placeholders replaced as plain text, in the order "{outLogFilename}",
// "{module_name}", "{argv}".
QString fillBootstrapScript(const QString& scriptTemplate, const QString& outLogFilename,
                            const QString& moduleName, const QString& argvLiteral);

} // namespace zarn
