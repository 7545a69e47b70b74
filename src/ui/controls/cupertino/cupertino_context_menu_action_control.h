#pragma once
// An action of an iOS context menu ("cupertinocontextmenuaction"): its "content" child, else the
// text "text" cut with an ellipsis, with the "trailingIcon" at the end; semibold for
// "isDefaultAction", red for "isDestructiveAction". A press, unless disabled, sends "click" and
// closes the menu (the top-most route). Built without the common wrappers.

#include "ui/host/control_element.h"

namespace zarn {

class CupertinoActionBox;

class CupertinoContextMenuActionControl : public ControlElement {
public:
    explicit CupertinoContextMenuActionControl(ControlHost& host);
    ~CupertinoContextMenuActionControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    CupertinoActionBox* actionBox() const { return m_box; }

private:
    CupertinoActionBox* m_box;
};

} // namespace zarn
