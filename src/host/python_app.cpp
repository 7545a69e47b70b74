/*
 * Launches the Python program and turns its exit code into one of two signals. start() fills the
 * script, opens the callback channel, adds its address to the caller's environment and hands
 * everything to the runner. The channel's later report reaches onExitCode, which acts on the first
 * one only.
 */
#include "host/python_app.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "core/debug_log.h"
#include "host/bootstrap_script.h"
#include "host/exit_code_channel.h"
#include "host/kestrun.h"

namespace zarn {

PythonApp::PythonApp(QObject* parent) : QObject(parent) {}

PythonApp::~PythonApp() = default;

void PythonApp::start(const QStringList& arguments, const QString& appDir,
                      const QString& outLogFilename, EnvironmentMap& environment)
{
    m_outLogFilename = outLogFilename;
    const QString script =
        fillBootstrapScript(bootstrapTemplate(), outLogFilename, QLatin1String(kAppModuleName),
                            pythonArgvLiteral(arguments));

    m_channel = new ExitCodeChannel(this);
    // The port is known only after listening, and the environment must carry it before the program
    // runs.
    m_channel->listen();
    environment.set(QStringLiteral("ZARN_PYTHON_CALLBACK_SOCKET_ADDR"), m_channel->address());
    connect(m_channel, &ExitCodeChannel::exitCodeReported, this, &PythonApp::onExitCode);

    Kestrun::runProgram(QDir(appDir).filePath(QLatin1String(kAppModuleName) + QStringLiteral(".pyc")),
                        environment, script);
}

void PythonApp::onExitCode(int code)
{
    if (m_completed)
        return;
    m_completed = true;
    debugLog("Python program exit code: ", code);
    if (code != 100) {
        emit exited(code);
        return;
    }
    QString log;
    // If the log cannot be opened, the signal still goes out with empty text.
    QFile file(m_outLogFilename);
    if (file.open(QIODevice::ReadOnly))
        log = QString::fromUtf8(file.readAll());
    emit endedWithException(log);
}

} // namespace zarn
