#pragma once
// The base of every layout box: an item that takes box constraints from its parent, picks its
// size within them and positions its own children.

#include <optional>

#include <QtQuick/QQuickItem>

#include "ui/layout/box_constraints.h"
#include "ui/layout/layout_types.h"

namespace zarn::layout {

class LayoutRoot;

// Boxes form a tree through their items: the layout parent of a box is its nearest ancestor item
// that is a box, plain items in between are passed through. A LayoutRoot ends the tree and runs
// the layout pass, once per frame, for the boxes marked dirty below it.
class RenderBox : public QQuickItem {
    Q_OBJECT
  public:
    explicit RenderBox(QQuickItem* parent = nullptr);
    ~RenderBox() override;

    // Lays the box out under `constraints`, sets its item size and returns it. A clean box
    // asked again with the constraints of its last layout returns its size without work.
    QSizeF layout(const BoxConstraints& constraints);

    // Marks this box and its layout ancestors dirty and asks their root for a layout pass.
    void markNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }

    QSizeF layoutSize() const { return m_size; }
    const BoxConstraints& lastConstraints() const { return m_constraints; }
    // How often performLayout ran; for diagnostics and tests.
    int layoutCount() const { return m_layoutCount; }

    // Distance from the top of the box to the baseline of its first line of text, if any.
    virtual std::optional<qreal> baseline() const { return std::nullopt; }

    // Data read by the parent: the flex factor and fit inside a row or column (0: not flexible),
    // and the edges and size of a positioned child of a stack. Changing either lays the parent
    // out again.
    int flex() const { return m_flex; }
    FlexFit fit() const { return m_fit; }
    void setFlex(int flex, FlexFit fit = FlexFit::Tight);
    const Positioned& positioned() const { return m_positioned; }
    bool isPositioned() const { return m_isPositioned; }
    void setPositioned(const Positioned& positioned);

    // The nearest box among the ancestor items, or null.
    RenderBox* layoutParent() const;
    static RenderBox* fromItem(QQuickItem* item);

  protected:
    // Computes the size for `constraints` and lays out and positions the children. The result
    // is clamped into the constraints by layout().
    virtual QSizeF performLayout(const BoxConstraints& constraints) = 0;

    void itemChange(ItemChange change, const ItemChangeData& value) override;

  private:
    friend class MultiChildBox;
    void propagateNeedsLayout();

    BoxConstraints m_constraints;
    QSizeF m_size;
    int m_layoutCount = 0;
    int m_flex = 0;
    FlexFit m_fit = FlexFit::Tight;
    bool m_needsLayout = true;
    bool m_hasLayout = false;
    bool m_isPositioned = false;
    bool m_listed = false; // scratch mark of MultiChildBox::setChildren
    Positioned m_positioned;
};

} // namespace zarn::layout
