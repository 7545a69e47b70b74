/*
 * Holds what progress indicators share: the value, the two animations and the value told to screen
 * readers. Without a value, a looping cycle drives repaints while the item is visible in a window;
 * with one, a short motion carries the shown value to its target. The box around the item takes
 * its size from sizeFor() and places the item with itemRect().
 */
#include "ui/controls/images/progress_indicator.h"

#include <algorithm>
#include <cmath>

#include <QtQuick/private/qaccessiblequickitem_p.h>

namespace zarn {

namespace {

// Qt Quick offers the value of sliders and the like to screen readers; this offers it for the
// indicators too.
class ProgressAccessible : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleQuickItem::interface_cast(type);
    }
    // Screen readers may read the value but not change it.
    void setCurrentValue(const QVariant&) override {}
};

// Qt asks with the object's class name and then with those of its base classes, so matching this
// one class covers the indicators derived from it. Null passes the question on.
QAccessibleInterface* progressFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String(ProgressIndicatorItem::staticMetaObject.className()))
        return new ProgressAccessible(static_cast<QQuickItem*>(object));
    return nullptr;
}

} // namespace

ProgressIndicatorItem::ProgressIndicatorItem(int cycleMs, int valueMs,
                                             const QEasingCurve& valueCurve, QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    // A static local is initialised once, so the factory is installed with the first indicator and
    // not again for later ones.
    static const bool installed = (QAccessible::installFactory(&progressFactory), true);
    (void)installed;
    setAntialiasing(true);
    m_cycle.setStartValue(0.0);
    m_cycle.setEndValue(1.0);
    m_cycle.setDuration(cycleMs);
    m_cycle.setLoopCount(-1);
    connect(&m_cycle, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_valueMotion.setDuration(valueMs);
    m_valueMotion.setEasingCurve(valueCurve);
    connect(&m_valueMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toDouble();
        update();
    });
}

void ProgressIndicatorItem::setValue(std::optional<double> value)
{
    // Only a missing value means indeterminate: 1.4 becomes 1, while NaN and infinity become 0.
    if (value)
        *value = std::isfinite(*value) ? std::clamp(*value, 0.0, 1.0) : 0.0;
    if (value == m_target)
        return;
    const bool wasDeterminate = m_target.has_value();
    m_target = value;
    m_valueMotion.stop();
    // Only a change from one value to another, in a window, is animated; anything else jumps. The
    // motion starts from what is shown, so a run from 0.2 to 0.8 that is at 0.5 when 1.0 arrives
    // goes on from 0.5.
    if (value && wasDeterminate && window()) {
        m_valueMotion.setStartValue(m_shown);
        m_valueMotion.setEndValue(*value);
        m_valueMotion.start();
    } else {
        m_shown = value.value_or(0.0);
    }
    // Reads m_target, so it has to come after the assignment.
    updateRunning();
    emit valueChanged();
    update();
}

void ProgressIndicatorItem::setColors(const QColor& indicator, const QColor& track)
{
    if (indicator == m_indicator && track == m_track)
        return;
    m_indicator = indicator;
    m_track = track;
    update();
}

void ProgressIndicatorItem::setSemanticsValue(std::optional<double> value)
{
    if (value && !std::isfinite(*value))
        value.reset();
    if (value == m_semanticsValue)
        return;
    m_semanticsValue = value;
    emit valueChanged();
}

double ProgressIndicatorItem::accessibleValue() const
{
    if (m_semanticsValue)
        return *m_semanticsValue;
    // Reports the target as a whole percentage, not the moving value: 0.456 gives 46. A semantics
    // value is passed on as it stands, without scaling.
    return m_target ? std::round(*m_target * 100) : 0;
}

double ProgressIndicatorItem::cycleTime() const
{
    return m_cycle.currentLoopTime();
}

bool ProgressIndicatorItem::animating() const
{
    return m_cycle.state() == QAbstractAnimation::Running;
}

void ProgressIndicatorItem::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        updateRunning();
}

void ProgressIndicatorItem::updateRunning()
{
    // The cycle runs only while someone can see it.
    const bool run = !m_target && window() && isVisible();
    if (run && m_cycle.state() != QAbstractAnimation::Running)
        m_cycle.start();
    else if (!run && m_cycle.state() != QAbstractAnimation::Stopped)
        m_cycle.stop();
}

ProgressIndicatorBox::ProgressIndicatorBox(ProgressIndicatorItem* item, QQuickItem* parent)
    : RenderBox(parent), m_item(item)
{
    item->setParentItem(this);
}

QSizeF ProgressIndicatorBox::performLayout(const layout::BoxConstraints& constraints)
{
    // The constraints have the last word on the size, and the item is placed within that final
    // size.
    const QSizeF size = constraints.constrain(sizeFor(constraints));
    const QRectF rect = itemRect(size);
    m_item->setPosition(rect.topLeft());
    m_item->setSize(rect.size());
    return size;
}

QEasingCurve cubicCurve(double x1, double y1, double x2, double y2)
{
    // The spline starts at (0, 0) and the last point ends it at (1, 1), so only the two control
    // points vary.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// The two early returns also cover begin equal to end, so the division never sees zero. From 0 to
// 750, a time of 375 asks the curve for its value at 0.5.
double intervalValue(const QEasingCurve& curve, double begin, double end, double t)
{
    if (t <= begin)
        return 0;
    if (t >= end)
        return 1;
    return curve.valueForProgress((t - begin) / (end - begin));
}

} // namespace zarn
