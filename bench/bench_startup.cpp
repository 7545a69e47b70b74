// Start-up wall time of the embedded example app (build/bin/assets/app) to its first drawn page
// frame, cold (archive unpacked into a fresh directory) and warm (hash unchanged, nothing
// unpacked), against two floors measured in the same run: /usr/bin/python3 starting the same
// program until it listens, and a bare QGuiApplication showing an empty QQuickWindow until its
// first frame is drawn. Every figure is a fresh process, timed from spawn to the line it prints.
//
// Runs the client under the offscreen platform with the software scene graph (as the tests do).
// The client is the zarn binary beside this one and the sources are those the build tree was
// configured from (ZARN_CLIENT / ZARN_SOURCE_DIR override them); build the target zarn first.
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

QString client()
{
    return qEnvironmentVariable("ZARN_CLIENT", QCoreApplication::applicationDirPath() + "/zarn");
}

QString sourceDir()
{
    if (qEnvironmentVariableIsSet("ZARN_SOURCE_DIR"))
        return qEnvironmentVariable("ZARN_SOURCE_DIR");
    QFile cache(QCoreApplication::applicationDirPath() + "/../CMakeCache.txt");
    if (cache.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : cache.readAll().split('\n'))
            if (line.startsWith("CMAKE_HOME_DIRECTORY:INTERNAL="))
                return QString::fromUtf8(line.mid(line.indexOf('=') + 1));
    }
    return QDir::currentPath();
}

QProcessEnvironment environmentIn(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_QUICK_BACKEND", "software");
    environment.insert("HOME", home);
    environment.insert("XDG_DATA_HOME", home + "/data");
    environment.insert("XDG_CACHE_HOME", home + "/cache");
    environment.insert("XDG_CONFIG_HOME", home + "/config");
    return environment;
}

// Starts `program` and returns the milliseconds until its output holds `marker` (-1: never).
double timeToMarker(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment, const QByteArray& marker)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    double ms = -1;
    while (clock.elapsed() < 60000) {
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
            break;
        output += process.readAll();
        if (output.contains(marker)) {
            ms = clock.nsecsElapsed() / 1e6;
            break;
        }
    }
    process.kill();
    process.waitForFinished(5000);
    if (ms < 0)
        std::fprintf(stderr, "no \"%s\" from %s:\n%s\n", marker.constData(),
                     qPrintable(program), output.constData());
    return ms;
}

void report(benchmark::State& state, double ms)
{
    if (ms < 0) {
        state.SkipWithError("the process did not reach its marker");
        return;
    }
    state.SetIterationTime(ms / 1000.0);
}

void BM_EmbeddedColdStart(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir home; // nothing unpacked yet
        report(state, timeToMarker(client(), {"--debug"}, environmentIn(home.path()),
                                   "First page frame drawn"));
    }
}

void BM_EmbeddedWarmStart(benchmark::State& state)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = environmentIn(home.path());
    // The first start unpacks; the measured ones find the same hash.
    timeToMarker(client(), {"--debug"}, environment, "First page frame drawn");
    for (auto _ : state)
        report(state, timeToMarker(client(), {"--debug"}, environment, "First page frame drawn"));
}

void BM_PythonFloor(benchmark::State& state)
{
    QTemporaryDir home;
    QProcessEnvironment environment = environmentIn(home.path());
    environment.insert("PYTHONPATH", sourceDir() + "/peer");
    for (auto _ : state)
        report(state, timeToMarker("/usr/bin/python3",
                                   {sourceDir() + "/examples/counter/main.py"}, environment,
                                   "zarn: waiting for the client"));
}

void BM_QtEmptyWindowFloor(benchmark::State& state)
{
    QTemporaryDir home;
    for (auto _ : state)
        report(state, timeToMarker(QCoreApplication::applicationFilePath(), {"--empty-window"},
                                   environmentIn(home.path()), "first frame"));
}

BENCHMARK(BM_EmbeddedColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EmbeddedWarmStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PythonFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QtEmptyWindowFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The Qt floor itself: a bare application with an empty window, to its first drawn frame.
int emptyWindow(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(1280, 720);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [] {
        std::printf("first frame\n");
        std::fflush(stdout);
    }, Qt::SingleShotConnection);
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--empty-window") == 0)
        return emptyWindow(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
