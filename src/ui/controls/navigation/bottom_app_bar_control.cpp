/*
 * Draws a bar for the bottom of a view, with a notch cut where the floating action button overlaps
 * it. BottomAppBarControl resolves attributes and theme values in build() and hands them to
 * BottomAppBarBox, which lays out the content and sizes a NotchedSurfaceItem behind it. That item
 * is larger than the bar by an outset, so shadows have room to be painted. The notch is not
 * stored: each paint finds the scaffold, reads the button's rectangle and cuts the shape again,
 * and changes in the button's geometry trigger a repaint.
 */
#include "ui/controls/navigation/bottom_app_bar_control.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <QtGui/QPainterPathStroker>
#include <QtQuick/QQuickWindow>

#include "theme/theme.h"
#include "ui/controls/navigation/app_bar_control.h"
#include "ui/look/look.h"
#include "ui/paint/gaussian_blur.h"
#include "ui/look/accessibility.h"
#include "ui/look/material_tokens.h"
#include "ui/page/scaffold_box.h"

namespace zarn {

namespace {

constexpr const char* kTokens = "bottom-app-bar";
// The corners of a floating action button (the notch of the "auto" shape follows them).
constexpr double kButtonCorner = 16;

QColor toQColor(Color c) { return QColor(colorRed(c), colorGreen(c), colorBlue(c), colorAlpha(c)); }

} // namespace

NotchedSurfaceItem::NotchedSurfaceItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void NotchedSurfaceItem::setLook(QColor color, std::optional<NotchedShape> shape, double margin,
                                 double buttonRadius)
{
    m_color = color;
    m_shape = shape;
    m_margin = margin;
    m_buttonRadius = buttonRadius;
    update();
}

// Looked up through the parents on each call, so it stays right when the bar is moved to another
// scaffold. Returns null outside of one.
ScaffoldBox* NotchedSurfaceItem::scaffold() const
{
    for (QQuickItem* item = parentItem(); item; item = item->parentItem())
        if (auto* scaffold = qobject_cast<ScaffoldBox*>(item))
            return scaffold;
    return nullptr;
}

// Keeps connections to one button at a time; null just drops the old ones. Position and size both
// matter, as either changes the notch.
void NotchedSurfaceItem::follow(QQuickItem* button)
{
    if (button == m_button)
        return;
    if (m_button)
        disconnect(m_button, nullptr, this, nullptr);
    m_button = button;
    if (button)
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged})
            connect(button, signal, this, [this] { update(); });
}

// Works out how far the shadows reach beyond the bar and keeps the largest result. An offset of
// (1, 3), a spread of 2 and a blur extent of 6.4 give 3 + 2 + 6.4 = 11.4, rounded up to 12. A
// negative spread counts as 0.
void NotchedSurfaceItem::setShadows(const std::vector<BoxShadow>& shadows)
{
    if (shadows == m_shadows)
        return;
    m_shadows = shadows;
    m_outset = 0;
    for (const BoxShadow& shadow : shadows) {
        const double reach = std::max(std::abs(shadow.offset.x), std::abs(shadow.offset.y)) +
                             std::max(0.0, shadow.spreadRadius) +
                             paint::blurExtent(paint::convertRadiusToSigma(shadow.blurRadius));
        m_outset = std::max(m_outset, std::ceil(reach));
    }
    update();
}

// The bar's own area inside the larger item: with an outset of 12, an item of 424 by 104 yields
// 400 by 80 at (12, 12).
QRectF NotchedSurfaceItem::surfaceRect() const
{
    return QRectF(m_outset, m_outset, std::max(0.0, width() - 2 * m_outset),
                  std::max(0.0, height() - 2 * m_outset));
}

// Returns the area to cut out in this item's coordinates, or an empty path for a straight edge
// when there is no shape, scaffold or overlapping button.
QPainterPath NotchedSurfaceItem::notch() const
{
    QPainterPath path;
    ScaffoldBox* frame = scaffold();
    if (!m_shape || !frame || !frame->floatingActionButton())
        return path;
    const QRectF button = mapRectFromItem(frame, frame->floatingActionButtonRect());
    // Only a button that sits on the bar cuts into it.
    if (button.isEmpty() || !button.intersects(surfaceRect()))
        return path;
    const QRectF around = button.adjusted(-m_margin, -m_margin, m_margin, m_margin);
    if (*m_shape == NotchedShape::circular) {
        // For a 56 by 56 button and a margin of 4 the circle's radius is 28 + 4 = 32. The rounded
        // form below has corners of min(16, 28) + 4 = 20, which keeps the gap even around them.
        const double r = std::max(button.width(), button.height()) / 2 + m_margin;
        path.addEllipse(button.center(), r, r);
    } else {
        const double r = std::min(m_buttonRadius, button.height() / 2) + m_margin;
        path.addRoundedRect(around, r, r);
    }
    return path;
}

// The button is followed from here because the scaffold may get or change it after the bar was
// built. Shadows are painted from the already notched shape, then covered by the fill.
void NotchedSurfaceItem::paint(QPainter* painter)
{
    if (ScaffoldBox* frame = scaffold())
        follow(frame->floatingActionButton());
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRect(surfaceRect());
    const QPainterPath cut = notch();
    if (!cut.isEmpty())
        shape = shape.subtracted(cut);
    for (const BoxShadow& shadow : m_shadows)
        paintShadow(painter, shape, shadow);
    painter->fillPath(shape, m_color);
}

