/*
 * Draws a filled disc with an optional background image, the content and an optional foreground
 * image laid over each other in one box. A build turns the radii into diameter limits for the box,
 * picks the colours, points both image items at their sources and mounts the content through
 * m_face. The images start hidden and appear on their loaded signal, so the disc shows in the
 * meantime; a failed load hides the image and sends an "imageError" event. Layout settles the size
 * that the disc and both images share.
 */
#include "ui/controls/images/circle_avatar_control.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>

#include "core/colors.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/image_source.h"
#include "theme/material_schemes.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/images/image_box.h"
#include "ui/controls/images/image_control.h"
#include "ui/host/control_host.h"
#include "ui/paint/image_loader.h"

namespace zarn {

namespace {

// The diameter when no radius is given.
constexpr qreal kDefaultRadius = 20;

// Expects the size in device pixels. The transparent fill matters because a new QImage holds
// uninitialised memory; the disc touches all four edges, so a size that is not square gives an
// ellipse.
QImage discImage(QSize size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// -1 stands for not given and covers NaN, infinity and negative input as well; 0 is a valid
// radius.
qreal finiteRadius(std::optional<double> value)
{
    return value && std::isfinite(*value) && *value >= 0 ? *value : -1;
}

} // namespace

CircleAvatarBox::CircleAvatarBox(QQuickItem* parent)
    : SingleChildBox(parent), m_background(new ClippedImageItem(this)),
      m_foreground(new ClippedImageItem(this))
{
    // Qt Quick calls updatePaintNode() only for items with this flag.
    setFlag(ItemHasContents, true);
    for (paint::ImageItem* image : {m_background, m_foreground}) {
        static_cast<ClippedImageItem*>(image)->setClip({}, true);
        paint::ImagePaintOptions options;
        options.fit = BoxFit::cover;
        image->setOptions(options);
        image->setVisible(false);
    }
    m_foreground->setZ(1);
}

void CircleAvatarBox::setDiameters(qreal minDiameter, qreal maxDiameter)
{
    if (minDiameter == m_minDiameter && maxDiameter == m_maxDiameter)
        return;
    m_minDiameter = minDiameter;
    m_maxDiameter = maxDiameter;
    markNeedsLayout();
}

void CircleAvatarBox::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSizeF CircleAvatarBox::performLayout(const layout::BoxConstraints& constraints)
{
    // The surrounding constraints win over the avatar's own limits. With only minRadius 30 the
    // limits are 60 to infinity, so in unbounded space there is no finite biggest size and the
    // smallest, 60 by 60, is taken.
    const layout::BoxConstraints own{m_minDiameter, m_maxDiameter, m_minDiameter, m_maxDiameter};
    const layout::BoxConstraints inner = own.enforce(constraints);
    // The circle takes the largest square it may; the content is centred in it.
    const QSizeF size = inner.biggest().width() < layout::kInfinity &&
                                inner.biggest().height() < layout::kInfinity
                            ? inner.biggest()
                            : inner.smallest();
    if (RenderBox* content = child()) {
        const QSizeF childSize = content->layout(layout::BoxConstraints::loose(size));
        content->setPosition({(size.width() - childSize.width()) / 2,
                              (size.height() - childSize.height()) / 2});
    }
    for (paint::ImageItem* image : {m_background, m_foreground}) {
        image->setPosition({0, 0});
        image->setSize(size);
    }
    return size;
}

QSGNode* CircleAvatarBox::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const QSize pixels(int(std::ceil(width())), int(std::ceil(height())));
    // Without a window there is nothing to create textures with, and an empty or fully transparent
    // disc needs no node; the old one is deleted here because returning nullptr does not free it.
    if (!window() || pixels.isEmpty() || m_color.alpha() == 0) {
        delete old;
        return nullptr;
    }
    const qreal dpr = window()->effectiveDevicePixelRatio();
    // Painted at device resolution to stay sharp: a width of 40.5 rounds up to 41 and becomes 82
    // pixels at a ratio of 2.
    QImage image = discImage(pixels * dpr, m_color);
    image.setDevicePixelRatio(dpr);
    auto* node = static_cast<QSGImageNode*>(old);
    if (!node)
        node = window()->createImageNode();
    node->setTexture(window()->createTextureFromImage(image));
    node->setOwnsTexture(true);
    node->setRect(QRectF(0, 0, width(), height()));
    node->setFiltering(QSGTexture::Linear);
    return node;
}

CircleAvatarControl::CircleAvatarControl(ControlHost& host)
    : ControlElement(host), m_box(new CircleAvatarBox), m_face(host)
{
}

CircleAvatarControl::~CircleAvatarControl()
{
    m_pageArgs.reset();
    delete m_box;
}

layout::RenderBox* CircleAvatarControl::box() const
{
    return m_box;
}

void CircleAvatarControl::showImage(paint::ImageItem* item, const std::string& src,
                                    const AssetLocation& pageArgs, const char* which)
{
    if (src.empty()) {
        QObject::disconnect(item, &paint::ImageItem::loadFailed, nullptr, nullptr);
        item->setSource(nullptr);
        item->setVisible(false);
        return;
    }
    const AssetSrc resolved = getAssetSrc(src, pageArgs.pageUri, pageArgs.assetsDir);
    ImageSource source;
    source.kind = resolved.isFile ? ImageSourceKind::file : ImageSourceKind::network;
    source.location = resolved.path;
    std::shared_ptr<paint::ImageHandle> handle = paint::ImageLoader::instance().load(source);
    // The same handle means the image is unchanged, so its connections and visibility are left as
    // they are.
    if (handle == item->source())
        return;
    // The old handlers go first, so that one failure is not reported twice.
    QObject::disconnect(item, &paint::ImageItem::loadFailed, nullptr, nullptr);
    QObject::disconnect(item, &paint::ImageItem::loaded, nullptr, nullptr);
    const std::string id = controlId();
    ZarnControlBackend* backend = &this->backend();
    // The handlers are in place before setSource(), so a signal raised within it is not missed.
    // The lambda keeps which as a bare pointer, so callers must pass text that outlives the
    // connection, as the literals in build() do.
    QObject::connect(item, &paint::ImageItem::loadFailed, item, [backend, id, which, item] {
        item->setVisible(false);
        backend->triggerControlEvent(id, "imageError", std::string(which));
    });
    QObject::connect(item, &paint::ImageItem::loaded, item, [item] { item->setVisible(true); });
    item->setSource(std::move(handle));
}

void CircleAvatarControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("CircleAvatar build: ", controlId());
    const Theme& theme = themeOf(context);
    const ColorScheme& scheme = theme.colorScheme;

