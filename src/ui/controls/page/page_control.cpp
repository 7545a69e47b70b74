#include "ui/controls/page/page_control.h"

#include <algorithm>

#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickWindow>

#include "core/actions.h"
#include "core/debug_log.h"
#include "decode/locale.h"
#include "decode/named_choices.h"
#include "theme/page_theme.h"
#include "theme/theme.h"
#include "ui/host/control_host.h"
#include "ui/app/zarn_app.h"
#include "ui/app/zarn_app_context.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/text/user_fonts.h"
#include "ui/controls/page/view_control.h"
#include "ui/layout/layout_root.h"
#include "ui/layout/stack_box.h"
#include "ui/page/app_lifecycle.h"
#include "ui/page/keyboard_event.h"
#include "ui/page/loading_page.h"
#include "ui/page/navigator_box.h"
#include "ui/page/page_media.h"
#include "ui/page/route_state.h"
#include "ui/page/scaffold_box.h"
#include "ui/page/semantics_debugger.h"
#include "ui/page/window_controller.h"

namespace zarn {

namespace {

// The system's locale in the page's terms: language and country.
Locale systemLocale()
{
    const QStringList parts = QLocale::system().name().split(u'_');
    Locale locale;
    if (!parts.value(0).isEmpty() && parts.value(0) != u"C")
        locale.languageCode = parts.value(0).toStdString();
    if (parts.size() > 1 && !parts.value(1).isEmpty())
        locale.countryCode = parts.value(1).toStdString();
    return locale;
}

// The theme's transition for the page platform; platforms the theme names no transition for
// zoom.
PageTransition transitionForPlatform(const PageTransitions& transitions, PagePlatform platform)
{
    switch (platform) {
    case PagePlatform::Android:
        return transitions.android;
    case PagePlatform::IOS:
        return transitions.ios;
    case PagePlatform::Linux:
        return transitions.linux;
    case PagePlatform::MacOS:
        return transitions.macos;
    case PagePlatform::Windows:
        return transitions.windows;
    case PagePlatform::Fuchsia:
        break;
    }
    return PageTransition::zoom;
}

} // namespace

// Reports every key that goes down in the page's window (not the repeats of a held key) as
// "keyboard_event", without taking it: the focused control still receives the key.
class KeyboardHandler : public QObject {
public:
    KeyboardHandler(ZarnAppServices& services, QQuickWindow* window)
        : m_services(services), m_window(window)
    {
        if (window)
            window->installEventFilter(this);
    }
    ~KeyboardHandler() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }
    QQuickWindow* window() const { return m_window; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const std::optional<KeyboardEvent> data =
            reportedKeyPress(*static_cast<const QKeyEvent*>(event));
        if (!data)
            return false;
        m_services.backend().triggerControlEvent("page", "keyboard_event", data->toJsonText());
        return false;
    }

private:
    ZarnAppServices& m_services;
    QPointer<QQuickWindow> m_window;
};

PageControl::PageControl(ControlHost& host)
    : ControlElement(host), m_box(new layout::StackBox()), m_navigator(new NavigatorBox())
{
    m_box->setFit(layout::StackFit::Loose);
    // Set-up: the route state with its change handler, the router delegate, the lifecycle
    // listener.
    auto* routeState = new RouteState();
    QObject::connect(routeState, &RouteState::changed, routeState, [this, routeState] {
        services().store().dispatch(SetPageRouteAction{routeState->route(), session()});
    });
    m_delegate = std::make_unique<SimpleRouterDelegate>(routeState, [this] { this->host().rebuild(); });
    m_lifecycle = std::make_unique<AppLifecycleListener>([this](const std::string& step) {
        backend().triggerControlEvent("page", "app_lifecycle_state_change", step);
    });
    QObject::connect(m_box, &QQuickItem::windowChanged, m_box, [this](QQuickWindow* window) {
        if (m_lifecycle)
            m_lifecycle->followWindow(window);
    });
    m_navigator->setPopHandler([this](const std::string& key) {
        backend().triggerControlEvent("page", "view_pop", key);
        return false; // the view stays until the Python side removes it
    });
    m_navigator->setPageGoneHandler([this](const std::string&) {
        // Release the views that finished leaving.
        QTimer::singleShot(0, m_navigator, [this] { this->host().rebuild(); });
    });
    m_media = std::make_unique<StoreConnector<PageMediaViewModel>>(
        services().store(),
        [](const AppState& state) -> std::optional<PageMediaViewModel> {
            return PageMediaViewModel::fromState(state);
        },
        [this](const PageMediaViewModel&) { this->host().rebuild(); });
    m_routes = std::make_unique<StoreConnector<RoutesViewModel>>(
        services().store(),
        [](const AppState& state) -> std::optional<RoutesViewModel> {
            return RoutesViewModel::fromState(state);
        },
        [this](const RoutesViewModel&) { this->host().rebuild(); });
    QTimer::singleShot(0, m_box, [this] { startRouting(); });
}

