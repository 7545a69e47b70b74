#pragma once
// `runPythonApp`: starts the shipped Python program in the runner and watches its exit code.
// Exit code 100 (the program ended with an exception) delivers the console log; any other code
// asks for the client to end with it.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "host/environment_map.h"

namespace zarn {

class ExitCodeChannel;

class PythonApp : public QObject {
    Q_OBJECT
public:
    explicit PythonApp(QObject* parent = nullptr);
    ~PythonApp() override;

    // Starts the program "gui_main.pyc" of `appDir` with the bootstrap script, the command-line
    // `arguments` (as received, "--debug" included) as its argument list, and `environment`
    // plus "ZARN_PYTHON_CALLBACK_SOCKET_ADDR". Returns at once. Throws std::runtime_error when
    // the exit-code socket cannot listen.
    void start(const QStringList& arguments, const QString& appDir,
               const QString& outLogFilename, EnvironmentMap& environment);

signals:
    // The program reported 100: the console log text ("" without a log file).
    void endedWithException(const QString& consoleLog);
    // The program reported any other code.
    void exited(int code);

private:
    void onExitCode(int code);

    ExitCodeChannel* m_channel = nullptr;
    QString m_outLogFilename;
    bool m_completed = false;
};

} // namespace zarn
