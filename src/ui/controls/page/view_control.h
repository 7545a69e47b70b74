#pragma once
// One view of the page, built by the page's navigator as a scaffold: app bar, the content
// controls in a scrollable padded column, drawers, floating action button and navigation bar,
// with the page's overlay elements above the body and the loading page above everything.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QPointer>

#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"
#include "ui/page/loading_page.h"

namespace zarn {

namespace layout {
class ConstrainedBox;
class FlexBox;
class PaddingBox;
class RenderBox;
class StackBox;
} // namespace layout

class ContainerBox;
class DrawerSync;
class LoadingPage;
class ScaffoldBox;
class ScrollableControl;

// What the page hands each view besides its record.
struct ViewInputs {
    // Elements stacked above the body: overlay controls and the page media observer for the top
    // view.
    // Guarded: the page owns these and may go before a view it handed them to builds again.
    std::vector<QPointer<layout::RenderBox>> overlays;
    QPointer<LoadingPage> loadingPage;
    std::optional<bool> pageAdaptive;
    bool cupertino = false;
    bool isTop = false;
    // Not the first view: its app bar shows a back button.
    bool canPop = false;
    bool operator==(const ViewInputs&) const = default;
};

// The element for "view" children of a page; a "view" anywhere else is an unknown control.
std::unique_ptr<ControlElement> makeViewControl(ControlHost& host);

class ViewControl : public ControlElement {
public:
    explicit ViewControl(ControlHost& host);
    ~ViewControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    // Rebuilds the view when the inputs changed.
    void setInputs(const ViewInputs& inputs);
    const ViewInputs& inputs() const { return m_inputs; }

    ScaffoldBox* scaffold() const { return m_scaffold; }
    layout::FlexBox* column() const { return m_column; }
    ScrollableControl& scrollable() const { return *m_scrollable; }

private:
    ViewInputs m_inputs;
    ScaffoldBox* m_scaffold;
    layout::FlexBox* m_column;
    layout::PaddingBox* m_padding;
    layout::ConstrainedBox* m_expand;
    layout::StackBox* m_bodyStack;
    ContainerBox* m_decorated = nullptr;
    std::unique_ptr<ScrollableControl> m_scrollable;
    std::unique_ptr<DrawerSync> m_drawers;
};

} // namespace zarn