PageControl::~PageControl()
{
    delete m_themeAnimation;
    m_window.reset();
    QObject::disconnect(m_waitForLayout);
    m_routes.reset();
    m_media.reset();
    m_keyboard.reset();
    m_lifecycle.reset();
    m_navigator->setPopHandler({});
    m_navigator->setPageGoneHandler({});
    delete m_pageMedia;
    if (m_placeholder) {
        m_placeholderBody->setChildren({});
        delete m_placeholder;
        delete m_placeholderBody;
    }
    delete m_loadingPage;
    m_box->setChildren({});
    delete m_semantics;
    delete m_navigator;
    delete m_box;
    m_delegate.reset();
}

ZarnSession* PageControl::session() const
{
    return dynamic_cast<ZarnSession*>(&services().backend());
}

void PageControl::startRouting()
{
    if (m_routingStarted)
        return;
    // The first route starts registration, which carries the page's geometry: wait for the
    // first layout pass that gives the page its size.
    auto* root = qobject_cast<layout::LayoutRoot*>(m_box->parentItem());
    // A hidden window draws no frames, so no pass would ever come: the first one runs here.
    if (root && root->passCount() == 0 && m_box->window() && !m_box->window()->isVisible() &&
        root->width() > 0 && root->height() > 0)
        root->layoutNow();
    // A nested application's area gets its size from the enclosing layout: an empty area has not
    // had it yet.
    const auto* app = root ? qobject_cast<const ZarnApp*>(root->parentItem()) : nullptr;
    const bool sized = root && ((root->width() > 0 && root->height() > 0) ||
                                (app && app->placedByLayout()));
    if (!m_box->window() || !root || root->passCount() == 0 || !sized) {
        if (!m_waitForLayout) {
            // Routing dispatches and rebuilds: never from inside the layout pass.
            if (root)
                m_waitForLayout = QObject::connect(root, &layout::LayoutRoot::laidOut, m_box, [this] {
                    QTimer::singleShot(0, m_box, [this] { startRouting(); });
                });
            else
                m_waitForLayout = QObject::connect(m_box, &QQuickItem::parentChanged, m_box,
                                                   [this] {
                                                       QObject::disconnect(m_waitForLayout);
                                                       m_waitForLayout = {};
                                                       startRouting();
                                                   });
        }
        return;
    }
    QObject::disconnect(m_waitForLayout);
    m_waitForLayout = {};
    m_routingStarted = true;
    // The page media observer reports the size at once before the route goes out.
    if (m_pageMedia)
        m_pageMedia->check();
    // The desktop's router hands over its first route.
    m_delegate->setNewRoutePath(
        RouteParser::parseRouteInformation(RouteParser::restoreRouteInformation("/")));
}

void PageControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& page = *model.control;
    debugLog("Page build: ", controlId());

    // A route set by the Python side goes into the route state, which reports it back.
    if (const std::string* route = page.findAttr("route");
        route && m_routingStarted && *route != m_delegate->routeState().route())
        m_delegate->routeState().setRoute(*route);

    m_adaptive = page.isAdaptive();
    m_themeMode = parseThemeMode(choiceText(page.findAttr("themeMode")));
    if (!m_themeMode) {
        if (const ZarnAppContext* enclosing = ZarnAppContext::maybeOf(services()))
            m_themeMode = enclosing->themeMode();
    }
    // Applications nested in this page follow its mode.
    services().appContext().setThemeMode(m_themeMode);

    // Once installed, the key handler stays until the page goes.
    if (page.attrBool("onKeyboardEvent", false) && !m_keyboard) {
        if (m_box->window()) {
            m_keyboard = std::make_unique<KeyboardHandler>(services(), m_box->window());
        } else {
            QObject::connect(m_box, &QQuickItem::windowChanged, m_box,
                             [this](QQuickWindow* window) {
                                 if (window && !m_keyboard)
                                     host().rebuild();
                             },
                             Qt::SingleShotConnection);
        }
    }

    // The theme everything below the page sees.
    const Brightness displayBrightness = services().store().state().displayBrightness;
    Brightness brightness = displayBrightness;
    if (m_themeMode == ThemeMode::light)
        brightness = Brightness::light;
    else if (m_themeMode == ThemeMode::dark)
        brightness = Brightness::dark;
    BuildContext children = childContext(model, context);
    // The application's locale: formats follow it (a nested page leaves the process default to
    // its host), and a right-to-left language turns the direction of everything below.
    m_locale = resolveLocale(parseLocaleConfiguration(page), systemLocale());
    if (!ZarnAppContext::maybeOf(services()))
        QLocale::setDefault(QLocale(QString::fromStdString(m_locale.name())));
    children.rightToLeft = children.rightToLeft || isRightToLeftLanguage(m_locale.languageCode);
    children.theme = animatedTheme(pageTheme(page, brightness));
    children.colorScheme = &children.theme->colorScheme;
    children.brightness = brightness;

    // The window follows the page's window attributes on every build.
    if (!m_window)
        m_window = std::make_unique<WindowController>(m_box, services());
    m_window->update(model.control);

    // Fonts load once per family and source, so every build may hand the whole table over.
    if (const FontTable fonts = parseFonts(page); !fonts.empty()) {
        debugLog("Page fonts build: ", controlId());
        const AppState& state = services().store().state();
        loadPageFonts(fonts, AssetLocation{state.pageUri.value_or(""), state.assetsDir});
    }

    debugLog("Page navigator build: ", controlId());
    buildNavigator(model, children);
}

ThemePtr PageControl::animatedTheme(const ThemePtr& target)
{
    // The theme of the first views shows at once (before them only the loading page shows);
    // each change after that blends over from what shows now.
    if (!m_shownTheme || !m_routesSeen) {
        m_targetTheme = m_shownTheme = target;
        return target;
    }
    if (target == m_targetTheme)
        return m_shownTheme;
    m_fromTheme = m_shownTheme;
    m_targetTheme = target;
    // Everything but the colours is the new theme's from the first frame on.
    m_shownTheme = std::make_shared<const Theme>(lerpTheme(*m_fromTheme, *m_targetTheme, 0));
    if (m_themeAnimation) {
        m_themeAnimation->stop();
        m_themeAnimation->deleteLater();
        m_themeAnimation = nullptr;
    }
    auto* animation = new QVariantAnimation(m_box);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(kThemeAnimationMs);
    QObject::connect(animation, &QVariantAnimation::valueChanged, m_box,
                     [this, animation](const QVariant& value) {
                         if (m_themeAnimation != animation)
                             return;
                         m_shownTheme = std::make_shared<const Theme>(
                             lerpTheme(*m_fromTheme, *m_targetTheme, value.toReal()));
                         host().rebuild();
                     });
    QObject::connect(animation, &QVariantAnimation::finished, m_box, [this, animation] {
        if (m_themeAnimation != animation)
            return;
        m_themeAnimation = nullptr;
        animation->deleteLater();
        m_fromTheme.reset();
        m_shownTheme = m_targetTheme;
        host().rebuild();
    });
    m_themeAnimation = animation;
    animation->start();
    return m_shownTheme;
}

