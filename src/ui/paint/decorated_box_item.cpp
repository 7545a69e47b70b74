/*
 * Turns a box decoration into at most one scene graph node. The setters, the image loader and the
 * geometry and scene hooks record new state, mark the content dirty and call update(). The next
 * updatePaintNode() then asks choosePath() for the cheapest way to draw and reuses or replaces the
 * old node. m_paintPath records which kind of node exists and has to stay in step with it, because
 * the node is cast by that value. Both painting routes go through BoxPainter and cover the box
 * plus its overflow.
 */
#include "ui/paint/decorated_box_item.h"

#include <algorithm>
#include <cmath>

#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGRectangleNode>
#include <QtQuick/QSGRenderNode>
#include <QtQuick/QSGRendererInterface>

#include "ui/paint/box_painter.h"
#include "ui/paint/decoration_geometry.h"
#include "ui/paint/image_loader.h"
#include "ui/paint/scene_graph.h"

namespace zarn::paint {

namespace {

// Texture side limit (pixels) for the texture path.
constexpr int kMaxTextureSide = 8192;

// The render node's bounds and the texture's area both come from here, so shadows and outside
// borders fit in either.
QRectF paintedRect(const QRectF& box, const BoxDecoration& decoration)
{
    return box.marginsAdded(decorationOverflow(decoration));
}

// Paints the decoration with the software scene graph's painter.
class DecorationRenderNode : public QSGRenderNode {
public:
    // The window is not owned. When the item changes window, itemChange() resets the path so that
    // a new node is built with the new one.
    explicit DecorationRenderNode(QQuickWindow* window) : m_window(window) {}

    // The BoxPainter lives as long as the node, so blurred shadows can be reused between frames.
    // The dirty mark tells the renderer to draw the node again.
    void update(const QRectF& box, const BoxDecoration& decoration,
                std::shared_ptr<const ImageContent> image)
    {
        m_box = box;
        m_bounds = paintedRect(box, decoration);
        m_painter.setDecoration(decoration);
        m_painter.setImage(std::move(image));
        markDirty(QSGNode::DirtyMaterial);
    }

    void render(const RenderState* state) override
    {
        QPainter* p = scenePainter(m_window);
        if (!p)
            return;
        p->save();
        // The clip is set before the item's matrix is applied, because the region is in scene
        // coordinates and QPainter reads it through its current transform.
        if (const QRegion* clip = state->clipRegion(); clip && !clip->isEmpty())
            p->setClipRegion(*clip, Qt::IntersectClip);
        // The true argument combines the matrix with the painter's transform instead of replacing
        // it.
        p->setTransform(matrix()->toTransform(), true);
        p->setOpacity(inheritedOpacity());
        m_painter.paint(*p, m_box);
        p->restore();
    }

    StateFlags changedStates() const override { return {}; }
    // Bounded rendering promises that nothing is drawn outside rect(), which is why m_bounds
    // includes the overflow and is not just the box.
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return m_bounds; }

private:
    QQuickWindow* m_window;
    QRectF m_box;
    QRectF m_bounds;
    BoxPainter m_painter;
};

} // namespace

DecoratedBoxItem::DecoratedBoxItem(QQuickItem* parent, Position position)
    : QQuickItem(parent), m_position(position)
{
    setFlag(ItemHasContents);
    setZ(position == Position::foreground ? 1 : -1);
}

DecoratedBoxItem::~DecoratedBoxItem() = default;

// The colour is not looked at here; choosePath() checks it. Settings without visible effect do not
// count: a border side of zero width, a zero radius or an explicit srcOver blend still leave a
// plain rectangle.
bool DecoratedBoxItem::isPlainRect(const BoxDecoration& d)
{
    auto sideVisible = [](const BorderSide& s) {
        return s.style == BorderStyle::solid && s.width > 0.0 && colorAlpha(s.color) > 0;
    };
    const bool border = d.border && (sideVisible(d.border->top) || sideVisible(d.border->right) ||
                                     sideVisible(d.border->bottom) || sideVisible(d.border->left));
    const bool radius = d.borderRadius && !CornerRadii::fromBorderRadius(*d.borderRadius).isZero();
    const bool blend = d.blendMode && *d.blendMode != BlendMode::srcOver;
    return d.shape == BoxShape::rectangle && !radius && !border && d.shadows.empty() &&
           !d.gradient && !d.image && !blend;
}

void DecoratedBoxItem::setDecoration(std::optional<BoxDecoration> decoration)
{
    if (decoration == m_decoration)
        return;
    // Compared before the move below overwrites the old decoration. A change of colour alone then
    // keeps the loaded image.
    const bool imageChanged =
        !m_decoration || !decoration || m_decoration->image != decoration->image;
    m_decoration = std::move(decoration);
    if (imageChanged)
        loadImage();
    m_contentDirty = true;
    update();
}

void DecoratedBoxItem::setPreferTexture(bool prefer)
{
    if (prefer == m_preferTexture)
        return;
    m_preferTexture = prefer;
    m_contentDirty = true;
    update();
}

bool DecoratedBoxItem::isImageSettled() const
{
    return !m_imageHandle || !(m_imageHandle->status() == ImageHandle::Status::loading);
}