    // Diameters: a radius fixes both; otherwise the smallest and largest given, or 40.
    const qreal radius = finiteRadius(control.attrDouble("radius"));
    const qreal minRadius = finiteRadius(control.attrDouble("minRadius"));
    const qreal maxRadius = finiteRadius(control.attrDouble("maxRadius"));
    qreal minDiameter = 2 * kDefaultRadius, maxDiameter = 2 * kDefaultRadius;
    // A radius of 25 gives 50 for both limits. Otherwise minRadius 10 with maxRadius 30 gives 20
    // to 60, maxRadius alone starts from 0, and minRadius 30 with maxRadius 10 gives 60 to 60,
    // since the minimum wins.
    if (radius >= 0) {
        minDiameter = maxDiameter = 2 * radius;
    } else if (minRadius >= 0 || maxRadius >= 0) {
        minDiameter = 2 * std::max<qreal>(0, minRadius);
        maxDiameter = maxRadius >= 0 ? 2 * maxRadius : layout::kInfinity;
        maxDiameter = std::max(minDiameter, maxDiameter);
    }
    m_box->setDiameters(minDiameter, maxDiameter);

    // Colours: the primary container and its content colour unless given; a given background
    // alone takes white or black content by its brightness.
    const std::optional<Color> bg = attrColor(control, "bgColor", &scheme);
    std::optional<Color> fg = attrColor(control, "color", &scheme);
    if (!fg && bg)
        fg = estimateBrightnessForColor(*bg) == Brightness::dark ? Color(0xFFFFFFFF) : Color(0xFF000000);
    const Color background = bg.value_or(scheme.primaryContainer.value_or(0xFFEADDFF));
    const Color foreground = fg.value_or(scheme.onPrimaryContainer.value_or(0xFF21005D));
    // fromRgba() keeps the alpha, which the QColor(QRgb) constructor would ignore.
    m_box->setColor(QColor::fromRgba(background));

    const AssetLocation pageArgs = followPageArgs(m_pageArgs, services().store(), host());
    showImage(m_box->background(), control.attrString("backgroundImageSrc", ""), pageArgs,
              "background");
    showImage(m_box->foreground(), control.attrString("foregroundImageSrc", ""), pageArgs,
              "foreground");

    // The content sees only the disabled state of what is around it.
    BuildContext inner = childContext(model, context);
    const ControlPtr content = childInSlot(model, "content");
    // Content is optional here; without it an empty id is passed.
    m_face.setChild(content ? content->id : "", inner);
    // A copy, so the shared theme keeps its own label colour.
    TextStyle label = theme.textTheme.titleMedium;
    label.color = foreground;
    m_face.setStyle(label, foreground, 24);
    m_box->setChild(m_face.mount());
}

} // namespace zarn