void PageControl::ensurePageMedia(const std::string& topKey)
{
    // One observer in the top page; a new top page gets a new one.
    if (m_pageMedia && m_pageMediaKey == topKey)
        return;
    delete m_pageMedia;
    m_pageMedia = new PageMedia(services(), m_box);
    m_pageMediaKey = topKey;
}

void PageControl::buildNavigator(const ControlViewModel& model, const BuildContext& children)
{
    debugLog("_buildNavigator build");
    const RoutesViewModel routes = RoutesViewModel::fromState(services().store().state());
    const ZarnAppOptions& options = services().options();
    const bool startupScreen = options.showAppStartupScreen;
    const std::string& startupMessage = options.appStartupScreenMessage;
    const Control& page = *model.control;
    const bool pageDisabled = page.isDisabled();

    BuildContext pageChildren = children;
    pageChildren.parentDisabled = children.parentDisabled || pageDisabled;
    pageChildren.parentAdaptive = m_adaptive;

    std::vector<AnimatedTransitionPage> pages;
    if (routes.views.empty()) {
        pages.push_back({"", placeholderPage(routes, startupScreen, startupMessage, children), true,
                         0, false});
    } else {
        // The placeholder page goes with the first views.
        if (m_placeholder) {
            m_placeholderBody->setChildren({});
            m_placeholder->setParentItem(nullptr);
        }
        // Loading page over the views while connecting or with an error.
        const bool showLoading = (routes.isLoading || !routes.error.empty()) && startupScreen;
        if (showLoading) {
            if (!m_loadingPage)
                m_loadingPage = new LoadingPage();
            m_loadingPage->set(routes.isLoading,
                               routes.isLoading ? startupMessage : routes.error,
                               *children.theme);
        }
        LoadingPage* loading = showLoading ? m_loadingPage : nullptr;

        const std::string topKey =
            routes.views.back()->attrString("route").value_or(routes.views.back()->id);
        ensurePageMedia(topKey);
        std::vector<layout::RenderBox*> topOverlays;
        for (const ControlPtr& control : routes.offstageControls) {
            if (control->isNonVisual())
                continue;
            // A view of the page has its navigator page; its box cannot also be an overlay
            // (it would hold itself). Any other view shows the unknown-control error.
            if (control->type == "view" && showsView(control->id)) {
                debugLog("Offstage control ", control->id, " is a view of the page");
                continue;
            }
            topOverlays.push_back(childBox(control->id, pageChildren));
        }
        topOverlays.push_back(m_pageMedia);

        const bool firstWithViews = !m_routesSeen;
        const PageTransition pageTransition =
            transitionForPlatform(children.theme->pageTransitions,
                                  pagePlatformFromState(services().store().state()));
        std::string routesSeen;
        std::vector<std::pair<ViewControl*, ViewInputs>> inputs;
        std::map<std::string, std::string> viewIdByKey;
        for (size_t i = 0; i < routes.views.size(); ++i) {
            const ControlPtr& view = routes.views[i];
            const std::string key = view->attrString("route").value_or(view->id);
            routesSeen += key;
            viewIdByKey[key] = view->id;
            ControlHost& viewHost = host().mountChild(view->id, children);
            // A view that showed the unknown-control error while only the offstage listed it.
            // (A page child of another type is no view: it shows its own element or error.)
            if (view->type == "view" && !dynamic_cast<ViewControl*>(viewHost.element()))
                viewHost.rebuild();
            ViewInputs viewInputs;
            viewInputs.pageAdaptive = m_adaptive;
            viewInputs.isTop = i + 1 == routes.views.size();
            viewInputs.canPop = i > 0;
            if (viewInputs.isTop) {
                viewInputs.overlays.assign(topOverlays.begin(), topOverlays.end());
                viewInputs.loadingPage = loading;
            }
            if (auto* element = dynamic_cast<ViewControl*>(viewHost.element()))
                inputs.emplace_back(element, viewInputs);
            AnimatedTransitionPage transition;
            transition.key = key;
            transition.child = nullptr; // filled once the inputs are applied
            if (firstWithViews) {
                transition.fadeTransition = true;
                transition.durationMs = 0;
            } else {
                transition.fadeTransition = false;
                transition.durationMs = NavigatorBox::kTransitionMs;
                transition.fullscreenDialog = view->attrBool("fullscreenDialog", false);
            }
            transition.transition = pageTransition;
            pages.push_back(transition);
        }
        m_routesSeen = routesSeen;
        // Views below the top release the overlays before the top view takes them.
        for (auto& [element, viewInputs] : inputs)
            if (!viewInputs.isTop)
                element->setInputs(viewInputs);
        for (auto& [element, viewInputs] : inputs)
            if (viewInputs.isTop)
                element->setInputs(viewInputs);
        for (size_t i = 0; i < routes.views.size(); ++i)
            pages[i].child = host().childHost(routes.views[i]->id)->box();

        // Views leaving keep their elements until their page is gone; they give the overlays
        // up at once.
        std::vector<std::string> leaving = m_navigator->leavingKeys();
        const std::string oldTop = m_navigator->pages().empty() ? std::string()
                                                                : m_navigator->pages().back().key;
        if (!oldTop.empty() && !viewIdByKey.count(oldTop))
            leaving.push_back(oldTop);
        for (const std::string& key : leaving) {
            auto it = m_viewIdByKey.find(key);
            if (it != m_viewIdByKey.end() && !viewIdByKey.count(key)) {
                ControlHost& gone = host().mountChild(it->second, children);
                if (auto* element = dynamic_cast<ViewControl*>(gone.element()))
                    element->setInputs({});
                viewIdByKey[key] = it->second;
            }
        }
        m_viewIdByKey = std::move(viewIdByKey);
    }
    m_navigator->setPages(pages);

    // Non-visual controls around the navigator: mounted in order, taking no room.
    std::vector<layout::RenderBox*> layers{m_navigator};
    for (const ControlPtr& control : routes.offstageControls)
        if (control->isNonVisual())
            layers.push_back(childBox(control->id, pageChildren));
    // The semantics debugger over everything.
    const bool semantics = page.attrBool("showSemanticsDebugger", false);
    if (semantics && !m_semantics)
        m_semantics = new SemanticsDebugger();
    if (semantics)
        layers.push_back(m_semantics);
    m_box->setChildren(layers);
    if (!semantics) {
        delete m_semantics;
        m_semantics = nullptr;
    }
}

