#pragma once
// An action of an iOS action sheet ("cupertinoactionsheetaction"): its "content" child, else the
// text "text", 20 in the iOS blue (semibold for "isDefaultAction", red for
// "isDestructiveAction"), in a row at least 57 high; a press sends "click" unless the action or
// its sheet is disabled. Without either it shows the error element.

#include "core/colors.h"
#include "core/page_media.h"
#include "ui/host/control_element.h"

namespace zarn {

class CupertinoActionBox;
struct Theme;

// The colour of an iOS action's text: the theme's primary, red when destructive.
Color cupertinoActionColor(const Control& control, const Theme& theme, Brightness brightness);

class CupertinoActionSheetActionControl : public ControlElement {
public:
    explicit CupertinoActionSheetActionControl(ControlHost& host);
    ~CupertinoActionSheetActionControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    CupertinoActionBox* actionBox() const { return m_box; }

private:
    CupertinoActionBox* m_box;
};

} // namespace zarn
