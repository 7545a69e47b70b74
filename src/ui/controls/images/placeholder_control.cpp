/*
 * Draws an outlined, crossed box and lays an optional child over it. The box keeps the look and
 * the sizes, while a painted item inside it reads that look each time it paints. A build checks
 * the attributes, passes them on as one look and attaches the first visible child, if there is
 * one.
 */
#include "ui/controls/images/placeholder_control.h"

#include <cmath>

#include <QtGui/QPainter>

#include "core/colors.h"
#include "core/debug_log.h"

namespace zarn {

class PlaceholderBox::Cross : public QQuickPaintedItem {
public:
    explicit Cross(PlaceholderBox* box) : QQuickPaintedItem(box), m_box(box)
    {
        setAntialiasing(true);
    }
    void paint(QPainter* painter) override
    {
        const Look& look = m_box->look();
        // A pen is centred on its line, so the rectangle moves in by half the stroke to keep the
        // outline within the item: a stroke of 2 on 400x400 draws a 398x398 rectangle at (1, 1).
        const qreal half = look.strokeWidth / 2;
        const QRectF rect = QRectF(0, 0, width(), height()).adjusted(half, half, -half, -half);
        // Qt draws a pen of width 0 as a one-pixel line, so a zero stroke has to stop here to draw
        // nothing.
        if (look.strokeWidth <= 0 || rect.isEmpty())
            return;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(look.color, look.strokeWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect);
        painter->drawLine(rect.topLeft(), rect.bottomRight());
        painter->drawLine(rect.topRight(), rect.bottomLeft());
    }

private:
    PlaceholderBox* m_box;
};

PlaceholderBox::PlaceholderBox(QQuickItem* parent) : RenderBox(parent), m_cross(new Cross(this)) {}

PlaceholderBox::~PlaceholderBox()
{
    if (m_child && m_child->parentItem() == this)
        m_child->setParentItem(nullptr);
}

void PlaceholderBox::setLook(const Look& look)
{
    if (look == m_look)
        return;
    m_look = look;
    markNeedsLayout();
    // A change of colour alone leaves the cross at its size, so it needs its own repaint.
    m_cross->update();
}

void PlaceholderBox::setChild(layout::RenderBox* child)
{
    if (child == m_child)
        return;
    if (m_child && m_child->parentItem() == this)
        m_child->setParentItem(nullptr);
    m_child = child;
    if (child) {
        child->setParentItem(this);
        // Keeps the child above the cross, which stays at the default z of 0.
        child->setZ(1);
    }
    markNeedsLayout();
}

QSizeF PlaceholderBox::performLayout(const layout::BoxConstraints& constraints)
{
    // Unbounded sides are limited to the fallback size.
    layout::BoxConstraints limited = constraints;
    // Constraining the fallback keeps the maximum from falling below the minimum: with a minimum
    // width of 500 and a fallback of 400, the limit becomes 500.
    if (!limited.hasBoundedWidth())
        limited.maxW = limited.constrainWidth(m_look.fallbackWidth);
    if (!limited.hasBoundedHeight())
        limited.maxH = limited.constrainHeight(m_look.fallbackHeight);
    QSizeF size = limited.biggest();
    if (m_child) {
        // The child gets the limited constraints too, and its size replaces the biggest one; the
        // cross then covers whichever size was chosen.
        size = m_child->layout(limited);
        m_child->setPosition({0, 0});
    }
    m_cross->setPosition({0, 0});
    m_cross->setSize(size);
    return size;
}

PlaceholderControl::PlaceholderControl(ControlHost& host)
    : ControlElement(host), m_box(new PlaceholderBox)
{
}

PlaceholderControl::~PlaceholderControl()
{
    delete m_box;
}

layout::RenderBox* PlaceholderControl::box() const
{
    return m_box;
}

void PlaceholderControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("Placeholder build: ", controlId());
    // Negative, infinite and NaN numbers give the fallback, but zero is kept, so a stroke width of
    // 0 hides the cross.
    const auto size = [&control](const char* name, double fallback) {
        const double v = control.attrDouble(name, fallback);
        return std::isfinite(v) && v >= 0 ? v : fallback;
    };
    PlaceholderBox::Look look;
    look.fallbackWidth = size("fallbackWidth", 400);
    look.fallbackHeight = size("fallbackHeight", 400);
    look.strokeWidth = size("strokeWidth", 2);
    look.color = QColor::fromRgba(
        attrColor(control, "color", context.colorScheme).value_or(0xFF455A64));
    m_box->setLook(look);
    const std::vector<ControlPtr> children = visibleChildren(model);
    m_box->setChild(children.empty() ? nullptr
                                     : childBox(children.front()->id, childContext(model, context)));
}

} // namespace zarn
