#pragma once
// The banner ("banner"): a Material 3 banner at the top of the window, shown by the page's
// message host while "open" is true: an optional leading element, the content and a row of
// actions (beside the content when they fit, else below it, always below with
// "forceActionsBelow"), over a divider. Showing it sends "visible". It takes no room in the page.

#include <memory>
#include <vector>

#include "ui/host/control_element.h"

namespace zarn {

namespace layout {
class ConstrainedBox;
class FlexBox;
class PaddingBox;
}

class ContainerBox;
class OverflowBarBox;

class BannerControl : public ControlElement {
public:
    explicit BannerControl(ControlHost& host);
    ~BannerControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    ContainerBox* surface() const { return m_surface; }

private:
    void buildBanner(const ControlViewModel& model, const BuildContext& context);

    layout::ConstrainedBox* m_empty;
    ContainerBox* m_surface;
    layout::FlexBox* m_column;  // the row (or content and actions) over the divider
    layout::PaddingBox* m_rowPad;
    layout::FlexBox* m_row;     // leading, content, actions beside
    layout::PaddingBox* m_leadingPad;
    layout::PaddingBox* m_contentPad;
    layout::PaddingBox* m_actionsPad;
    layout::ConstrainedBox* m_actionsMin;
    OverflowBarBox* m_actions;
    ContainerBox* m_divider;
    bool m_lastOpen = false;
    std::unique_ptr<QObject> m_context;
};

} // namespace zarn
