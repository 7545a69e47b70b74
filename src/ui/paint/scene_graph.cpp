/*
 * Tells whether Qt Quick renders in software and fetches that renderer's painter, both by asking
 * the window's renderer interface.
 */
#include "ui/paint/scene_graph.h"

#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>

namespace zarn::paint {

bool isSoftwareSceneGraph(const QQuickWindow* window)
{
    if (window) {
        if (QSGRendererInterface* ri = window->rendererInterface())
            if (ri->graphicsApi() != QSGRendererInterface::Unknown)
                return ri->graphicsApi() == QSGRendererInterface::Software;
    }
    // Without a window, or while its API is still Unknown, the application-wide settings decide;
    // software rendering can be selected there by API or by backend name.
    return QQuickWindow::graphicsApi() == QSGRendererInterface::Software ||
           QQuickWindow::sceneGraphBackend() == QLatin1String("software");
}

QPainter* scenePainter(QQuickWindow* window)
{
    if (!window)
        return nullptr;
    QSGRendererInterface* ri = window->rendererInterface();
    if (!ri || ri->graphicsApi() != QSGRendererInterface::Software)
        return nullptr;
    return static_cast<QPainter*>(ri->getResource(window, QSGRendererInterface::PainterResource));
}

} // namespace zarn::paint