void NotchedSurfaceItem::paintShadow(QPainter* painter, const QPainterPath& shape,
                                     const BoxShadow& shadow) const
{
    if (colorAlpha(shadow.color) == 0)
        return;
    // The shape moved and spread, filled in the shadow's colour and blurred.
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage image((size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // An item without a size gives a null image, which can't be painted on.
    if (image.isNull())
        return;
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the blur works on the image.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        QPainterPath moved = shape.translated(shadow.offset.x, shadow.offset.y);
        if (shadow.spreadRadius > 0) {
            QPainterPathStroker stroker;
            // A stroke is centred on the outline, so half of it falls outside: a spread of 3 needs
            // a width of 6 to grow the shape by 3.
            stroker.setWidth(2 * shadow.spreadRadius);
            moved = moved.united(stroker.createStroke(moved));
        }
        p.fillPath(moved, toQColor(shadow.color));
    }
    // The image is in device pixels, so the blur is scaled to match.
    const double sigma = paint::convertRadiusToSigma(shadow.blurRadius) * dpr;
    if (sigma > 0)
        paint::gaussianBlur(image, sigma, sigma);
    // Set after painting, since the painter above was scaled by hand; the image is now drawn at
    // the item's logical size.
    image.setDevicePixelRatio(dpr);
    painter->drawImage(QPointF(0, 0), image);
}

BottomAppBarBox::BottomAppBarBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_surface(new NotchedSurfaceItem(this))
{
    m_surface->setZ(-10);
    look::setAccessibleIgnored(m_surface, true);
}

BottomAppBarBox::~BottomAppBarBox()
{
    // Content that another parent has taken over in the meantime is left alone.
    if (m_content && m_content->parentItem() == this)
        m_content->setParentItem(nullptr);
}

void BottomAppBarBox::setContent(layout::RenderBox* content)
{
    if (content == m_content)
        return;
    if (m_content && m_content->parentItem() == this)
        m_content->setParentItem(nullptr);
    m_content = content;
    if (content)
        content->setParentItem(this);
    markNeedsLayout();
}

void BottomAppBarBox::setShadows(const std::vector<BoxShadow>& shadows)
{
    if (shadows == m_surface->shadows())
        return;
    m_surface->setShadows(shadows);
    // The outset may have changed, and the surface gets its position and size from it in the
    // layout.
    markNeedsLayout();
}

void BottomAppBarBox::setMetrics(double height, const EdgeInsets& padding)
{
    if (height == m_height && padding == m_padding)
        return;
    m_height = height;
    m_padding = padding;
    markNeedsLayout();
}

// Content is given the exact inner width and up to the inner height, then centred vertically: in
// an 80 high bar with 12 above and below, a 40 high content sits at 12 + (56 - 40) / 2 = 20.
QSizeF BottomAppBarBox::performLayout(const layout::BoxConstraints& constraints)
{
    const double w = constraints.hasBoundedWidth() ? constraints.maxW : constraints.minW;
    const QSizeF size = constraints.constrain({w, m_height});
    if (m_content) {
        const double innerW = std::max(0.0, size.width() - m_padding.left - m_padding.right);
        const double innerH = std::max(0.0, size.height() - m_padding.top - m_padding.bottom);
        const QSizeF s = m_content->layout({innerW, innerW, 0, innerH});
        m_content->setPosition({m_padding.left, m_padding.top + (innerH - s.height()) / 2});
    }
    const double outset = m_surface->outset();
    // Shifts and grows the surface by the outset so that its surfaceRect() falls exactly on the
    // bar.
    m_surface->setPosition({-outset, -outset});
    m_surface->setSize(size + QSizeF(2 * outset, 2 * outset));
    // The bar may have moved against the button without changing size, so the notch is painted
    // afresh.
    m_surface->update();
    return size;
}

BottomAppBarControl::BottomAppBarControl(ControlHost& host)
    : ControlElement(host), m_box(new BottomAppBarBox())
{
}

BottomAppBarControl::~BottomAppBarControl() { delete m_box; }

layout::RenderBox* BottomAppBarControl::box() const { return m_box; }

void BottomAppBarControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& bar = *model.control;
    const ThemePtr theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = theme->colorScheme;
    const BottomAppBarTheme& own = theme->components.bottomAppBar;
    const ControlPtr content = childInSlot(model, "content");
    m_box->setContent(content ? childBox(content->id, childContext(model, context)) : nullptr);
    m_box->setMetrics(bar.attrDouble("height").value_or(
                          own.height.value_or(look::tokenNumber(kTokens, "container-height", 80))),
                      parseEdgeInsets(bar, "padding")
                          .value_or(own.padding.value_or(EdgeInsets{16, 12, 16, 12})));
    Color background = attrColor(bar, "bgColor", &scheme)
                           .value_or(own.color.value_or(
                               look::tokenColor(scheme, kTokens, "container-color").value_or(0xFFF3EDF7)));
    // Raised by "elevation": a tint colour lays itself over the surface, and the bar casts a
    // shadow only in a shadow colour that is asked for (as Material 3 bars do).
    const double elevation = std::max(0.0, bar.attrDouble("elevation").value_or(own.elevation.value_or(0)));
    const RaisedSurface raised =
        raisedBarSurface(bar, scheme, background, elevation, own.surfaceTintColor, own.shadowColor);
    background = raised.color;
    m_box->setShadows(raised.shadowColor ? look::elevationShadows(elevation, *raised.shadowColor)
                                         : std::vector<BoxShadow>{});
    // The bar's shape wins over the theme's; if neither gives one, the edge stays straight.
    std::optional<NotchedShape> shape = parseNotchedShape(bar.attrString("shape"));
    if (!shape)
        shape = own.shape;
    m_box->surface()->setLook(toQColor(background), shape, bar.attrDouble("notchMargin", 4.0),
                              kButtonCorner);
    // Clipping also cuts the shadows, as the surface paints them outside the box's bounds.
    m_box->setClip(parseClip(choiceText(bar.findAttr("clipBehavior")), Clip::none) != Clip::none);
}

} // namespace zarn
