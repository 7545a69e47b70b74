#pragma once
// The client binary under test, started in developer mode with a page address on the offscreen
// platform; killed when the test ends.
#include <string>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

namespace zarn::e2e {

class ClientProcess {
public:
    explicit ClientProcess(const std::string& address)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(QString::fromLocal8Bit(qgetenv("ZARN_CLIENT")),
                       {QString::fromStdString(address)});
    }
    ~ClientProcess()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    bool started() { return process_.waitForStarted(10000); }
    // True while the process runs; a crash or an exit ends it.
    bool running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
};

} // namespace zarn::e2e
