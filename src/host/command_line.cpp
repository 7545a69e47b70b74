/*
 * Separates the debug flag from the positional arguments, which the accessors then read by index.
 */
#include "host/command_line.h"

namespace zarn {

std::optional<QString> CommandLine::pidFile() const
{
    if (args.size() < 2)
        return std::nullopt;
    return args[1];
}

std::optional<QString> CommandLine::assetsDir() const
{
    if (args.size() < 3)
        return std::nullopt;
    return args[2];
}

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    line.args = arguments;
    const qsizetype debugAt = line.args.indexOf(QStringLiteral("--debug"));
    if (debugAt >= 0) {
        // Removal shifts later arguments down: in [url, --debug, pid] the pid moves to index 1.
        line.args.removeAt(debugAt);
        line.debug = true;
    }
    return line;
}

} // namespace zarn
