// Entry of the UI tests: a QGuiApplication on the offscreen platform with the software scene graph.
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("ZARN_SCREENSHOT_DIR"))
        qputenv("ZARN_SCREENSHOT_DIR", ZARN_DEFAULT_SCREENSHOT_DIR);
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
