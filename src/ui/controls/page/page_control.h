#pragma once
// The page: keeps the route between the desktop's router and the Python side, shows the views
// as a navigator stack (or the loading page while connecting), places the overlay and
// non-visual controls around them, sets the theme for everything below it, and reports keys and
// lifecycle changes.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QPointer>

#include "core/view_models.h"
#include "decode/locale.h"
#include "decode/theme_mode.h"
#include "ui/host/control_element.h"
#include "ui/host/zarn_store_mixin.h"

class QQuickItem;
class QVariantAnimation;

namespace zarn {

namespace layout {
class StackBox;
}

class AppLifecycleListener;
class KeyboardHandler;
class LoadingPage;
class NavigatorBox;
class PageMedia;
class ScaffoldBox;
class SemanticsDebugger;
class SimpleRouterDelegate;
class WindowController;

class PageControl : public ControlElement {
public:
    explicit PageControl(ControlHost& host);
    ~PageControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    // The page's own "themeMode", or the enclosing page's when this page is nested.
    const std::optional<ThemeMode>& themeMode() const { return m_themeMode; }
    // The locale the page runs in, resolved against its supported locales.
    const Locale& locale() const { return m_locale; }

    SimpleRouterDelegate& routerDelegate() const { return *m_delegate; }
    NavigatorBox* navigator() const { return m_navigator; }
    PageMedia* pageMedia() const { return m_pageMedia; }
    LoadingPage* loadingPage() const { return m_loadingPage; }
    // Shown over the page while "showSemanticsDebugger" is set, null otherwise.
    SemanticsDebugger* semanticsDebugger() const { return m_semantics; }
    // Whether the key handler is installed.
    bool keyboardHandlerInstalled() const { return m_keyboard != nullptr; }
    AppLifecycleListener& lifecycle() const { return *m_lifecycle; }
    // The theme the page hands down now: the page's theme, or one on the way to it while a
    // theme change animates.
    const ThemePtr& shownTheme() const { return m_shownTheme; }
    bool themeAnimating() const { return m_themeAnimation != nullptr; }

    // A theme change blends the old theme into the new one over this time, linearly.
    static constexpr int kThemeAnimationMs = 200;
    // Whether `viewId` is one of the page's views: listed among its children, or a view page
    // the navigator still shows or is taking away.
    bool showsView(const std::string& viewId) const;

private:
    void startRouting();
    void buildNavigator(const ControlViewModel& model, const BuildContext& children);
    layout::RenderBox* placeholderPage(const RoutesViewModel& routes, bool startupScreen,
                                       const std::string& startupMessage,
                                       const BuildContext& children);
    void ensurePageMedia(const std::string& topKey);
    // The theme to build with for the page's theme `target`: the target itself, or the step of
    // the animation towards it.
    ThemePtr animatedTheme(const ThemePtr& target);
    ZarnSession* session() const;

    layout::StackBox* m_box;
    NavigatorBox* m_navigator;
    std::unique_ptr<SimpleRouterDelegate> m_delegate;
    std::unique_ptr<AppLifecycleListener> m_lifecycle;
    std::unique_ptr<KeyboardHandler> m_keyboard;
    std::optional<ThemeMode> m_themeMode;
    Locale m_locale;
    // Applies the window attributes and reports the window's events.
    std::unique_ptr<WindowController> m_window;
    std::optional<bool> m_adaptive;
    // The navigator key of every view page shown or leaving, to its view id.
    std::map<std::string, std::string> m_viewIdByKey;
    // Set after the first navigator build that had views.
    std::optional<std::string> m_routesSeen;
    ScaffoldBox* m_placeholder = nullptr;
    layout::StackBox* m_placeholderBody = nullptr;
    LoadingPage* m_loadingPage = nullptr;
    PageMedia* m_pageMedia = nullptr;
    SemanticsDebugger* m_semantics = nullptr;
    std::string m_pageMediaKey;
    StoreConnectorPtr<PageMediaViewModel> m_media;
    StoreConnectorPtr<RoutesViewModel> m_routes;
    bool m_routingStarted = false;
    QMetaObject::Connection m_waitForLayout;
    ThemePtr m_targetTheme;
    ThemePtr m_fromTheme;
    ThemePtr m_shownTheme;
    QVariantAnimation* m_themeAnimation = nullptr;
};

} // namespace zarn
