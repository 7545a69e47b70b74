#include <QtCore/QStringList>
#include <QtGui/QGuiApplication>

#include <cstdio>

#include "core/debug_log.h"

namespace {

void printUsage()
{
    std::printf("Usage: zarn [page-address [pid-file [assets-dir]]] [--debug]\n"
                "  page-address  tcp://host:port, a Unix-domain socket path, or an http(s):// address\n"
                "  pid-file      file that receives the client's process id\n"
                "  assets-dir    directory of the application's assets\n"
                "  --debug       write diagnostic log lines to standard error\n");
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    zarn::setDebugLogging(args.removeAll(QStringLiteral("--debug")) > 0);
    printUsage();
    return 0;
}
