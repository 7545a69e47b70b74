#pragma once
// The root of the window during and after start-up: a blank (or boot) screen while preparation
// runs, the error screen when it failed, then the application root `ZarnApp`; in embedded mode
// it also starts the Python program once and follows its end.

#include <functional>
#include <optional>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQuick/QQuickItem>

class QQmlEngine;
class QQuickWindow;
class QTimer;

namespace zarn {

class AppPreparation;
class PythonApp;
class ZarnApp;

// A build-time switch given as text: "true" in any case is true, anything else false.
bool parseBuildFlag(const char* text);

class StartupRoot : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool showAppBootScreen = false;
        bool showAppStartupScreen = false;
        QString appStartupScreenMessage;
        // The command line as received (without the program), handed to the Python program.
        QStringList arguments;
        // Ends the client process with the Python program's exit code.
        std::function<void(int)> exitProcess;
    };
    enum class Screen { Blank, Boot, Error, App };

    StartupRoot(QQuickWindow* window, QQmlEngine* engine, Options options,
                QObject* parent = nullptr);
    ~StartupRoot() override;

    // Shows the boot or blank screen until `preparation` completes or fails.
    void watch(AppPreparation* preparation);

    Screen screen() const { return m_screen; }
    QQuickItem* screenItem() const { return m_item; }
    ZarnApp* app() const;
    bool pythonStarted() const { return m_python != nullptr; }

    // The error screen's text, as the Copy button puts it on the clipboard.
    const QString& errorText() const { return m_errorText; }

private slots:
    void copyErrorText();

private:
    void showScreen(Screen screen, const QString& title = {}, const QString& text = {});
    void onPrepared(AppPreparation* preparation);
    void mountApp(const QString& pageUrl, const std::optional<QString>& assetsDir);
    void layoutItem();

    QQuickWindow* m_window;
    QQmlEngine* m_engine;
    Options m_options;
    Screen m_screen = Screen::Blank;
    QPointer<QQuickItem> m_item;
    PythonApp* m_python = nullptr;
    QTimer* m_copiedTimer = nullptr;
    QString m_errorText;
    QMetaObject::Connection m_firstFrame;
};

} // namespace zarn
