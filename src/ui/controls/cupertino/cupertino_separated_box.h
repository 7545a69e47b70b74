#pragma once
// Boxes in a line with iOS hairlines between them: the actions of an alert dialog (side by side
// or stacked), of an action sheet and of a context menu. Stacked boxes take the whole width and
// at least the minimum height; side by side they share the width equally and take the height of
// the tallest. The boxes belong to the caller.

#include <vector>

#include <QtCore/QPointer>

#include "core/colors.h"
#include "ui/layout/render_box.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn {

class CupertinoSeparatedBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit CupertinoSeparatedBox(QQuickItem* parent = nullptr);
    ~CupertinoSeparatedBox() override;

    void setChildren(const std::vector<layout::RenderBox*>& children);
    const std::vector<QPointer<layout::RenderBox>>& children() const { return m_children; }
    // Side by side (true) or stacked.
    void setSideBySide(bool sideBySide);
    bool sideBySide() const { return m_sideBySide; }
    void setSeparator(Color color, double thickness);
    void setMinExtent(double height);
    // Lets go of the children (their owners are going).
    void releaseChildren();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    std::vector<QPointer<layout::RenderBox>> m_children;
    std::vector<paint::DecoratedBoxItem*> m_lines;
    Color m_color = 0x4D000000;
    double m_thickness = 1;
    double m_minExtent = 0;
    bool m_sideBySide = false;
};

} // namespace zarn
