#include "ui/controls/navigation/bottom_app_bar_control.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include "theme/theme.h"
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

ScaffoldBox* NotchedSurfaceItem::scaffold() const
{
    for (QQuickItem* item = parentItem(); item; item = item->parentItem())
        if (auto* scaffold = qobject_cast<ScaffoldBox*>(item))
            return scaffold;
    return nullptr;
}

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

QPainterPath NotchedSurfaceItem::notch() const
{
    QPainterPath path;
    ScaffoldBox* frame = scaffold();
    if (!m_shape || !frame || !frame->floatingActionButton())
        return path;
    const QRectF button = mapRectFromItem(frame, frame->floatingActionButtonRect());
    // Only a button that sits on the bar cuts into it.
    if (button.isEmpty() || !button.intersects(QRectF(0, 0, width(), height())))
        return path;
    const QRectF around = button.adjusted(-m_margin, -m_margin, m_margin, m_margin);
    if (*m_shape == NotchedShape::circular) {
        const double r = std::max(button.width(), button.height()) / 2 + m_margin;
        path.addEllipse(button.center(), r, r);
    } else {
        const double r = std::min(m_buttonRadius, button.height() / 2) + m_margin;
        path.addRoundedRect(around, r, r);
    }
    return path;
}

void NotchedSurfaceItem::paint(QPainter* painter)
{
    if (ScaffoldBox* frame = scaffold())
        follow(frame->floatingActionButton());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(QRectF(0, 0, width(), height()), m_color);
    const QPainterPath cut = notch();
    if (!cut.isEmpty()) {
        painter->setCompositionMode(QPainter::CompositionMode_Clear);
        painter->fillPath(cut, Qt::black);
    }
}

BottomAppBarBox::BottomAppBarBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_surface(new NotchedSurfaceItem(this))
{
    m_surface->setZ(-10);
    look::setAccessibleIgnored(m_surface, true);
}

BottomAppBarBox::~BottomAppBarBox()
{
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

void BottomAppBarBox::setMetrics(double height, const EdgeInsets& padding)
{
    if (height == m_height && padding == m_padding)
        return;
    m_height = height;
    m_padding = padding;
    markNeedsLayout();
}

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
    m_surface->setPosition({0, 0});
    m_surface->setSize(size);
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
    const Color background = attrColor(bar, "bgColor", &scheme)
                                 .value_or(own.color.value_or(
                                     look::tokenColor(scheme, kTokens, "container-color")
                                         .value_or(0xFFF3EDF7)));
    std::optional<NotchedShape> shape = parseNotchedShape(bar.attrString("shape"));
    if (!shape)
        shape = own.shape;
    m_box->surface()->setLook(toQColor(background), shape, bar.attrDouble("notchMargin", 4.0),
                              kButtonCorner);
    m_box->setClip(parseClip(choiceText(bar.findAttr("clipBehavior")), Clip::none) != Clip::none);
}

} // namespace zarn
