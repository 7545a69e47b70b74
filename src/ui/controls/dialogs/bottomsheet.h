#pragma once
// The bottom sheet ("bottomsheet"): a modal route whose sheet slides up from the bottom edge
// while "open" is true, with its "content", an optional drag handle, dragging down to dismiss
// ("enableDrag") and a barrier press closing it while "dismissible". Its end writes "open" back
// as "false" and sends "dismiss" once, however it closed. It takes no room in the page.

#include <memory>

#include "ui/host/control_element.h"

namespace zarn {

namespace layout {
class AlignBox;
class ConstrainedBox;
class FlexBox;
class ItemBox;
class PaddingBox;
}

class ContainerBox;
class DialogRouteOwner;
struct DialogRouteSpec;

class BottomSheetControl : public ControlElement {
public:
    explicit BottomSheetControl(ControlHost& host);
    ~BottomSheetControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    ContainerBox* sheet() const { return m_sheet; }
    ContainerBox* dragHandle() const { return m_handle; }
    DialogRouteOwner& owner() const { return *m_owner; }

private:
    void buildSheet(const ControlViewModel& model, const BuildContext& context);
    DialogRouteSpec routeSpec(const Control& control, const BuildContext& context) const;

    layout::ConstrainedBox* m_empty;
    ContainerBox* m_sheet;
    layout::FlexBox* m_column;
    layout::PaddingBox* m_handleArea;
    layout::AlignBox* m_handleAlign;
    ContainerBox* m_handle;
    layout::PaddingBox* m_body;
    layout::ItemBox* m_error = nullptr;
    std::unique_ptr<DialogRouteOwner> m_owner;
};

} // namespace zarn
