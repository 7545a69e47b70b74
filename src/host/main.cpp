#include <csignal>
#include <cstdio>

#include <unistd.h>

#include <QtCore/QStringList>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QApplication>

#include "core/debug_log.h"
#include "host/app_startup.h"
#include "host/command_line.h"
#include "host/platform_paths.h"
#include "host/startup_root.h"

#ifndef ZARN_SHOW_APP_BOOT_SCREEN
#define ZARN_SHOW_APP_BOOT_SCREEN "False"
#endif
#ifndef ZARN_SHOW_APP_STARTUP_SCREEN
#define ZARN_SHOW_APP_STARTUP_SCREEN "False"
#endif

int main(int argc, char* argv[])
{
    // The embedded Python program writes on sockets; a peer that went away must give it an
    // error, not end the whole process.
    std::signal(SIGPIPE, SIG_IGN);

    // The usage needs no display: it is answered before the window system is opened.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    if (zarn::wantsHelp(rawArguments)) {
        std::fputs(zarn::usageText(), stdout);
        return 0;
    }

    // A widgets application, for Qt's file dialogs; the page itself is Qt Quick.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(zarn::packageName());
    const QStringList arguments = app.arguments().mid(1);
    zarn::CommandLine commandLine = zarn::parseCommandLine(arguments);
    zarn::setDebugLogging(commandLine.debug);

    // The main window exists hidden; start-up decides whether and when it shows.
    QQuickWindow window;
    window.setTitle(QStringLiteral("Zarn"));
    window.setColor(Qt::white);
    window.resize(1280, 720);
    QQmlEngine engine;

    zarn::StartupRoot::Options options;
    options.showAppBootScreen = zarn::parseBuildFlag(ZARN_SHOW_APP_BOOT_SCREEN);
    options.showAppStartupScreen = zarn::parseBuildFlag(ZARN_SHOW_APP_STARTUP_SCREEN);
    options.appStartupScreenMessage = QStringLiteral("Getting things ready\u2026");
    options.arguments = arguments;
    options.exitProcess = [](int code) { QCoreApplication::exit(code); };
    zarn::StartupRoot root(&window, &engine, options);
    zarn::AppPreparation preparation(std::move(commandLine), &window);
    root.watch(&preparation);
    preparation.start();

    const int code = app.exec();
    if (root.pythonStarted()) {
        // The interpreter's thread may still be running the program: end here, without
        // tearing down what it might still touch.
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(code);
    }
    return code;
}
