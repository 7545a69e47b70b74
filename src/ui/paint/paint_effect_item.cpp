/*
 * Applies shaped clips, backdrop blur and a colour filter to a child item's content by working on
 * the pixels of a software-rendered scene. The item places one helper below its content and one
 * above. In a frame the lower pass blurs the backdrop and copies pixels the content may cover; the
 * upper pass combines those copies with what the content has drawn. Both share one
 * PaintEffectState, so the lower pass has to render first. Setters store their values and call
 * refresh, which chooses between this path and the plain item clip and hands the helpers their
 * settings.
 */
#include "ui/paint/paint_effect_item.h"

#include <cmath>
#include <vector>

#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRenderNode>

#include "ui/paint/blend_modes.h"
#include "ui/paint/gaussian_blur.h"
#include "ui/paint/scene_graph.h"

namespace zarn::paint {

namespace {

// Content opacity while pixel effects are on: keeps the renderer from treating the content as
// opaque (and skipping the backdrop beneath it), without a visible change.
constexpr qreal kNoCullOpacity = 0.999;

// The settings a pass node works from. refresh leaves the bounds unset;
// EffectPassItem::updatePaintNode fills them in from the item's size.
struct EffectConfig {
    QRectF bounds;
    std::optional<BoxShapeGeometry> clipShape; // non-rectangular clips only
    bool clipAntiAlias = true;
    std::optional<Blur> blur;
    std::optional<BoxShapeGeometry> blurArea;
    std::optional<ColorFilter> filter;
};

// The fixed format lets callers treat scan lines as QRgb and blend premultiplied values. A pixel
// ratio of 1 makes one image pixel cover one device pixel; a ratio of 2 would draw the copy at
// half its size.
QImage copyDevice(const QImage& device, const QRect& rect)
{
    QImage copy = device.copy(rect).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    copy.setDevicePixelRatio(1.0);
    return copy;
}

// An image of `size` whose alpha is the coverage of `path` (under `transform`).
QImage coverageMask(const QSize& size, const QPainterPath& path, const QTransform& transform,
                    bool antiAlias)
{
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, antiAlias);
    p.setTransform(transform);
    p.fillPath(path, Qt::black);
    return mask;
}

} // namespace

// What the node below the content leaves for the node above it, within one frame.
struct PaintEffectState {
    struct Snapshot {
        QRect rect;
        QImage pixels;
    };
    // The unblurred backdrop under the blur area, kept between frames so that a partial repaint
    // blurs fresh pixels only.
    QImage backdrop;
    QRect backdropRect;
    std::vector<Snapshot> snapshots;
    // The lower pass raises serial once it has rebuilt the snapshots, and the upper pass copies it
    // to consumed, so a set of snapshots is used once. Both start at 0, which leaves an upper pass
    // idle until a lower one has run.
    quint64 serial = 0;
    quint64 consumed = 0;
};

namespace {

// m_above selects which half of the work a node does. The state is held by shared_ptr, so it lasts
// whichever of the items and nodes goes away first.
class EffectPassNode : public QSGRenderNode {
public:
    EffectPassNode(QQuickWindow* window, bool above, std::shared_ptr<PaintEffectState> state)
        : m_window(window), m_above(above), m_state(std::move(state))
    {
    }

    void setConfig(const EffectConfig& config)
    {
        m_config = config;
        markDirty(QSGNode::DirtyMaterial);
    }

