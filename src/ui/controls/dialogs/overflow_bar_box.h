#pragma once
// The action row of a dialog or a banner: the children side by side, `spacing` apart, placed
// along the row by the main-axis alignment; when they do not fit the width, one above the other,
// `overflowSpacing` apart, aligned to the end.

#include "ui/layout/layout_types.h"
#include "ui/layout/multi_child_box.h"

namespace zarn {

class OverflowBarBox : public layout::MultiChildBox {
    Q_OBJECT
public:
    explicit OverflowBarBox(QQuickItem* parent = nullptr);

    void setSpacing(double spacing);
    void setOverflowSpacing(double spacing);
    void setAlignment(layout::MainAxisAlignment alignment);
    // Whether the last layout stacked the children.
    bool overflowed() const { return m_overflowed; }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    double m_spacing = 8;
    double m_overflowSpacing = 0;
    layout::MainAxisAlignment m_alignment = layout::MainAxisAlignment::End;
    bool m_overflowed = false;
};

} // namespace zarn
