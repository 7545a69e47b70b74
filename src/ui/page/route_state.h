#pragma once
// Routing between the desktop's router and the Python side: the route state the page keeps, the
// parser between route information and routes, and the router delegate that builds the navigator.

#include <functional>
#include <string>

#include <QtCore/QObject>
#include <QtCore/QUrl>

namespace zarn {

// One route, notifying its listeners when it changes to a different value.
class RouteState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::string& route() const { return m_route; }
    // Logs and notifies only when `route` differs from the current one.
    void setRoute(const std::string& route);

signals:
    void changed();

private:
    std::string m_route;
};

// What the platform's router hands over and takes back: a location as a URI.
struct RouteInformation {
    QUrl uri;
};

class RouteParser {
public:
    // The information's URI as text.
    static std::string parseRouteInformation(const RouteInformation& information);
    // Information whose URI is `route` parsed as a URI.
    static RouteInformation restoreRouteInformation(const std::string& route);
};

// The router delegate of the page: keeps the route state, notifies its own listeners whenever
// the route state does, and asks the navigator builder for the navigator.
class SimpleRouterDelegate : public QObject {
    Q_OBJECT
public:
    using NavigatorBuilder = std::function<void()>;
    // Takes ownership of `routeState`.
    SimpleRouterDelegate(RouteState* routeState, NavigatorBuilder navigatorBuilder,
                         QObject* parent = nullptr);
    ~SimpleRouterDelegate() override;

    RouteState& routeState() const { return *m_routeState; }
    // The route the platform's router shows.
    std::string currentConfiguration() const { return m_routeState->route(); }
    // Sets the route state's route; completes at once.
    void setNewRoutePath(const std::string& route);
    void build() const;

signals:
    void changed();

private:
    RouteState* m_routeState;
    NavigatorBuilder m_navigatorBuilder;
};

} // namespace zarn
