#pragma once
// The client's command line: up to three positional arguments (page address, PID file, assets
// directory) and the flag "--debug" anywhere among them.

#include <optional>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace zarn {

struct CommandLine {
    // The arguments with the first "--debug" removed (`_args`). Non-empty: developer mode.
    QStringList args;
    bool debug = false;

    bool developerMode() const { return !args.isEmpty(); }
    // Developer mode only: the address of the Python side.
    QString pageUrl() const { return args.value(0); }
    std::optional<QString> pidFile() const;
    std::optional<QString> assetsDir() const;
};

// `arguments` without the program name. Further positional arguments are kept but not used.
CommandLine parseCommandLine(const QStringList& arguments);

// Whether `arguments` (without the program name) ask for the usage: "--help" or "-h" anywhere.
// Read from the raw arguments before any window system is touched.
bool wantsHelp(const QStringList& arguments);
// The usage text that "--help" prints.
const char* usageText();

} // namespace zarn
