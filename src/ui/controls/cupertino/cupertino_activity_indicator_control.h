#pragma once
// The iOS-style activity indicator: eight rounded ticks around a circle of "radius" (10), the
// brightest one stepping round once a second while "animating" (true), in "color" (the iOS
// label grey by default). It takes no input.

#include <optional>

#include <QtCore/QVariantAnimation>
#include <QtQuick/QQuickPaintedItem>

#include "core/colors.h"
#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"

namespace zarn {

class CupertinoSpinnerItem : public QQuickPaintedItem {
    Q_OBJECT
public:
    static constexpr int kTicks = 8;

    explicit CupertinoSpinnerItem(QQuickItem* parent = nullptr);

    void setColor(Color color);
    void setAnimating(bool animating);
    bool animating() const;
    // The tick drawn brightest now (0 at the top, clockwise).
    int headTick() const { return m_head; }
    // The opacity of tick `i` now.
    double tickOpacity(int i) const;

    void paint(QPainter* painter) override;

private:
    QVariantAnimation m_turn;
    Color m_color = 0xFF000000;
    int m_head = 0;
};

class CupertinoActivityIndicatorBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit CupertinoActivityIndicatorBox(QQuickItem* parent = nullptr);
    CupertinoSpinnerItem* spinner() const { return m_spinner; }
    void setRadius(double radius);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    CupertinoSpinnerItem* m_spinner;
    double m_radius = 10;
};

class CupertinoActivityIndicatorControl : public ControlElement {
public:
    explicit CupertinoActivityIndicatorControl(ControlHost& host);
    ~CupertinoActivityIndicatorControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    CupertinoActivityIndicatorBox* indicatorBox() const { return m_box; }

private:
    CupertinoActivityIndicatorBox* m_box;
};

} // namespace zarn