layout::RenderBox* PageControl::placeholderPage(const RoutesViewModel& routes, bool startupScreen,
                                                const std::string& startupMessage,
                                                const BuildContext& children)
{
    if (!m_placeholder) {
        m_placeholder = new ScaffoldBox();
        m_placeholderBody = new layout::StackBox();
        m_placeholderBody->setFit(layout::StackFit::Expand);
        m_placeholder->setBody(m_placeholderBody);
    }
    // An empty scaffold still paints the scaffold background of the theme, as a view does.
    const Color background = children.theme->colors.scaffoldBackground;
    m_placeholder->setBackground(QColor(colorRed(background), colorGreen(background),
                                        colorBlue(background), colorAlpha(background)));
    ensurePageMedia("");
    std::vector<layout::RenderBox*> layers{m_pageMedia};
    if (startupScreen) {
        if (!m_loadingPage)
            m_loadingPage = new LoadingPage();
        m_loadingPage->set(routes.isLoading, routes.isLoading ? startupMessage : routes.error,
                           *children.theme);
        layers.push_back(m_loadingPage);
    }
    m_placeholderBody->setChildren(layers);
    return m_placeholder;
}

layout::RenderBox* PageControl::box() const { return m_box; }

bool PageControl::showsView(const std::string& viewId) const
{
    const ControlPtr& page = host().control();
    if (page && std::find(page->childIds.begin(), page->childIds.end(), viewId) !=
                    page->childIds.end())
        return true;
    for (const auto& [key, id] : m_viewIdByKey)
        if (id == viewId)
            return true;
    return false;
}

} // namespace zarn