    void render(const RenderState* renderState) override
    {
        // The passes read back what has been painted so far, which needs a QImage as the paint
        // device; with another device nothing is drawn.
        QPainter* p = scenePainter(m_window);
        if (!p || !p->device() || p->device()->devType() != QInternal::Image)
            return;
        QImage& device = *static_cast<QImage*>(p->device());
        p->save();
        p->resetTransform();
        // With the world transform reset, base holds what the painter adds by itself, such as the
        // device pixel ratio. Appending it to the node's matrix maps item coordinates to device
        // pixels, and its inverse, set further down, cancels it for drawing.
        const QTransform base = p->deviceTransform();
        const QTransform toDevice = matrix()->toTransform() * base;
        QRegion dirty = renderState->clipRegion() ? base.map(*renderState->clipRegion())
                                                  : QRegion(device.rect());
        dirty &= device.rect();
        // From here on, draw in device pixels.
        p->setWorldTransform(base.inverted());
        p->setOpacity(1.0);
        p->setClipRegion(dirty);
        if (!dirty.isEmpty()) {
            if (m_above)
                renderAbove(*p, device, toDevice);
            else
                renderBelow(*p, device, toDevice, dirty);
        }
        p->restore();
    }

    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return m_config.bounds; }

private:
    void renderBelow(QPainter& p, const QImage& device, const QTransform& toDevice,
                     const QRegion& dirty)
    {
        PaintEffectState& state = *m_state;
        const QRect dirtyBounds = dirty.boundingRect();
        // Blurring comes first so that the snapshots contain the blurred backdrop. Otherwise the
        // upper pass would put unblurred pixels back around a shaped clip, and the filter would
        // take blurred pixels for content.
        if (m_config.blur)
            blurBackdrop(p, device, toDevice, dirty);

        state.snapshots.clear();
        // Returning without raising serial leaves the upper pass idle when a blur is the only
        // effect.
        if (!m_config.clipShape && !m_config.filter)
            return;
        std::vector<QRectF> areas;
        const bool axisAligned = toDevice.type() <= QTransform::TxScale;
        // A filter works on the full bounds, whatever the clip. Without a filter a clip shape is
        // certain to exist here, and a circle or a rotated shape is copied over its full
        // rectangle.
        if (m_config.filter || !axisAligned || m_config.clipShape->circle) {
            areas.push_back(m_config.clipShape ? m_config.clipShape->rect : m_config.bounds);
            if (m_config.filter)
                areas.back() = m_config.bounds;
        } else {
            // Only the corners lie outside a rounded rectangle.
            const QRectF r = m_config.clipShape->rect;
            const CornerRadii radii = m_config.clipShape->radii.fittedTo(r);
            areas.push_back(QRectF(r.topLeft(), radii.topLeft));
            areas.push_back(
                QRectF(QPointF(r.right() - radii.topRight.width(), r.top()), radii.topRight));
            areas.push_back(QRectF(QPointF(r.left(), r.bottom() - radii.bottomLeft.height()),
                                   radii.bottomLeft));
            areas.push_back(QRectF(QPointF(r.right() - radii.bottomRight.width(),
                                           r.bottom() - radii.bottomRight.height()),
                                   radii.bottomRight));
        }
        for (const QRectF& area : areas) {
            if (area.isEmpty())
                continue;
            // Rounded outwards and grown by a pixel to take in partly covered edge pixels: x from
            // 10.2 to 18.7 becomes 9 to 20. The dirty bounds then limit how much is copied.
            const QRect pixels =
                toDevice.mapRect(area).toAlignedRect().adjusted(-1, -1, 1, 1) & dirtyBounds;
            if (!pixels.isEmpty())
                state.snapshots.push_back({pixels, copyDevice(device, pixels)});
        }
        ++state.serial;
    }

    void blurBackdrop(QPainter& p, const QImage& device, const QTransform& toDevice,
                      const QRegion& dirty)
    {
        PaintEffectState& state = *m_state;
        BoxShapeGeometry area;
        if (m_config.blurArea)
            area = *m_config.blurArea;
        else
            area.rect = m_config.bounds;
        const QRect inside = toDevice.mapRect(area.rect).toAlignedRect() & device.rect();
        if (inside.isEmpty())
            return;
        // Lengths of the mapped unit vectors, so that sigma follows the scale under rotation too:
        // m11 = 3 and m12 = 4 give 5, which turns a sigma of 2 into 10 device pixels.
        const double sx =
            std::sqrt(toDevice.m11() * toDevice.m11() + toDevice.m12() * toDevice.m12());
        const double sy =
            std::sqrt(toDevice.m21() * toDevice.m21() + toDevice.m22() * toDevice.m22());
        const double sigmaX = sanitizeSigma(m_config.blur->sigmaX) * sx;
        const double sigmaY = sanitizeSigma(m_config.blur->sigmaY) * sy;
        // The blur reads the backdrop around the area too (as far as it reaches), so that the
        // edges blend with their real surroundings; it writes inside the area only.
        const bool decal = m_config.blur->tileMode == TileMode::decal;
        // Decal treats what lies outside the area as transparent, so it needs no margin. Otherwise
        // an extent of 12 widens an area from 50 to 150 into 38 to 162, cut to the device.
        const int mx = decal ? 0 : blurExtent(sigmaX), my = decal ? 0 : blurExtent(sigmaY);
        const QRect r = inside.adjusted(-mx, -my, mx, my) & device.rect();
        if (state.backdropRect != r || state.backdrop.isNull()) {
            state.backdrop = copyDevice(device, r);
            state.backdropRect = r;
        } else {
            // In a partial repaint, pixels outside the dirty region still show the last frame's
            // finished output, blur included. Copying them in would blur them again, hence the
            // clip to the region itself and not just to its bounding rectangle. Source mode
            // replaces the old pixels, where blending would let them show through translucent
            // ones.
            const QRect fresh = dirty.boundingRect() & r;
            if (!fresh.isEmpty()) {
                QPainter bp(&state.backdrop);
                bp.setClipRegion(dirty.translated(-r.topLeft()));
                bp.setCompositionMode(QPainter::CompositionMode_Source);
                bp.drawImage(fresh.topLeft() - r.topLeft(), copyDevice(device, fresh));
            }
        }
        // gaussianBlur changes its argument, and the kept backdrop has to stay unblurred for the
        // next frame.
        QImage blurred = state.backdrop.copy();
        gaussianBlur(blurred, sigmaX, sigmaY, decal ? BlurEdge::transparent : BlurEdge::clamp);
        // An axis-aligned rectangle without a margin already ends where the area does; in the
        // other cases the mask removes what was read around it.
        if (!area.isRectangle() || toDevice.type() > QTransform::TxScale || r != inside) {
            const QImage mask =
                coverageMask(r.size(), area.path(),
                             toDevice * QTransform::fromTranslate(-r.left(), -r.top()), true);
            QPainter mp(&blurred);
            mp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            mp.drawImage(0, 0, mask);
        }
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(r.topLeft(), blurred);
    }

