#pragma once
// The merge-semantics wrapper: its whole content speaks to screen readers as one node, named by
// everything the content says, in the role of the first part that has one.

#include "ui/host/control_element.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

class MergeSemanticsBox : public layout::SingleChildBox {
    Q_OBJECT
public:
    explicit MergeSemanticsBox(QQuickItem* parent = nullptr);
    // Collects what the content says into this box and leaves the content's own nodes out.
    void merge();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
};

class MergeSemanticsControl : public ControlElement {
public:
    explicit MergeSemanticsControl(ControlHost& host);
    ~MergeSemanticsControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    MergeSemanticsBox* mergeBox() const { return m_box; }

private:
    MergeSemanticsBox* m_box;
};

} // namespace zarn
