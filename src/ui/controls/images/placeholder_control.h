#pragma once
// The placeholder: a box with its outline and both diagonals drawn, standing in for content
// yet to come; it takes the room it is given (its fallback size where that is unbounded), or
// the size of its child when it has one.

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtQuick/QQuickPaintedItem>

#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"

namespace zarn {

class PlaceholderBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit PlaceholderBox(QQuickItem* parent = nullptr);
    ~PlaceholderBox() override;

    struct Look {
        qreal fallbackWidth = 400, fallbackHeight = 400;
        QColor color = QColor::fromRgba(0xFF455A64);
        qreal strokeWidth = 2;
        bool operator==(const Look&) const = default;
    };
    void setLook(const Look& look);
    const Look& look() const { return m_look; }
    // Not owned (its host owns it).
    void setChild(layout::RenderBox* child);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    class Cross;
    Look m_look;
    Cross* m_cross;
    QPointer<layout::RenderBox> m_child;
};

class PlaceholderControl : public ControlElement {
public:
    explicit PlaceholderControl(ControlHost& host);
    ~PlaceholderControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::base; }

    PlaceholderBox* placeholderBox() const { return m_box; }

private:
    PlaceholderBox* m_box;
};

} // namespace zarn
