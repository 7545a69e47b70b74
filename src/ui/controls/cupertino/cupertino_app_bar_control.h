#pragma once
// The iOS navigation bar at the top of a view ("cupertinoappbar", and "appbar" under the
// adaptive rule): 44 high, the "leading" child at the start (or, when the view can go back and
// "automaticallyImplyLeading" holds, the iOS back chevron with "previousPageTitle"), the
// "middle" child (else "title") centred, the "trailing" child (else all "action" children in a
// row) at the end, on "bgcolor" (the iOS-style theme's bar colour) under a hairline, blurred
// behind when translucent and "backgroundFilterBlur" holds. It covers the content under it
// exactly when that colour is opaque: a translucent bar lets the view's body run under it.

#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QPointer>

#include "ui/controls/navigation/app_bar_control.h"
#include "ui/host/control_element.h"

namespace zarn {

namespace layout {
class FlexBox;
}

class ContainerBox;
class CupertinoActionBox;
class CupertinoBarBox;
class IconBox;
class TextBox;

class CupertinoAppBarControl : public ControlElement {
public:
    explicit CupertinoAppBarControl(ControlHost& host);
    ~CupertinoAppBarControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    // Set by the view or pagelet after it placed the bar.
    void setFrame(const AppBarFrame& frame);

    ContainerBox* frame() const { return m_frame; }
    // The implied back button while it shows, else null.
    CupertinoActionBox* backButton() const;
    // Whether the bar hides what lies under it (its colour is opaque).
    bool coversContent() const { return m_opaque; }

private:
    void placeParts();

    ContainerBox* m_frame;
    CupertinoBarBox* m_bar;
    layout::FlexBox* m_trailingRow;
    CupertinoActionBox* m_back;
    layout::FlexBox* m_backFace;
    IconBox* m_backIcon;
    TextBox* m_backLabel;
    AppBarFrame m_appFrame;
    QPointer<layout::RenderBox> m_leading, m_middle;
    std::vector<layout::RenderBox*> m_trailing;
    bool m_implyLeading = true;
    bool m_opaque = false;
    std::shared_ptr<const TextStyle> m_titleStyle, m_actionStyle;
};

} // namespace zarn
