#pragma once
// The linear progress indicator: a track across the width it is given with the active
// indicator over it, filled to the value or running the indeterminate animation.

#include "ui/controls/images/progress_indicator.h"
#include "ui/host/control_element.h"
#include "ui/paint/decoration_geometry.h"

namespace zarn {

class LinearProgressItem : public ProgressIndicatorItem {
    Q_OBJECT
public:
    explicit LinearProgressItem(QQuickItem* parent = nullptr);
    void setRadii(const paint::CornerRadii& radii);
    void setRightToLeft(bool rightToLeft);
    // The spans of the active indicator, as fractions of the width from the start edge.
    std::vector<std::pair<double, double>> activeSpans() const;
    void paint(QPainter* painter) override;

private:
    paint::CornerRadii m_radii;
    bool m_rightToLeft = false;
};

class ProgressBarBox : public ProgressIndicatorBox {
    Q_OBJECT
public:
    explicit ProgressBarBox(QQuickItem* parent = nullptr);
    LinearProgressItem* bar() const { return static_cast<LinearProgressItem*>(indicator()); }
    void setMinHeight(qreal height);

protected:
    QSizeF sizeFor(const layout::BoxConstraints& constraints) const override;

private:
    qreal m_minHeight = 4;
};

class ProgressBarControl : public ControlElement {
public:
    explicit ProgressBarControl(ControlHost& host);
    ~ProgressBarControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ProgressBarBox* barBox() const { return m_box; }

private:
    ProgressBarBox* m_box;
};

} // namespace zarn