void DecoratedBoxItem::loadImage()
{
    // The handle is shared and may outlive this reset, so the connection is cut first; otherwise a
    // late finish of the old image would still reach this item.
    if (m_imageHandle)
        disconnect(m_imageHandle.get(), nullptr, this, nullptr);
    m_imageHandle.reset();
    m_image.reset();
    if (!m_decoration || !m_decoration->image)
        return;
    m_imageHandle = ImageLoader::instance().load(m_decoration->image->source);
    // An image that is ready or failed at this point emits no imageSettled(), so callers should
    // ask isImageSettled() before waiting for the signal.
    if (m_imageHandle->isReady()) {
        m_image = m_imageHandle->content();
        return;
    }
    if (m_imageHandle->isFailed())
        return;
    // Runs after a failure too: m_image then stays null, the box is repainted without it and
    // waiting callers are still told.
    connect(m_imageHandle.get(), &ImageHandle::finished, this, [this] {
        if (m_imageHandle && m_imageHandle->isReady())
            m_image = m_imageHandle->content();
        m_contentDirty = true;
        update();
        emit imageSettled();
    });
}

QPainterPath DecoratedBoxItem::shapePath() const
{
    const QRectF box(0, 0, width(), height());
    if (!m_decoration) {
        QPainterPath path;
        path.addRect(box);
        return path;
    }
    return BoxShapeGeometry::of(box, *m_decoration).path();
}

// The order matters: a plain rectangle wins even when a texture is preferred, and one with no
// colour or a fully transparent one needs no node.
DecoratedBoxItem::PaintPath DecoratedBoxItem::choosePath() const
{
    if (!m_decoration || width() <= 0 || height() <= 0)
        return PaintPath::none;
    if (isPlainRect(*m_decoration))
        return m_decoration->color && colorAlpha(*m_decoration->color) > 0 ? PaintPath::plainRect
                                                                           : PaintPath::none;
    if (!m_preferTexture && isSoftwareSceneGraph(window()))
        return PaintPath::painted;
    return PaintPath::texture;
}

QSGNode* DecoratedBoxItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    const PaintPath path = choosePath();
    // The static_casts below rely on this: an old node is kept only if it was built for the same
    // path.
    if (path != m_paintPath && oldNode) {
        delete oldNode;
        oldNode = nullptr;
    }
    m_paintPath = path;
    const QRectF box(0, 0, width(), height());

    switch (path) {
    case PaintPath::none:
        // A node can still be here when m_paintPath was reset to none and the new path is none as
        // well.
        delete oldNode;
        return nullptr;
    case PaintPath::plainRect: {
        auto* node = static_cast<QSGRectangleNode*>(oldNode);
        if (!node)
            node = window()->createRectangleNode();
        node->setRect(box);
        node->setColor(QColor::fromRgba(QRgb(*m_decoration->color)));
        return node;
    }
    case PaintPath::painted: {
        auto* node = static_cast<DecorationRenderNode*>(oldNode);
        if (!node)
            node = new DecorationRenderNode(window());
        node->update(box, *m_decoration, m_image);
        m_contentDirty = false;
        return node;
    }
    case PaintPath::texture: {
        auto* node = static_cast<QSGImageNode*>(oldNode);
        if (!node) {
            node = window()->createImageNode();
            // The node deletes its texture when a new one is set or the node goes away.
            node->setOwnsTexture(true);
            m_contentDirty = true;
        }
        const QRectF bounds = paintedRect(box, *m_decoration);
        const qreal dpr = window()->effectiveDevicePixelRatio();
        // Rounded up to whole pixels: bounds 100.5 wide at a ratio of 1.5 give 150.75, so 151
        // pixels.
        const QSize pixels(std::min(kMaxTextureSide, int(std::ceil(bounds.width() * dpr))),
                           std::min(kMaxTextureSide, int(std::ceil(bounds.height() * dpr))));
        // The size check also catches a changed pixel ratio or overflow when the dirty flag is not
        // set.
        if (m_contentDirty || !node->texture() || node->texture()->textureSize() != pixels) {
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                // This scope ends the painter before the image is handed over as a texture.
                QPainter p(&image);
                // Scaling by the real pixel count, not the ratio, keeps the whole decoration in
                // the image after rounding or the side limit: 10000 units on 8192 pixels scale by
                // 0.8192.
                p.scale(pixels.width() / bounds.width(), pixels.height() / bounds.height());
                // With overflow the top left of the bounds is negative; this moves it to pixel 0.
                p.translate(-bounds.topLeft());
                BoxPainter painter(*m_decoration);
                painter.setImage(m_image);
                painter.paint(p, box);
            }
            node->setTexture(window()->createTextureFromImage(image));
            m_contentDirty = false;
        }
        node->setRect(bounds);
        node->setSourceRect(QRectF(QPointF(0, 0), QSizeF(node->texture()->textureSize())));
        node->setFiltering(QSGTexture::Linear);
        return node;
    }
    }
    return oldNode;
}

void DecoratedBoxItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A pure move keeps the painted content, since the box is drawn in item coordinates.
    if (newGeometry.size() != oldGeometry.size()) {
        m_contentDirty = true;
        update();
    }
}

void DecoratedBoxItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) {
        m_contentDirty = true;
        // Forgetting the path makes the next update discard the old node, which belongs to the
        // previous window or scale.
        m_paintPath = PaintPath::none;
        update();
    }
}

void DecoratedBoxItem::releaseResources()
{
    m_paintPath = PaintPath::none;
}

} // namespace zarn::paint
