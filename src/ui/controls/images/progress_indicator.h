#pragma once
// What the linear and circular progress indicators share: a painted item that shows a value
// (animating from the previous one) or, without a value, runs the indeterminate animation on
// Qt's animation clock, and tells screen readers its label and value.

#include <optional>

#include <QtCore/QVariantAnimation>
#include <QtGui/QColor>
#include <QtQuick/QQuickPaintedItem>

#include "ui/layout/render_box.h"

namespace zarn {

class ProgressIndicatorItem : public QQuickPaintedItem {
    Q_OBJECT
    // What the value interface of screen readers reads.
    Q_PROPERTY(double value READ accessibleValue NOTIFY valueChanged)
    Q_PROPERTY(double from READ accessibleFrom CONSTANT)
    Q_PROPERTY(double to READ accessibleTo CONSTANT)
public:
    // `cycleMs` is the period of the indeterminate animation; value changes take `valueMs` on
    // `valueCurve`.
    ProgressIndicatorItem(int cycleMs, int valueMs, const QEasingCurve& valueCurve,
                          QQuickItem* parent = nullptr);

    // A value from 0 to 1 (others are clamped, a value that is no number is 0), or none for the
    // indeterminate indicator.
    void setValue(std::optional<double> value);
    std::optional<double> value() const { return m_target; }
    // The value drawn now (while a change animates, between the old and the new one).
    double shownValue() const { return m_shown; }
    void setColors(const QColor& indicator, const QColor& track);
    QColor indicatorColor() const { return m_indicator; }
    QColor trackColor() const { return m_track; }
    // The value screen readers hear: the semantics value when given, else the percentage.
    void setSemanticsValue(std::optional<double> value);

    // Where the indeterminate animation stands, in milliseconds into its cycle.
    double cycleTime() const;
    bool animating() const;

    double accessibleValue() const;
    double accessibleFrom() const { return 0; }
    double accessibleTo() const { return m_semanticsValue ? *m_semanticsValue : 100; }

signals:
    void valueChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void updateRunning();

    QVariantAnimation m_cycle;
    QVariantAnimation m_valueMotion;
    std::optional<double> m_target;
    double m_shown = 0;
    std::optional<double> m_semanticsValue;
    QColor m_indicator, m_track;
};

// A box that sizes its indicator item: the width and height it asks for within the constraints.
class ProgressIndicatorBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit ProgressIndicatorBox(ProgressIndicatorItem* item, QQuickItem* parent = nullptr);
    ProgressIndicatorItem* indicator() const { return m_item; }

protected:
    // The size for `constraints`.
    virtual QSizeF sizeFor(const layout::BoxConstraints& constraints) const = 0;
    // The item's rectangle inside a box of `size` (it may paint beyond the box).
    virtual QRectF itemRect(QSizeF size) const { return QRectF(QPointF(0, 0), size); }
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    ProgressIndicatorItem* m_item;
};

// A cubic easing curve through (x1, y1) and (x2, y2), as CSS writes cubic-bezier().
QEasingCurve cubicCurve(double x1, double y1, double x2, double y2);
// `curve` over the part `begin` to `end` of `t` (0 before, 1 after), as an interval curve.
double intervalValue(const QEasingCurve& curve, double begin, double end, double t);

} // namespace zarn
