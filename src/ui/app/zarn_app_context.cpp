/*
 * Holds a page's theme mode and signals its changes to nested applications, which reach it through
 * their enclosing services.
 */
#include "ui/app/zarn_app_context.h"

#include "ui/app/zarn_app_services.h"

namespace zarn {

void ZarnAppContext::setThemeMode(std::optional<ThemeMode> mode)
{
    // Each signal rebuilds nested pages, so an equal mode, even absent over absent, stops here.
    if (mode == m_themeMode)
        return;
    m_themeMode = mode;
    emit changed();
}

const ZarnAppContext* ZarnAppContext::maybeOf(const ZarnAppServices& services)
{
    const ZarnAppServices* enclosing = services.parentAppServices();
    return enclosing ? &enclosing->appContext() : nullptr;
}

} // namespace zarn
