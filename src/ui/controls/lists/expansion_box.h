#pragma once
// A header above a body that opens and closes: the body shows at a share of its height that an
// animation moves between 0 (closed) and 1 (open), clipped to that share. Expansion tiles and
// the panels of an expansion panel list are made of it.

#include <functional>

#include <QtCore/QPointer>

#include "ui/layout/render_box.h"

class QVariantAnimation;

namespace zarn {

class ExpansionBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit ExpansionBox(QQuickItem* parent = nullptr);
    ~ExpansionBox() override;

    void setHeader(layout::RenderBox* header);
    void setBody(layout::RenderBox* body);
    layout::RenderBox* body() const { return m_body; }

    // Opens or closes, over `durationMs` (0: at once).
    void setExpanded(bool expanded, int durationMs);
    bool expanded() const { return m_expanded; }
    // The body's shown share, 0 to 1.
    qreal openness() const { return m_openness; }
    bool isAnimating() const;

    // Each step of the openness, and once when an animation ends.
    std::function<void(qreal openness)> onOpenness;
    std::function<void()> onSettled;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    void setOpenness(qreal openness);

    // Parts may belong to hosts that go first.
    QPointer<layout::RenderBox> m_header;
    QPointer<layout::RenderBox> m_body;
    QVariantAnimation* m_animation = nullptr;
    qreal m_openness = 0;
    bool m_expanded = false;
};

} // namespace zarn