    void renderAbove(QPainter& p, const QImage& device, const QTransform& toDevice)
    {
        PaintEffectState& state = *m_state;
        if (state.consumed == state.serial)
            return; // the node below did not run in this frame: nothing fresh to work with
        state.consumed = state.serial;
        for (const auto& snapshot : state.snapshots) {
            if (m_config.filter) {
                QImage current = copyDevice(device, snapshot.rect);
                const QRgb src = qPremultiply(QRgb(m_config.filter->color));
                // Pixels equal to the snapshot count as not drawn on by the content and keep their
                // value; the others are blended with the filter colour as the source. Both images
                // cover snapshot.rect, so the same x and y address the same device pixel.
                for (int y = 0; y < current.height(); ++y) {
                    auto* c = reinterpret_cast<QRgb*>(current.scanLine(y));
                    const auto* s = reinterpret_cast<const QRgb*>(snapshot.pixels.constScanLine(y));
                    for (int x = 0; x < current.width(); ++x)
                        if (c[x] != s[x])
                            c[x] = blendPremultiplied(m_config.filter->blendMode, src, c[x]);
                }
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(snapshot.rect.topLeft(), current);
            }
            // The clip follows the filter, so the backdrop it puts back is not filtered.
            if (m_config.clipShape) {
                // Backdrop back outside the shape: backdrop * (1 - coverage) over the content.
                QImage outside(snapshot.rect.size(), QImage::Format_ARGB32_Premultiplied);
                outside.fill(Qt::black);
                {
                    QPainter mp(&outside);
                    mp.setRenderHint(QPainter::Antialiasing, m_config.clipAntiAlias);
                    mp.setTransform(toDevice * QTransform::fromTranslate(-snapshot.rect.left(),
                                                                         -snapshot.rect.top()));
                    // Takes the shape's coverage out of solid alpha. At an edge pixel covered by
                    // 0.25, 0.75 remains, so over an opaque backdrop the final pixel is 0.75
                    // backdrop and 0.25 content.
                    mp.setCompositionMode(QPainter::CompositionMode_DestinationOut);
                    mp.fillPath(m_config.clipShape->path(), Qt::black);
                }
                QImage backdrop = snapshot.pixels;
                {
                    QPainter bp(&backdrop);
                    bp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                    bp.drawImage(0, 0, outside);
                }
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                p.drawImage(snapshot.rect.topLeft(), backdrop);
            }
        }
    }

    QQuickWindow* m_window;
    bool m_above;
    std::shared_ptr<PaintEffectState> m_state;
    EffectConfig m_config;
};

// One of the two helper items around the content.
class EffectPassItem : public QQuickItem {
public:
    EffectPassItem(QQuickItem* parent, bool above, std::shared_ptr<PaintEffectState> state)
        : QQuickItem(parent), m_above(above), m_state(std::move(state))
    {
        setFlag(ItemHasContents);
        // The content stays at the default z of 0, which gives the paint order lower pass,
        // content, upper pass.
        setZ(above ? 1 : -1);
    }

