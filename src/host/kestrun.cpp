// Python.h first: it may set feature macros that the C library headers must see.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "host/kestrun.h"

#include <stdexcept>
#include <thread>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtNetwork/QTcpSocket>

#include "core/debug_log.h"

#ifndef ZARN_PYTHON_EXECUTABLE
#define ZARN_PYTHON_EXECUTABLE "python3"
#endif

namespace zarn {

namespace {

std::unique_ptr<KestrunPlatform>& registered()
{
    static std::unique_ptr<KestrunPlatform> platform;
    return platform;
}

// A start that failed before the bootstrap script could report anything: the reason goes to
// the console log and the exit code of an exception to the callback socket, so the client shows
// it as it shows a failed program.
void reportStartFailure(const QString& consoleLog, const QString& callbackAddress,
                        const std::string& reason)
{
    debugLog("Cannot run the Python program: ", reason);
    if (!consoleLog.isEmpty()) {
        QFile log(consoleLog);
        if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
            log.write(QByteArray::fromStdString(reason + "\n"));
    }
    const qsizetype colon = callbackAddress.lastIndexOf(u':');
    if (colon < 0)
        return;
    QTcpSocket socket;
    socket.connectToHost(callbackAddress.left(colon), callbackAddress.mid(colon + 1).toUShort());
    if (socket.waitForConnected(5000)) {
        socket.write("100");
        socket.waitForBytesWritten(5000);
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(5000);
    }
}

std::string pythonErrorText()
{
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    std::string text = "unknown error";
    if (value) {
        if (PyObject* shown = PyObject_Str(value)) {
            if (const char* utf8 = PyUnicode_AsUTF8(shown))
                text = utf8;
            Py_DECREF(shown);
        }
    }
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    PyErr_Clear();
    return text;
}

void runInterpreter(const QString& appDir, const QByteArray& script, const QString& consoleLog,
                    const QString& callbackAddress)
{
    PyConfig config;
    // Isolated: the program sees neither PYTHONPATH nor PYTHONHOME nor the user's site
    // directory of the machine it runs on, only its own directory and the system's packages.
    PyConfig_InitIsolatedConfig(&config);
    config.install_signal_handlers = 0;
    config.parse_argv = 0;
    // The interpreter of the build's Python installation: its prefix, its standard library, and
    // the sys.executable that child processes of the program start.
    PyStatus status = PyConfig_SetBytesString(&config, &config.program_name, ZARN_PYTHON_EXECUTABLE);
    if (!PyStatus_Exception(status))
        status = Py_InitializeFromConfig(&config);
    PyConfig_Clear(&config);
    if (PyStatus_Exception(status)) {
        reportStartFailure(consoleLog, callbackAddress,
                           std::string("Cannot start the Python interpreter: ") +
                               (status.err_msg ? status.err_msg : "unknown error"));
        return;
    }

    bool ready = false;
    if (PyObject* path = PySys_GetObject("path")) { // borrowed
        const QByteArray dir = appDir.toUtf8();
        if (PyObject* entry = PyUnicode_DecodeFSDefaultAndSize(dir.constData(), dir.size())) {
            ready = PyList_Insert(path, 0, entry) == 0;
            Py_DECREF(entry);
        }
    }
    if (!ready) {
        reportStartFailure(consoleLog, callbackAddress,
                           "Cannot make the application directory importable: " +
                               pythonErrorText());
    } else {
        debugLog("Running Python program in ", appDir.toStdString());
        PyRun_SimpleString(script.constData());
    }
    // The interpreter stays; threads the program started keep running.
    PyEval_SaveThread();
}

} // namespace

KestrunPlatform& KestrunPlatform::instance()
{
    std::unique_ptr<KestrunPlatform>& platform = registered();
    if (!platform)
        platform = std::make_unique<EmbeddedPython>();
    return *platform;
}

void KestrunPlatform::setInstance(std::unique_ptr<KestrunPlatform> platform)
{
    registered() = std::move(platform);
}

void EmbeddedPython::runProgram(const QString& appPath, const EnvironmentMap& environment,
                                const QString& script)
{
    if (m_started)
        throw std::runtime_error("The Python interpreter of this process is already running");
    m_started = true;
    // The interpreter shares this process: its environment is the process environment, set
    // here on the calling thread before the interpreter's thread reads it.
    for (const auto& [name, value] : environment.entries())
        qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
    std::thread(runInterpreter, QFileInfo(appPath).absolutePath(), script.toUtf8(),
                environment.value(QStringLiteral("ZARN_APP_CONSOLE")).value_or(QString()),
                environment.value(QStringLiteral("ZARN_PYTHON_CALLBACK_SOCKET_ADDR"))
                    .value_or(QString()))
        .detach();
}

} // namespace zarn
