#pragma once
// A box with any number of child boxes in a fixed order, which is also their painting order
// (the first at the bottom).

#include <vector>

#include "ui/layout/render_box.h"

namespace zarn::layout {

class MultiChildBox : public RenderBox {
    Q_OBJECT
  public:
    explicit MultiChildBox(QQuickItem* parent = nullptr);

    // Boxes among the child items, in order. A box given this box as item parent is appended.
    const std::vector<RenderBox*>& children() const { return m_children; }

    // Puts `child` at `index` (appended when out of range), moving it from where it was.
    void insertChild(RenderBox* child, int index = -1);
    // Detaches `child` (not deleted).
    void removeChild(RenderBox* child);
    // Makes `children` the child boxes in this order: boxes not in the list are detached (not
    // deleted), new ones attached, the rest reordered.
    void setChildren(const std::vector<RenderBox*>& children);

    // The baseline of the first child that has one.
    std::optional<qreal> baseline() const override;

    // Right to left, the layouts that honour text direction (flex and wrap) mirror their
    // children horizontally: a row starts at the right, a column's start is its right edge.
    bool rightToLeft() const { return m_rightToLeft; }
    void setRightToLeft(bool rightToLeft);

  protected:
    // Moves every child to the mirror image of its place across the middle of a box `width`
    // wide; layouts call it at the end of a right-to-left pass.
    void mirrorChildren(qreal width);

    void itemChange(ItemChange change, const ItemChangeData& value) override;

  private:
    void restack();

    std::vector<RenderBox*> m_children;
    bool m_rightToLeft = false;
};

} // namespace zarn::layout
