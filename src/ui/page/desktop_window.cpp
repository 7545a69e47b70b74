#include "ui/page/desktop_window.h"

#include <QWindow>

namespace zarn {

WindowMediaData getWindowMediaData(QWindow* window)
{
    WindowMediaData data;
    if (!window)
        return data;
    const Qt::WindowStates states = window->windowStates();
    data.isMaximized = states.testFlag(Qt::WindowMaximized);
    data.isMinimized = states.testFlag(Qt::WindowMinimized);
    data.isFocused = window->isActive();
    data.isFullScreen = states.testFlag(Qt::WindowFullScreen);
    // The frame geometry is the outer rectangle the window manager places; before the window is
    // mapped it equals the client geometry.
    const QRect outer = window->frameGeometry();
    data.width = outer.width();
    data.height = outer.height();
    data.top = outer.y();
    data.left = outer.x();
    return data;
}

} // namespace zarn
