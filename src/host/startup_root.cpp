#include "host/startup_root.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "core/debug_log.h"
#include "host/app_startup.h"
#include "host/python_app.h"
#include "ui/app/zarn_app.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/text/app_fonts.h"
#include "ui/qml/qml_resources.h"

// Q_INIT_RESOURCE must not be used inside a namespace, hence this wrapper at global scope.
static void initHostResources() { Q_INIT_RESOURCE(host); }

namespace zarn {

bool parseBuildFlag(const char* text)
{
    // Case is ignored, so "True" counts, but "1" and "yes" are false.
    return QString::fromUtf8(text).toLower() == QLatin1String("true");
}

namespace {

QQuickItem* createScreenItem(QQmlEngine* engine, const QString& name, QQuickItem* parent)
{
    // The static initialiser registers the resources once, before the first qrc lookup below.
    static const bool once = (initHostResources(), true);
    Q_UNUSED(once);
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/zarn/host/%1.qml").arg(name)));
    QObject* object = component.create();
    auto* item = qobject_cast<QQuickItem*>(object);
    // Callers use the result without a null check, so a component that fails to load, or whose
    // root is not an item, is replaced by an empty item.
    if (!item) {
        debugLog("Cannot create ", name.toStdString(), ": ", component.errorString().toStdString());
        delete object;
        item = new QQuickItem;
    }
    // The visual parent makes the item appear in the window; the QObject parent gives it an owner.
    item->setParentItem(parent);
    item->setParent(parent);
    return item;
}

} // namespace

StartupRoot::StartupRoot(QQuickWindow* window, QQmlEngine* engine, Options options,
                         QObject* parent)
    : QObject(parent), m_window(window), m_engine(engine), m_options(std::move(options))
{
    connect(window, &QQuickWindow::widthChanged, this, &StartupRoot::layoutItem);
    connect(window, &QQuickWindow::heightChanged, this, &StartupRoot::layoutItem);
    m_copiedTimer = new QTimer(this);
    m_copiedTimer->setSingleShot(true);
    m_copiedTimer->setInterval(4000);
    connect(m_copiedTimer, &QTimer::timeout, this, [this] {
        // Another screen may have replaced the error during the 4 seconds, so the current one is
        // checked first.
        if (m_screen == Screen::Error && m_item)
            m_item->setProperty("copiedMessageVisible", false);
    });
    // One log line when the first frame with the application's page has been drawn (start-up
    // measurements wait for it).
    m_firstFrame = connect(window, &QQuickWindow::frameSwapped, this, [this] {
        ZarnApp* root = app();
        // Frames drawn before the page has loaded leave the connection in place; the first one
        // that passes removes it, so the line is logged once.
        if (!root || !root->services() || root->services()->store().state().isLoading)
            return;
        QObject::disconnect(m_firstFrame);
        debugLog("First page frame drawn");
    });
}

StartupRoot::~StartupRoot() { delete m_item; }

ZarnApp* StartupRoot::app() const
{
    return m_screen == Screen::App ? qobject_cast<ZarnApp*>(m_item.data()) : nullptr;
}

void StartupRoot::layoutItem()
{
    if (m_item)
        m_item->setSize(m_window->size());
}

void StartupRoot::watch(AppPreparation* preparation)
{
    showScreen(m_options.showAppBootScreen ? Screen::Boot : Screen::Blank);
    connect(preparation, &AppPreparation::completed, this,
            [this, preparation] { onPrepared(preparation); });
    connect(preparation, &AppPreparation::failed, this, [this](const QString& error) {
        showScreen(Screen::Error, QStringLiteral("Error starting app"), error);
    });
}

void StartupRoot::showScreen(Screen screen, const QString& title, const QString& text)
{
    // The old item goes first, so the window holds one screen item at a time.
    delete m_item;
    m_screen = screen;
    QQuickItem* content = m_window->contentItem();
    switch (screen) {
    case Screen::Blank:
        m_item = createScreenItem(m_engine, QStringLiteral("BlankScreen"), content);
        break;
    case Screen::Boot:
        m_item = createScreenItem(m_engine, QStringLiteral("BootScreen"), content);
        break;
    case Screen::Error: {
        debugLog("Error screen: ", title.toStdString(), "\n", text.toStdString());
        QQuickItem* item = createScreenItem(m_engine, QStringLiteral("ErrorScreen"), content);
        item->setProperty("title", title);
        item->setProperty("text", text);
        // copyErrorText reads this member, so the clipboard gets the same text as the screen.
        m_errorText = text;
        // The Copy button: the text to the clipboard and "Copied to clipboard" for 4 seconds.
        connect(item, SIGNAL(copyRequested()), this, SLOT(copyErrorText()));
        m_item = item;
        break;
    }
    case Screen::App:
        m_item = new ZarnApp(content);
        break;
    }
    // The window's size signals fire only on a change, so a new item has to be sized here.
    layoutItem();
}

void StartupRoot::copyErrorText()
{
    QGuiApplication::clipboard()->setText(m_errorText);
    if (m_item)
        m_item->setProperty("copiedMessageVisible", true);
    // Starting a running timer restarts it, so a second copy shows the message for a full 4
    // seconds again.
    m_copiedTimer->start();
}

void StartupRoot::onPrepared(AppPreparation* preparation)
{
    StartupValues& values = preparation->values();
    if (values.commandLine.developerMode()) {
        mountApp(values.pageUrl, values.assetsDir);
        return;
    }
    // Embedded: the program starts now and the application root mounts at once; the session
    // keeps trying until the program listens.
    m_python = new PythonApp(this);
    connect(m_python, &PythonApp::endedWithException, this, [this](const QString& log) {
        showScreen(Screen::Error, QStringLiteral("Error running app"), log);
    });
    connect(m_python, &PythonApp::exited, this, [this](int code) {
        if (m_options.exitProcess)
            m_options.exitProcess(code);
    });
    try {
        m_python->start(m_options.arguments, values.appDir, values.outLogFilename,
                        values.environmentVariables);
    } catch (const std::exception& error) {
        showScreen(Screen::Error, QStringLiteral("Error running app"), QString::fromUtf8(error.what()));
        return;
    }
    // The QML visuals of the controls compile in the background while the program starts (the
    // components stay with this root, so their compiled forms stay cached); the fonts and common
    // glyphs that the first text needs are readied now.
    initQmlResources();
    auto* warm = new QObject(this);
    for (const QString& name : QDir(QStringLiteral(":/zarn")).entryList({QStringLiteral("*.qml")}, QDir::Files))
        new QQmlComponent(m_engine, QUrl(QStringLiteral("qrc:/zarn/") + name),
                          QQmlComponent::Asynchronous, warm);
    QElapsedTimer warmClock;
    warmClock.start();
    warmUpText();
    debugLog("Text warmed up in ", warmClock.nsecsElapsed() / 1000, " us");
    // The application root mounts as the program starts; its session retries the connection
    // until the program listens.
    mountApp(values.pageUrl, values.assetsDir);
}

void StartupRoot::mountApp(const QString& pageUrl, const std::optional<QString>& assetsDir)
{
    // This must come before setArgs, because app() returns null unless the App screen is showing.
    showScreen(Screen::App);
    ZarnAppArgs args;
    args.pageUrl = pageUrl.toStdString();
    if (assetsDir)
        args.assetsDir = assetsDir->toStdString();
    args.showAppStartupScreen = m_options.showAppStartupScreen;
    args.appStartupScreenMessage = m_options.appStartupScreenMessage.toStdString();
    args.engine = m_engine;
    app()->setArgs(args);
}

} // namespace zarn
