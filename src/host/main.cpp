#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>

#include <cstdio>

#include "core/debug_log.h"
#include "ui/app/zarn_app.h"

namespace {

void printUsage()
{
    std::printf("Usage: zarn [page-address [pid-file [assets-dir]]] [--debug]\n"
                "  page-address  tcp://host:port, a Unix-domain socket path, or an http(s):// address\n"
                "                of a running Python app (developer mode)\n"
                "  pid-file      file that receives the client's process id\n"
                "  assets-dir    directory of the application's assets\n"
                "  --debug       write diagnostic log lines to standard error\n");
}

void writePidFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::number(QCoreApplication::applicationPid()));
    else
        zarn::debugLog("Cannot write the PID file ", path.toStdString());
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    zarn::setDebugLogging(args.removeAll(QStringLiteral("--debug")) > 0);
    if (args.isEmpty() || args.first() == QLatin1String("--help")) {
        printUsage();
        return 0;
    }

    const QString pageUrl = args.value(0);
    if (args.size() > 1 && !args[1].isEmpty())
        writePidFile(args[1]);

    QQuickWindow window;
    window.setTitle(QStringLiteral("Zarn"));
    window.setColor(Qt::white);
    window.resize(1280, 720);

    auto* root = new zarn::ZarnApp(window.contentItem());
    root->setSize(window.size());
    QObject::connect(&window, &QQuickWindow::widthChanged, root,
                     [root, &window] { root->setSize(window.size()); });
    QObject::connect(&window, &QQuickWindow::heightChanged, root,
                     [root, &window] { root->setSize(window.size()); });

    zarn::ZarnAppArgs appArgs;
    appArgs.pageUrl = pageUrl.toStdString();
    if (args.size() > 2)
        appArgs.assetsDir = args[2].toStdString();
    root->setArgs(appArgs);
    window.show();
    const int code = app.exec();
    delete root;
    return code;
}
