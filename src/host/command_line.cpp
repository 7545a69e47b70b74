/*
 * Splits the arguments into positional values and the debug flag, and answers the help request
 * separately from the raw list. Positions count only after the flag is removed, so
 * parseCommandLine must run before the accessors are used.
 */
#include "host/command_line.h"

namespace zarn {

std::optional<QString> CommandLine::pidFile() const
{
    // The PID file is the second positional value, so it cannot be given without a page address.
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
        line.args.removeAt(debugAt);
        line.debug = true;
    }
    return line;
}

bool wantsHelp(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
}

const char* usageText()
{
    return "Usage: zarn [page-address [pid-file [assets-dir]]] [--debug]\n"
           "  Without a page address the client runs the Python app shipped in the assets\n"
           "  directory beside it (embedded mode).\n"
           "  page-address  tcp://host:port, a Unix-domain socket path, or an http(s):// address\n"
           "                of a running Python app (developer mode)\n"
           "  pid-file      file that receives the client's process id\n"
           "  assets-dir    directory of the application's assets\n"
           "  --debug       write diagnostic log lines to standard error\n"
           "  --help, -h    print this text\n";
}

} // namespace zarn
