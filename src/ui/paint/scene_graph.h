#pragma once
// What the painting items need to know about the scene graph in use.

class QPainter;
class QQuickWindow;

namespace zarn::paint {

// True when Qt Quick renders (or will render) with the software scene graph.
bool isSoftwareSceneGraph(const QQuickWindow* window = nullptr);

// The QPainter of the software scene graph while it renders `window` (inside a render node's
// render()); null with other scene graphs.
QPainter* scenePainter(QQuickWindow* window);

} // namespace zarn::paint
