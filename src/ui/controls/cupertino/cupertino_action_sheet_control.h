#pragma once
// The iOS action sheet ("cupertinoactionsheet"): a rounded, translucent and blurred group with
// the "title" and "message" centred over its "action" children, stacked between hairlines, and
// the "cancel" child in a group of its own 8 below. Children take the sheet's disabled state and
// its parent's adaptive flag. It is usually the content of an iOS bottom sheet.
//
// Its actions ("cupertinoactionsheetaction"): the "content" child, else the text "text", 20 in
// the iOS blue (semibold for "isDefaultAction", red for "isDestructiveAction"); a press sends
// "click" unless the action or its sheet is disabled.

#include <memory>
#include <vector>

#include "ui/host/control_element.h"

namespace zarn {

namespace layout {
class FlexBox;
class PaddingBox;
}

class ContainerBox;
class CupertinoSeparatedBox;

class CupertinoActionSheetControl : public ControlElement {
public:
    explicit CupertinoActionSheetControl(ControlHost& host);
    ~CupertinoActionSheetControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ContainerBox* group() const { return m_group; }
    ContainerBox* cancelGroup() const { return m_cancelGroup; }

private:
    layout::PaddingBox* m_outer;
    layout::FlexBox* m_column;
    ContainerBox* m_group;
    CupertinoSeparatedBox* m_list;
    layout::FlexBox* m_header;
    layout::PaddingBox* m_headerPad;
    ContainerBox* m_cancelGroup;
    std::shared_ptr<const TextStyle> m_titleStyle, m_messageStyle;
};

} // namespace zarn
