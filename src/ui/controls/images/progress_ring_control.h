#pragma once
// The circular progress indicator: an arc from the top, clockwise, over the value, or the
// indeterminate arc that grows, shrinks and turns.

#include "decode/named_choices.h"
#include "ui/controls/images/progress_indicator.h"
#include "ui/host/control_element.h"

namespace zarn {

class CircularProgressItem : public ProgressIndicatorItem {
    Q_OBJECT
public:
    explicit CircularProgressItem(QQuickItem* parent = nullptr);
    void setStroke(qreal width, std::optional<StrokeCap> cap, qreal align);
    qreal strokeWidth() const { return m_strokeWidth; }
    qreal strokeAlign() const { return m_strokeAlign; }
    // How far the stroke reaches outside the indicator's box.
    qreal outset() const;
    // The arc drawn now: start angle and sweep in degrees, clockwise from the top.
    std::pair<double, double> arc() const;
    void paint(QPainter* painter) override;

private:
    qreal m_strokeWidth = 4;
    std::optional<StrokeCap> m_cap;
    qreal m_strokeAlign = 0;
};

class ProgressRingBox : public ProgressIndicatorBox {
    Q_OBJECT
public:
    explicit ProgressRingBox(QQuickItem* parent = nullptr);
    CircularProgressItem* ring() const { return static_cast<CircularProgressItem*>(indicator()); }

protected:
    QSizeF sizeFor(const layout::BoxConstraints& constraints) const override;
    QRectF itemRect(QSizeF size) const override;
};

class ProgressRingControl : public ControlElement {
public:
    explicit ProgressRingControl(ControlHost& host);
    ~ProgressRingControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ProgressRingBox* ringBox() const { return m_box; }

private:
    ProgressRingBox* m_box;
};

} // namespace zarn
