#pragma once
// The top of a tree of boxes: lays its content box out once per frame, before the frame is
// drawn, when anything below it was marked dirty.

#include <QtQuick/QQuickItem>

#include "ui/layout/box_constraints.h"

namespace zarn::layout {

class RenderBox;

class LayoutRoot : public QQuickItem {
    Q_OBJECT
  public:
    enum class Sizing {
        // The content fills the root exactly; the root's own size comes from outside (a window,
        // anchors, a parent item).
        Fill,
        // The root reports the content's natural size as its implicit size (for content hosted
        // in a QML visual). Explicit width or height, when set, are passed down as tight.
        Content,
    };

    explicit LayoutRoot(QQuickItem* parent = nullptr);

    // The box laid out by this root: the first box among its child items unless set here.
    RenderBox* content() const;
    void setContent(RenderBox* box);

    Sizing sizing() const { return m_sizing; }
    void setSizing(Sizing sizing);
    // Upper bound of the natural size in Content sizing (unbounded by default).
    void setMaxContentSize(QSizeF size);

    // Asks for a layout pass before the next frame; many calls in one frame make one pass.
    void scheduleLayout();
    // Runs the pass now (also without a window).
    void layoutNow();
    // Number of passes that laid the content out; for diagnostics and tests.
    int passCount() const { return m_passCount; }

  signals:
    // After each pass that laid the content out.
    void laidOut();

  protected:
    // Called at the start of every pass, before the content is looked at; the place to bring
    // the box tree up to date.
    virtual void beforeLayout() {}
    void updatePolish() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

  private:
    RenderBox* m_content = nullptr;
    Sizing m_sizing = Sizing::Fill;
    QSizeF m_maxContentSize{kInfinity, kInfinity};
    int m_passCount = 0;
    bool m_inPass = false;
    bool m_repeat = false;
};

} // namespace zarn::layout
