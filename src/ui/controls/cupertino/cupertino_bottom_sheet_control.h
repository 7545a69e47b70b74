#pragma once
// The iOS modal popup ("cupertinobottomsheet"): its "content" slides up from the bottom edge as a
// modal route while "open" is true, over the iOS barrier, which closes it on a press unless
// "modal". A wheel picker as its content (a picker, date picker or timer picker) is framed in a
// box "height" high (220) with "padding" on "bgcolor" (the system background). The end writes
// "open" back as "false" and sends "dismiss" once, however it closed. It takes no room in the
// page.

#include <memory>
#include <string>

#include <QtCore/QPointer>

#include "ui/host/control_element.h"

namespace zarn {

namespace layout {
class ConstrainedBox;
}

class ContainerBox;
class DialogRouteOwner;
struct DialogRouteSpec;

// True for the types the sheet frames at its height: the wheel pickers.
bool framedInCupertinoSheet(const std::string& type);

class CupertinoBottomSheetControl : public ControlElement {
public:
    explicit CupertinoBottomSheetControl(ControlHost& host);
    ~CupertinoBottomSheetControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    // What the route shows: the frame around a picker, or the content as it is.
    ContainerBox* frame() const { return m_frame; }
    DialogRouteOwner& owner() const { return *m_owner; }

private:
    void buildBody(const ControlViewModel& model, const BuildContext& context);
    DialogRouteSpec routeSpec(const Control& control, const BuildContext& context) const;

    layout::ConstrainedBox* m_empty;
    layout::ConstrainedBox* m_nothing;
    ContainerBox* m_frame;
    QPointer<layout::RenderBox> m_content;
    bool m_framed = false;
    std::unique_ptr<DialogRouteOwner> m_owner;
};

} // namespace zarn
