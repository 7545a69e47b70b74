// Entry of the end-to-end tests: a Qt event loop for the sockets, timers and child processes.
#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The peer's sources and the client binary of this build, unless the caller names others.
    if (qEnvironmentVariableIsEmpty("ZARN_SOURCE_DIR"))
        qputenv("ZARN_SOURCE_DIR", ZARN_DEFAULT_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("ZARN_CLIENT"))
        qputenv("ZARN_CLIENT", ZARN_DEFAULT_CLIENT);
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
