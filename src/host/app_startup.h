#pragma once
// Start-up: `setupDesktop` readies the main window; `AppPreparation` is `prepareApp`, which in
// developer mode writes the PID file and takes the assets directory from the command line, and
// in embedded mode unpacks the application archive (on a worker thread), fills the environment
// for the Python program and picks its port.

#include <optional>

#include <QtCore/QObject>
#include <QtCore/QString>

#include "host/command_line.h"
#include "host/environment_map.h"

class QWindow;

namespace zarn {

// The process-wide values that preparation sets and the root reads.
struct StartupValues {
    CommandLine commandLine;
    QString pageUrl;
    std::optional<QString> assetsDir;
    QString appDir;          // embedded mode
    // Embedded mode: the packed app's name (from its archive, else the package name); it names
    // the unpack, data and cache folders and is the window's title until the page gives one.
    QString appName;
    QString outLogFilename;  // embedded mode
    EnvironmentMap environmentVariables;
};

// What the process environment asks of the window at start.
struct WindowStartOptions {
    bool hideWindow = false; // "ZARN_HIDE_WINDOW_ON_START" present
    bool hideApp = false;    // "ZARN_HIDE_APP_ON_START" present
};
WindowStartOptions readWindowStartOptions();

// Creates the (hidden) window's platform resources, then shows and focuses it, or leaves it
// hidden, and for a hidden app also off the taskbar.
void setupDesktop(QWindow* window);

class AppPreparation : public QObject {
    Q_OBJECT
public:
    AppPreparation(CommandLine commandLine, QWindow* window, QObject* parent = nullptr);
    ~AppPreparation() override;

    void start();
    const StartupValues& values() const { return m_values; }
    StartupValues& values() { return m_values; }

signals:
    void completed();
    void failed(const QString& error);

private:
    void prepareDeveloperMode();
    void afterUnpacking(const QString& appDir);
    void fail(const QString& error);

    StartupValues m_values;
    QWindow* m_window;
};

} // namespace zarn