    void setConfig(std::optional<EffectConfig> config)
    {
        m_config = std::move(config);
        update();
    }

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) override
    {
        // Without a config the node is removed, so an item whose effects are off takes no part in
        // rendering.
        if (!m_config) {
            delete oldNode;
            return nullptr;
        }
        auto* node = static_cast<EffectPassNode*>(oldNode);
        if (!node)
            node = new EffectPassNode(window(), m_above, m_state);
        EffectConfig config = *m_config;
        config.bounds = QRectF(0, 0, width(), height());
        node->setConfig(config);
        return node;
    }

    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override
    {
        QQuickItem::geometryChange(newGeometry, oldGeometry);
        update();
    }

private:
    bool m_above;
    std::shared_ptr<PaintEffectState> m_state;
    std::optional<EffectConfig> m_config;
};

} // namespace

// The values as the setters received them. They are kept apart from EffectConfig because refresh
// leaves out a clip that is rectangular or whose behavior is none.
struct PaintEffectItemConfig {
    std::optional<BoxShapeGeometry> clipShape;
    Clip clipBehavior = Clip::none;
    std::optional<Blur> blur;
    std::optional<BoxShapeGeometry> blurArea;
    std::optional<ColorFilter> filter;
};

// Both helpers get the same state object, which is how their nodes exchange pixels. They start
// without a config and create no node until refresh hands them one.
PaintEffectItem::PaintEffectItem(QQuickItem* parent)
    : QQuickItem(parent), m_state(std::make_shared<PaintEffectState>()),
      m_config(std::make_unique<PaintEffectItemConfig>())
{
    m_below = new EffectPassItem(this, false, m_state);
    m_content = new QQuickItem(this);
    m_above = new EffectPassItem(this, true, m_state);
}

PaintEffectItem::~PaintEffectItem() = default;

void PaintEffectItem::setContentClip(std::optional<BoxShapeGeometry> shape, Clip behavior)
{
    auto& c = *m_config;
    c.clipShape = std::move(shape);
    c.clipBehavior = behavior;
    refresh();
}

void PaintEffectItem::setBackdropBlur(std::optional<Blur> blur,
                                      std::optional<BoxShapeGeometry> area)
{
    auto& c = *m_config;
    c.blur = std::move(blur);
    c.blurArea = std::move(area);
    refresh();
}

void PaintEffectItem::setColorFilter(std::optional<ColorFilter> filter)
{
    m_config->filter = std::move(filter);
    refresh();
}

bool PaintEffectItem::usesPixelEffects() const
{
    const auto& c = *m_config;
    const bool shapedClip =
        c.clipShape && c.clipBehavior != Clip::none && !c.clipShape->isRectangle();
    return shapedClip || c.blur || c.filter;
}

void PaintEffectItem::refresh()
{
    const auto& c = *m_config;
    const bool clipping = c.clipShape && c.clipBehavior != Clip::none;
    // Outside the software renderer the config stays empty: a shaped clip falls back to the item's
    // rectangular clip, and the pass nodes apply neither blur nor filter.
    const bool software = isSoftwareSceneGraph(window());
    const bool pixels = software && usesPixelEffects();

    // Rectangles, and every clip where the pixel nodes cannot work, use the item clip.
    m_content->setClip(clipping && (!software || c.clipShape->isRectangle()));
    m_content->setOpacity(pixels ? kNoCullOpacity : 1.0);

    std::optional<EffectConfig> config;
    if (pixels) {
        EffectConfig e;
        if (clipping && !c.clipShape->isRectangle()) {
            e.clipShape = c.clipShape;
            e.clipAntiAlias = c.clipBehavior != Clip::hardEdge;
        }
        e.blur = c.blur;
        e.blurArea = c.blurArea;
        e.filter = c.filter;
        config = e;
    }
    static_cast<EffectPassItem*>(m_below)->setConfig(config);
    static_cast<EffectPassItem*>(m_above)->setConfig(config);
}

// The renderer in use depends on the window, so entering another scene has to repeat the choice
// made in refresh.
void PaintEffectItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        refresh();
}

// The helpers and the content share this item's origin and size, so shapes given in its
// coordinates apply to the nodes unchanged.
void PaintEffectItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    const QSizeF size = newGeometry.size();
    m_content->setSize(size);
    m_below->setSize(size);
    m_above->setSize(size);
}

} // namespace zarn::paint
