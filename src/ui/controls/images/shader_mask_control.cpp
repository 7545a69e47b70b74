/*
 * Draws a child item through a gradient mask on the CPU and shows the result as a texture.
 * ShaderMaskControl::build parses the mask and passes it, with the content, to ShaderMaskBox,
 * which hides the content from the window but keeps its scene graph nodes alive. When the scene
 * graph syncs, updatePaintNode hands those nodes and the mask to a MaskNode. Its preprocess() then
 * renders them into a layer, reads the pixels back, runs maskImage and uploads the outcome. A
 * changed mask travels as a dirty flag from the box to the node, so unchanged frames reuse the
 * last texture.
 */
#include "ui/controls/images/shader_mask_control.h"

#include <cmath>
#include <stdexcept>

#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuick/private/qsgadaptationlayer_p.h>
#include <QtQuick/private/qsgcontext_p.h>

#include "core/debug_log.h"
#include "decode/borders.h"
#include "ui/paint/blend_modes.h"
#include "ui/paint/gradient_brush.h"

namespace zarn {

namespace {

// The box's node: before each render it draws the content's nodes into its layer, when they
// changed, and shows the masked image of it.
class MaskNode : public QSGNode {
public:
    MaskNode(QQuickWindow* window, QSGLayer* layer) : m_window(window), m_layer(layer)
    {
        // Makes the renderer call preprocess() before it draws; without this flag the layer would
        // never be grabbed.
        setFlag(UsePreprocess);
        setFlag(OwnedByParent);
        m_image = window->createImageNode();
        // The image node frees its old texture whenever a new one is set, so preprocess() can
        // upload a fresh texture each time without deleting the former.
        m_image->setOwnsTexture(true);
        // Never without a texture: the software renderer draws every image node it has.
        QImage empty(1, 1, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        m_image->setTexture(window->createTextureFromImage(empty));
        appendChildNode(m_image);
    }
    ~MaskNode() override { delete m_layer; }

    // Runs during the sync step, from updatePaintNode, and only records what to draw; the costly
    // work waits for preprocess().
    void configure(QSGNode* source, QSizeF size, double dpr, const ShaderMaskBox::Mask& mask,
                   bool maskChanged)
    {
        m_layer->setItem(source);
        m_layer->setRect(QRectF(QPointF(0, 0), size));
        // Rounded up so that a partly covered last pixel is kept, and never below one pixel: a
        // width of 100.5 at ratio 1.5 gives 150.75, so 151 pixels.
        const QSize pixels(std::max(1, int(std::ceil(size.width() * dpr))),
                           std::max(1, int(std::ceil(size.height() * dpr))));
        m_layer->setSize(pixels);
        m_layer->setDevicePixelRatio(dpr);
        m_layer->setLive(true);
        // Upright, as the window draws it.
        m_layer->setMirrorVertical(false);
        m_layer->setMirrorHorizontal(false);
        m_layer->scheduleUpdate();
        m_size = size;
        m_dpr = dpr;
        m_mask = mask;
        // Or-ed rather than assigned, so a mask change stays pending if another sync with no
        // change comes before preprocess() has used it.
        m_dirty |= maskChanged;
        m_image->setRect(QRectF(QPointF(0, 0), size));
    }

    void preprocess() override
    {
        const bool grabbed = m_layer->updateTexture();
        // With neither new content nor a new mask, the texture from the earlier pass is still
        // right, and the readback, blend and upload are skipped.
        if (!grabbed && !m_dirty)
            return;
        m_dirty = false;
        QImage content = m_layer->toImage();
        if (content.isNull())
            return;
        m_last = maskImage(std::move(content), m_mask.gradient, m_mask.mode, m_mask.radii, m_dpr);
        m_image->setTexture(m_window->createTextureFromImage(m_last));
        m_image->markDirty(DirtyMaterial);
    }

    const QImage& last() const { return m_last; }

private:
    QQuickWindow* m_window;
    QSGLayer* m_layer;
    QSGImageNode* m_image;
    QSizeF m_size;
    double m_dpr = 1;
    ShaderMaskBox::Mask m_mask;
    bool m_dirty = true;
    QImage m_last;
};

} // namespace

// Works on whole device pixels but paints in the box's logical units: content 200 pixels wide at
// ratio 2 gives a box 100 wide, and the painters scale by 2 to cover it. The blend comes first and
// the corners are cut last, so the cut applies to whatever the blend mode leaves.
QImage maskImage(QImage content, const Gradient& gradient, BlendMode mode,
                 const paint::CornerRadii& radii, double devicePixelRatio)
{
    content = content.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRectF box(0, 0, content.width() / devicePixelRatio, content.height() / devicePixelRatio);
    // The gradient over the box, painted where its decal area allows.
    QImage shader(content.size(), QImage::Format_ARGB32_Premultiplied);
    // Pixels outside the decal area are never painted, so they enter the blend as a fully
    // transparent source.
    shader.fill(Qt::transparent);
    {
        QPainter p(&shader);
        p.scale(devicePixelRatio, devicePixelRatio);
        if (const std::optional<QPainterPath> area = paint::gradientDecalArea(gradient, box))
            p.setClipPath(*area);
        p.fillRect(box, paint::gradientBrush(gradient, box));
    }
    paint::blendImage(content, shader, QPoint(0, 0), mode);
    if (!radii.isZero()) {
        QImage cut(content.size(), QImage::Format_ARGB32_Premultiplied);
        cut.fill(Qt::transparent);
        QPainter p(&cut);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(devicePixelRatio, devicePixelRatio);
        p.setClipPath(paint::roundedRectPath(box, radii.fittedTo(box)));
        // The clip path was fixed in device pixels when it was set, so undoing the scale leaves it
        // in place and lets the content be copied pixel for pixel.
        p.scale(1 / devicePixelRatio, 1 / devicePixelRatio);
        p.drawImage(0, 0, content);
        // The painter must let go of the image before the image is moved from.
        p.end();
        content = std::move(cut);
    }
    return content;
}

ShaderMaskBox::ShaderMaskBox(QQuickItem* parent) : SingleChildBox(parent)
{
    // Qt Quick calls updatePaintNode only on items with this flag.
    setFlag(ItemHasContents, true);
}

ShaderMaskBox::~ShaderMaskBox()
{
    release();
}

// Gives back the effect reference taken in setContent, with the same `true` so that the content
// becomes visible again. The pointer is a QPointer, so content destroyed earlier reads as null and
// is skipped.
void ShaderMaskBox::release()
{
    if (m_hidden)
        QQuickItemPrivate::get(m_hidden)->derefFromEffectItem(true);
    m_hidden = nullptr;
}

// Marks the mask changed on every call, even for an equal one, so each call leads to a new blend
// at the next sync.
void ShaderMaskBox::setMask(const Mask& mask)
{
    m_mask = mask;
    m_maskChanged = true;
    update();
}

// Takes one effect reference per content: passing the same item again, as a rebuild may, does not
// add a second one that release() would leave behind. Null drops the old content, and the next
// updatePaintNode then removes the node.
void ShaderMaskBox::setContent(layout::RenderBox* content)
{
    if (content != m_hidden) {
        release();
        // Hidden from the window's own drawing; its nodes are kept up to date for the layer.
        if (content)
            QQuickItemPrivate::get(content)->refFromEffectItem(true);
        m_hidden = content;
    }
    setChild(content);
    update();
}

// With no content, no window or an empty size the node is deleted, and its layer with it. A node
// made later starts out dirty, so it applies the current mask even when m_maskChanged is already
// false.
QSGNode* ShaderMaskBox::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<MaskNode*>(old);
    if (!m_hidden || !window() || width() <= 0 || height() <= 0 || m_hidden->width() <= 0 ||
        m_hidden->height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        QSGRenderContext* context = QQuickWindowPrivate::get(window())->context;
        QSGLayer* layer = context->sceneGraphContext()->createLayer(context);
        // The layer asks for an update when the content's nodes change; passing that on to the box
        // schedules the frame in which the layer is grabbed again.
        connect(layer, &QSGLayer::updateRequested, this, &QQuickItem::update);
        node = new MaskNode(window(), layer);
    } else {
        // Copied here because preprocess() has not yet run for this frame, which is why the kept
        // image lags behind the one on screen.
        m_lastImage = node->last();
    }
    // The content sits at the box's origin (the box is its size).
    node->configure(QQuickItemPrivate::get(m_hidden)->itemNode(), m_hidden->size(),
                    window()->effectiveDevicePixelRatio(), m_mask, m_maskChanged);
    m_maskChanged = false;
    return node;
}

ShaderMaskControl::ShaderMaskControl(ControlHost& host)
    : ControlElement(host), m_box(new ShaderMaskBox)
{
}

ShaderMaskControl::~ShaderMaskControl()
{
    delete m_box;
}

layout::RenderBox* ShaderMaskControl::box() const
{
    return m_box;
}

// A missing gradient throws before the box is touched, so the mask and content of an earlier build
// stay as they were. The blend mode is modulate whenever parsing yields none.
void ShaderMaskControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("ShaderMask build: ", controlId());
    const std::optional<Gradient> gradient = parseGradient(context.colorScheme, control, "shader");
    if (!gradient)
        throw std::runtime_error("ShaderMask.shader must be provided");
    ShaderMaskBox::Mask mask;
    mask.gradient = *gradient;
    mask.mode = parseBlendMode(choiceText(control.findAttr("blendMode")), BlendMode::modulate)
                    .value_or(BlendMode::modulate);
    if (const std::optional<BorderRadius> radius = parseBorderRadius(control, "borderRadius"))
        mask.radii = paint::CornerRadii::fromBorderRadius(*radius);
    m_box->setMask(mask);
    const ControlPtr content = childInSlot(model, "content");
    m_box->setContent(content ? childBox(content->id, childContext(model, context)) : nullptr);
}

} // namespace zarn
