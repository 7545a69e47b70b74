/*
 * Holds the current route, converts it to and from a URI, and relays its changes. A route set on
 * the state or through the delegate reaches the delegate's listeners by the same signal.
 */
#include "ui/page/route_state.h"

#include "core/debug_log.h"

namespace zarn {

void RouteState::setRoute(const std::string& route)
{
    if (route == m_route)
        return;
    // Stored before the signal, so a slot that reads route() gets the new value.
    m_route = route;
    debugLog("Route changed to: ", route);
    emit changed();
}

std::string RouteParser::parseRouteInformation(const RouteInformation& information)
{
    return information.uri.toString().toStdString();
}

RouteInformation RouteParser::restoreRouteInformation(const std::string& route)
{
    return {QUrl(QString::fromStdString(route))};
}

SimpleRouterDelegate::SimpleRouterDelegate(RouteState* routeState,
                                           NavigatorBuilder navigatorBuilder, QObject* parent)
    : QObject(parent), m_routeState(routeState), m_navigatorBuilder(std::move(navigatorBuilder))
{
    m_routeState->setParent(this);
    connect(m_routeState, &RouteState::changed, this, &SimpleRouterDelegate::changed);
}

SimpleRouterDelegate::~SimpleRouterDelegate()
{
    disconnect(m_routeState, nullptr, this, nullptr);
    // Deleting the child here also removes it from this object's children, so QObject's destructor
    // does not delete it again.
    delete m_routeState;
}

void SimpleRouterDelegate::setNewRoutePath(const std::string& route) { m_routeState->setRoute(route); }

void SimpleRouterDelegate::build() const
{
    if (m_navigatorBuilder)
        m_navigatorBuilder();
}

} // namespace zarn
