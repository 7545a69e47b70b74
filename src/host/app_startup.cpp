#include "host/app_startup.h"

#include <memory>
#include <stdexcept>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QThread>
#include <QtGui/QWindow>

#include "core/debug_log.h"
#include "core/reducers.h"
#include "host/asset_archive.h"
#include "host/pid_file.h"
#include "host/platform_paths.h"
#include "ui/page/desktop_window.h"

namespace zarn {

WindowStartOptions readWindowStartOptions()
{
    // Presence counts, whatever the value (the empty text included).
    return {qEnvironmentVariableIsSet("ZARN_HIDE_WINDOW_ON_START"),
            qEnvironmentVariableIsSet("ZARN_HIDE_APP_ON_START")};
}

void setupDesktop(QWindow* window)
{
    const auto shown = [](const char* name) -> std::string {
        return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name).toStdString() : "null";
    };
    const WindowStartOptions options = readWindowStartOptions();
    debugLog("hideWindowOnStart: ", shown("ZARN_HIDE_WINDOW_ON_START"));
    debugLog("hideAppOnStart: ", shown("ZARN_HIDE_APP_ON_START"));
    // Ready to show: the platform window exists, still hidden.
    window->create();
    if (!options.hideWindow && !options.hideApp) {
        window->show();
        window->requestActivate();
    } else if (options.hideApp) {
        // Off the taskbar from its first showing on, whenever the page shows it.
        DesktopWindow::of(window)->setSkipTaskBar(true);
    }
}

// `window` may be null, in which case start() skips the desktop setup. The pointer is not owned
// and is used only in start().
AppPreparation::AppPreparation(CommandLine commandLine, QWindow* window, QObject* parent)
    : QObject(parent), m_window(window)
{
    m_values.commandLine = std::move(commandLine);
}

AppPreparation::~AppPreparation() = default;

void AppPreparation::fail(const QString& error)
{
    debugLog("Error starting app: ", error.toStdString());
    emit failed(error);
}

void AppPreparation::start()
{
    if (m_window)
        setupDesktop(m_window);
    if (m_values.commandLine.developerMode()) {
        // Completes on the next turn of the event loop, as an asynchronous preparation does.
        QMetaObject::invokeMethod(this, &AppPreparation::prepareDeveloperMode, Qt::QueuedConnection);
        return;
    }

    // The platform's folders of this application are named after it, so its name is settled
    // first.
    const QString bundleDir = assetBundleDir();
    m_values.appName = appNameOrDefault(archiveAppName(bundleDir));
    QCoreApplication::setApplicationName(m_values.appName);
    if (m_window)
        m_window->setTitle(m_values.appName);
    QString supportDir;
    try {
        supportDir = applicationSupportDir();
    } catch (const std::exception& error) {
        QMetaObject::invokeMethod(this, [this, text = QString::fromUtf8(error.what())] { fail(text); },
                                  Qt::QueuedConnection);
        return;
    }
    const QString targetDir = QDir(supportDir).filePath(QStringLiteral("zarn/app"));
    auto result = std::make_shared<std::pair<QString, QString>>(); // directory, error
    QThread* worker = QThread::create([result, bundleDir, targetDir] {
        try {
            result->first = extractAssetZip(bundleDir, targetDir);
        } catch (const std::exception& error) {
            result->second = QString::fromUtf8(error.what());
        }
    });
    connect(worker, &QThread::finished, this, [this, worker, result] {
        worker->deleteLater();
        if (!result->second.isEmpty())
            fail(result->second);
        else
            afterUnpacking(result->first);
    });
    worker->start();
}

// Nothing is unpacked in this mode, so appDir, outLogFilename and the environment map are not
// filled here. A PID file that cannot be written ends the preparation before the assets directory
// is taken over.
void AppPreparation::prepareDeveloperMode()
{
    const CommandLine& line = m_values.commandLine;
    debugLog("Zarn app is running in Developer mode");
    m_values.pageUrl = line.pageUrl();
    try {
        if (const std::optional<QString> pidFile = line.pidFile()) {
            debugLog("Args contain a path to PID file: ", pidFile->toStdString(), "}");
            writePidFile(*pidFile, QCoreApplication::applicationPid());
        }
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
        return;
    }
    if (const std::optional<QString> assetsDir = line.assetsDir()) {
        m_values.assetsDir = assetsDir;
        debugLog("Args contain a path assets directory: ", assetsDir->toStdString(), "}");
    }
    emit completed();
}

void AppPreparation::afterUnpacking(const QString& appDir)
{
    try {
        m_values.appDir = appDir;
        if (!QDir::setCurrent(appDir))
            throw std::runtime_error("Cannot change to the application directory " +
                                     appDir.toStdString());
        m_values.assetsDir = QDir(appDir).filePath(QStringLiteral("assets"));

        const QString tempDir = cacheDir();
        const QString documents = documentsDir();
        const QString dataDir = QDir(documents).filePath(QStringLiteral("zarn/") + m_values.appName);
        if (!QDir().mkpath(dataDir))
            throw std::runtime_error("Cannot create the data directory " + dataDir.toStdString());
        // The console log lands in the cache directory, which must exist for Python to open it.
        if (!QDir().mkpath(tempDir))
            throw std::runtime_error("Cannot create the cache directory " + tempDir.toStdString());
        m_values.outLogFilename = QDir(tempDir).filePath(QStringLiteral("console.log"));

        EnvironmentMap& environment = m_values.environmentVariables;
        environment.set(QStringLiteral("ZARN_APP_STORAGE_DATA"), dataDir);
        environment.set(QStringLiteral("ZARN_APP_STORAGE_TEMP"), tempDir);
        environment.set(QStringLiteral("ZARN_APP_CONSOLE"), m_values.outLogFilename);
        environment.set(QStringLiteral("ZARN_PLATFORM"),
                        QString::fromUtf8(platformName().data(), qsizetype(platformName().size())));

        const quint16 port = getUnusedPort();
        m_values.pageUrl = QStringLiteral("tcp://localhost:") + QString::number(port);
        environment.set(QStringLiteral("ZARN_SERVER_PORT"), QString::number(port));
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
        return;
    }
    emit completed();
}

} // namespace zarn
