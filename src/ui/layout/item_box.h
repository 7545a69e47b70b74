#pragma once
// Brings an item without box layout into the tree (a Text, a QML visual): the item's implicit
// size, kept within the constraints, is the box's size, and the item fills the box.

#include <QtCore/QPointer>

#include "ui/layout/render_box.h"

namespace zarn::layout {

class ItemBox : public RenderBox {
    Q_OBJECT
  public:
    explicit ItemBox(QQuickItem* parent = nullptr);

    QQuickItem* item() const { return m_item; }
    // Makes `item` the wrapped item, as child item of this box; the previous one is detached.
    // A change of the item's implicit size lays the box out again.
    void setItem(QQuickItem* item);

    // For items whose height depends on their width (wrapping text): the width is set first and
    // the implicit height read afterwards.
    bool heightForWidth() const { return m_heightForWidth; }
    void setHeightForWidth(bool enabled);

    // The item's baseline offset, when it has one (text).
    std::optional<qreal> baseline() const override;

  protected:
    QSizeF performLayout(const BoxConstraints& constraints) override;

  private:
    void implicitSizeChanged();

    QPointer<QQuickItem> m_item;
    QMetaObject::Connection m_widthConnection;
    QMetaObject::Connection m_heightConnection;
    bool m_heightForWidth = false;
    bool m_inLayout = false;
};

} // namespace zarn::layout
