#pragma once
// An item that paints a box decoration over its own rectangle: behind a container's child
// (background) or above it (foreground). Shadows and outside borders paint beyond the item's
// bounds; the item does not clip them.
//
// Nodes, cheapest first:
// - a plain rectangle node for a plain colour without radius, border, shadow, gradient, image or
//   blend mode (most boxes);
// - with the software scene graph, a render node that paints with the scene graph's own
//   QPainter every frame that repaints the box (no texture memory; blend modes see what lies
//   beneath);
// - with the other scene graphs, an image node whose texture holds the painted decoration.

#include <memory>
#include <optional>

#include <QtGui/QPainterPath>
#include <QtQuick/QQuickItem>

#include "decode/box_decoration.h"

namespace zarn::paint {

class ImageHandle;
class ImageContent;

class DecoratedBoxItem : public QQuickItem {
    Q_OBJECT
public:
    enum class Position { background, foreground };
    enum class PaintPath { none, plainRect, painted, texture };

    explicit DecoratedBoxItem(QQuickItem* parent = nullptr,
                              Position position = Position::background);
    ~DecoratedBoxItem() override;

    void setDecoration(std::optional<BoxDecoration> decoration);
    const std::optional<BoxDecoration>& decoration() const { return m_decoration; }

    // Where the decoration goes relative to the child: a foreground item stacks above its
    // siblings (z 1) and a background item below them (z -1).
    Position decorationPosition() const { return m_position; }

    // Paint into a texture even with the software scene graph.
    void setPreferTexture(bool prefer);

    // The node kind the last update chose.
    PaintPath paintPath() const { return m_paintPath; }
    // True once the decoration image (if any) has loaded or failed.
    bool isImageSettled() const;

    // The decoration's shape in item coordinates: what a container clips its child to.
    QPainterPath shapePath() const;

    // True when `decoration` paints as a plain rectangle of colour.
    static bool isPlainRect(const BoxDecoration& decoration);

signals:
    // The decoration image finished loading (or failed).
    void imageSettled();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void releaseResources() override;

private:
    void loadImage();
    PaintPath choosePath() const;

    std::optional<BoxDecoration> m_decoration;
    Position m_position;
    bool m_preferTexture = false;
    bool m_contentDirty = true;
    PaintPath m_paintPath = PaintPath::none;
    std::shared_ptr<ImageHandle> m_imageHandle;
    std::shared_ptr<const ImageContent> m_image;
};

} // namespace zarn::paint
