/*
 * Shows the picture of a shared image handle as a scene-graph item. When the handle settles, at
 * once or later, onSettled takes its content, scales it to the cache size if one is set, and
 * passes it to applyContent, which schedules a repaint. updatePaintNode then gives the picture's
 * own pixels to an image node where one plain picture is enough, and otherwise paints into
 * m_canvas first. applyImageArgs sets the source after the options, because setting it can already
 * deliver the result.
 */
#include "ui/paint/image_item.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>

#include "ui/paint/image_loader.h"

namespace zarn::paint {

namespace {

// Larger sides are drawn scaled down to this many pixels.
constexpr int kMaxTextureSide = 8192;

} // namespace

ImageItem::ImageItem(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode.
    setFlag(ItemHasContents);
    setAntialiasing(false);
}

ImageItem::~ImageItem() = default;

void ImageItem::setSource(std::shared_ptr<ImageHandle> handle)
{
    // A rebuild that gets the same cached handle back stops here, so loaded() is not emitted
    // again.
    if (handle == m_handle)
        return;
    if (m_handle)
        disconnect(m_handle.get(), nullptr, this, nullptr);
    m_handle = std::move(handle);
    // Set before onSettled can run, which reads it to keep the error content hidden.
    m_errorElement = m_handle && m_handle->key() == QLatin1String("error:");
    if (!m_gapless)
        applyContent(nullptr);
    if (!m_handle)
        return;
    // A settled handle has already emitted finished(), so its result is taken here, and loaded()
    // or loadFailed() goes out before setSource returns.
    if (m_handle->status() != ImageHandle::Status::loading) {
        onSettled();
        return;
    }
    connect(m_handle.get(), &ImageHandle::finished, this, &ImageItem::onSettled);
}

void ImageItem::setOptions(const ImagePaintOptions& options)
{
    m_options = options;
    update();
}

void ImageItem::setAntiAlias(bool antiAlias)
{
    setAntialiasing(antiAlias);
    update();
}

// Only stores the sizes: onSettled reads them when a handle settles, so they must be set before
// setSource and do not change a picture already shown.
void ImageItem::setCacheSize(std::optional<int> width, std::optional<int> height)
{
    m_cacheWidth = width;
    m_cacheHeight = height;
}

void ImageItem::setErrorContent(QQuickItem* content)
{
    if (m_errorContent && m_errorContent != content)
        m_errorContent->setVisible(false);
    m_errorContent = content;
    if (!content)
        return;
    // Owned as well as shown: an item's visual parent does not delete it.
    content->setParent(this);
    content->setParentItem(this);
    content->setSize(size());
    // The handle may have failed before the content arrived.
    content->setVisible(m_handle && m_handle->isFailed() && !m_errorElement);
}

QString ImageItem::errorMessage() const
{
    return m_handle && m_handle->isFailed() ? m_handle->errorText() : QString();
}

bool ImageItem::isLoaded() const
{
    return m_shown != nullptr;
}

void ImageItem::onSettled()
{
    if (!m_handle)
        return;
    if (m_handle->isReady()) {
        std::shared_ptr<const ImageContent> content = m_handle->content();
        if (content && !content->isSvg() && (m_cacheWidth || m_cacheHeight)) {
            const QSizeF natural = content->naturalSize();
            // A picture of 400 by 200 has the aspect 2: a cache width of 100 alone gives a height
            // of 50, and a cache height of 50 alone gives a width of 100.
            const double aspect = natural.width() / natural.height();
            int w = m_cacheWidth.value_or(0), h = m_cacheHeight.value_or(0);
            if (!m_cacheWidth)
                w = int(std::lround(h * aspect));
            if (!m_cacheHeight)
                h = int(std::lround(w / aspect));
            // A side that is zero, negative or too large leaves the picture unscaled. The scaled
            // copy becomes a content of its own, since the handle's content is shared with its
            // other users.
            if (w > 0 && h > 0 && w <= 16384 && h <= 16384 && QSize(w, h) != natural.toSize())
                content = ImageContent::fromRaster(content->raster().scaled(
                    w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        applyContent(std::move(content));
        if (m_errorContent)
            m_errorContent->setVisible(false);
        emit loaded();
    } else {
        applyContent(nullptr);
        if (m_errorContent && !m_errorElement) {
            m_errorContent->setSize(size());
            m_errorContent->setVisible(true);
        }
        emit loadFailed(m_handle->errorText());
    }
}

void ImageItem::applyContent(std::shared_ptr<const ImageContent> content)
{
    m_shown = std::move(content);
    // Without content the implicit size stays as it was, so a layout that relies on it does not
    // jump while the next picture loads.
    if (m_shown) {
        setImplicitSize(m_shown->naturalSize().width(), m_shown->naturalSize().height());
    }
    update();
}

void ImageItem::paint(QPainter* painter)
{
    if (!m_shown)
        return;
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    paintImage(*painter, QRectF(0, 0, width(), height()), *m_shown, m_options);
}

void ImageItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
    if (m_errorContent)
        m_errorContent->setSize(newGeometry.size());
}

QSGNode* ImageItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(oldNode);
    const QRectF bounds(0, 0, width(), height());
    if (!m_shown || bounds.isEmpty() || !window()) {
        delete node;
        // The texture goes with the node that owns it, so its key must not stay behind and match a
        // later picture.
        m_textureKey = 0;
        return nullptr;
    }
    const double dpr = window()->effectiveDevicePixelRatio();
    // One picture inside the box shows its pixels (the raster, the SVG rendered at the device
    // size, each filtered) as they are; tiles, translucency and a subclass's clip are painted at
    // the device size.
    std::optional<ImageDraw> draw;
    if (!paintsMore()) {
        draw = planImage(bounds, *m_shown, m_options, dpr);
        // Resetting the plan sends the picture to the canvas path below.
        if (draw && (draw->repeat != ImageRepeat::noRepeat || draw->opacity < 1.0 ||
                     !bounds.contains(draw->destination)))
            draw.reset();
        else if (!draw) {
            delete node;
            m_textureKey = 0;
            return nullptr;
        }
    }
    if (!draw) {
        // At a ratio of 2 a box 100.2 wide gets ceil(200.4) = 201 pixels, and the painter is
        // scaled by 201 / 100.2 to fill them exactly. Above the limit the canvas has fewer pixels
        // than the box covers, and the node stretches it.
        const QSize pixels(std::clamp(int(std::ceil(bounds.width() * dpr)), 1, kMaxTextureSide),
                           std::clamp(int(std::ceil(bounds.height() * dpr)), 1, kMaxTextureSide));
        if (m_canvas.size() != pixels)
            m_canvas = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_canvas.fill(Qt::transparent);
        {
            QPainter painter(&m_canvas);
            painter.scale(pixels.width() / bounds.width(), pixels.height() / bounds.height());
            paint(&painter);
        }
        draw = ImageDraw{m_canvas, QRectF(QPointF(0, 0), QSizeF(pixels)), bounds};
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        m_textureKey = 0;
    }
    // The canvas is painted anew each time; a raster keeps its texture while it stays.
    if (draw->pixels.cacheKey() != m_textureKey || !node->texture() ||
        draw->pixels.cacheKey() == m_canvas.cacheKey()) {
        node->setTexture(window()->createTextureFromImage(draw->pixels));
        m_textureKey = draw->pixels.cacheKey();
    }
    node->setRect(draw->destination);
    node->setSourceRect(draw->source);
    node->setFiltering(draw->smooth ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}

ImageItem* buildImage(const BuildImageArgs& args, QQuickItem* parent)
{
    return buildImage(args, parent, ImageLoader::instance());
}

ImageItem* buildImage(const BuildImageArgs& args, QQuickItem* parent, ImageLoader& loader)
{
    // Memory and file sources settle inside applyImageArgs, before the caller can connect to
    // loaded(); isLoaded() and errorMessage() tell the outcome afterwards.
    auto* item = new ImageItem(parent);
    applyImageArgs(*item, args, loader);
    return item;
}

void applyImageArgs(ImageItem& item, const BuildImageArgs& args, ImageLoader& loader,
                    double devicePixelRatio)
{
    const ImageElementSource source = classifyImageSource(args.src, args.srcBase64, args.pageArgs);
    item.setSemanticsLabel(args.excludeFromSemantics ? QString() : args.semanticsLabel);
    item.setAntiAlias(args.antiAlias);
    item.setCacheSize(args.cacheWidth, args.cacheHeight);

    ImagePaintOptions options;
    options.repeat = args.repeat;
    options.fit = args.fit;
    options.filterQuality = args.filterQuality;
    if (source.isSvg() && !options.fit)
        options.fit = BoxFit::contain;
    if (args.color)
        options.colorFilter =
            ColorFilter{*args.color, args.colorBlendMode.value_or(BlendMode::srcIn)};
    item.setOptions(options);

    const bool memory = source.kind == ImageElementKind::memoryRaster;
    item.setGaplessPlayback(args.gaplessPlayback.value_or(memory));
    const bool fileOrNetwork = source.kind == ImageElementKind::fileRaster ||
                               source.kind == ImageElementKind::networkRaster;
    if (args.errorContent && fileOrNetwork)
        item.setErrorContent(args.errorContent);
    if (args.width)
        item.setWidth(*args.width);
    if (args.height)
        item.setHeight(*args.height);

    // What the raster needs to be decoded at.
    QSize cover;
    // An absent, non-finite or non-positive side gives 0, which leaves that side free when
    // decoding; 100.5 at a ratio of 2 gives 201.
    const auto devicePixels = [devicePixelRatio](std::optional<double> side) {
        return side && std::isfinite(*side) && *side > 0
                   ? int(std::min(16384.0, std::ceil(*side * devicePixelRatio)))
                   : 0;
    };
    // Here the picture is shown at its own size, so decoding it smaller would shrink it on screen.
    // The cover then keeps no positive side and asks for no scaling.
    const bool ownSize = args.repeat != ImageRepeat::noRepeat || args.fit == BoxFit::none;
    if (args.cacheWidth || args.cacheHeight)
        cover = QSize(std::max(0, args.cacheWidth.value_or(0)),
                      std::max(0, args.cacheHeight.value_or(0)));
    else if (!ownSize)
        cover = QSize(devicePixels(args.width), devicePixels(args.height));
    // Comes last because setSource reads the gapless flag and, for a settled handle, runs
    // onSettled, which needs the cache size and the error content.
    item.setSource(loader.load(source, cover));
}

} // namespace zarn::paint
