/*
 * Shows an image item inside a layout box, clipped if asked, and swaps it for an error box when
 * loading fails. The item's loaded and failed signals both end in settled(), which switches
 * visibility and asks for layout; performLayout() then measures whichever of the two is showing.
 * The error box belongs to someone else, so it is only attached and detached here.
 */
#include "ui/controls/images/image_box.h"

#include <cmath>

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

#include "ui/paint/image_loader.h"

namespace zarn {

ClippedImageItem::ClippedImageItem(QQuickItem* parent) : ImageItem(parent) {}

void ClippedImageItem::setClip(const paint::CornerRadii& radii, bool circle)
{
    if (radii == m_radii && circle == m_circle)
        return;
    m_radii = radii;
    m_circle = circle;
    update();
}

// The clip has to be set before the base class paints, as it limits only later drawing. A circle
// wins over any radii.
void ClippedImageItem::paint(QPainter* painter)
{
    const QRectF rect(0, 0, width(), height());
    if (m_circle || !m_radii.isZero()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setClipPath(m_circle ? paint::circlePath(rect)
                                      : paint::roundedRectPath(rect, m_radii.fittedTo(rect)));
    }
    ImageItem::paint(painter);
}

ImageBox::ImageBox(QQuickItem* parent) : RenderBox(parent), m_image(new ClippedImageItem(this))
{
    connect(m_image, &paint::ImageItem::loaded, this, [this] { settled(false); });
    connect(m_image, &paint::ImageItem::loadFailed, this, [this] { settled(true); });
    connect(m_image, &QQuickItem::implicitWidthChanged, this, &RenderBox::markNeedsLayout);
    connect(m_image, &QQuickItem::implicitHeightChanged, this, &RenderBox::markNeedsLayout);
}

ImageBox::~ImageBox()
{
    // The owner may have given the error box another parent since, so it is detached only while it
    // still sits here.
    if (m_errorBox && m_errorBox->parentItem() == this)
        m_errorBox->setParentItem(nullptr);
}

void ImageBox::setErrorBox(layout::RenderBox* box)
{
    if (box == m_errorBox)
        return;
    if (m_errorBox && m_errorBox->parentItem() == this)
        m_errorBox->setParentItem(nullptr);
    m_errorBox = box;
    if (box) {
        box->setParentItem(this);
        // Reads m_errorBox, so it follows the assignment: a box that arrives after a failure shows
        // at once.
        box->setVisible(showsError());
    }
    markNeedsLayout();
}

void ImageBox::setRequestedSize(std::optional<qreal> width, std::optional<qreal> height)
{
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    markNeedsLayout();
}

bool ImageBox::showsError() const
{
    return m_failed && m_errorBox;
}

void ImageBox::settled(bool failed)
{
    // Set first, since showsError() reads it. With no error box a failed image item stays visible,
    // and loadFailed() is still emitted.
    m_failed = failed;
    if (m_errorBox)
        m_errorBox->setVisible(showsError());
    m_image->setVisible(!showsError());
    markNeedsLayout();
    if (failed)
        emit loadFailed();
}

QSizeF ImageBox::performLayout(const layout::BoxConstraints& constraints)
{
    // A missing, negative, infinite or NaN request leaves that axis to the constraints.
    const auto finite = [](std::optional<qreal> v) {
        return v && std::isfinite(*v) && *v >= 0 ? v : std::nullopt;
    };
    const layout::BoxConstraints tight = constraints.tighten(finite(m_width), finite(m_height));
    if (showsError()) {
        // The content takes the image's place at the image's size, where it has one.
        const QSizeF size = m_errorBox->layout(tight);
        m_errorBox->setPosition({0, 0});
        return size;
    }
    const QSizeF natural(m_image->implicitWidth(), m_image->implicitHeight());
    const QSizeF size = m_image->isLoaded() && !natural.isEmpty()
                            ? constrainPreservingAspect(tight, natural)
                            : tight.smallest();
    m_image->setPosition({0, 0});
    m_image->setSize(size);
    return size;
}

// Needs a natural height above zero, because it divides by it; performLayout() rules out empty
// sizes. Maximums are applied before minimums, and the last clamp may give up the ratio: 200x100
// with maximums of 100x100 and a minimum height of 80 becomes 100x50, then 160x80, and ends as
// 100x80.
QSizeF constrainPreservingAspect(const layout::BoxConstraints& c, QSizeF natural)
{
    if (c.isTight())
        return c.smallest();
    qreal w = natural.width(), h = natural.height();
    const qreal aspect = w / h;
    if (w > c.maxW) {
        w = c.maxW;
        h = w / aspect;
    }
    if (h > c.maxH) {
        h = c.maxH;
        w = h * aspect;
    }
    if (w < c.minW) {
        w = c.minW;
        h = w / aspect;
    }
    if (h < c.minH) {
        h = c.minH;
        w = h * aspect;
    }
    return c.constrain({w, h});
}

double primaryDevicePixelRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace zarn
