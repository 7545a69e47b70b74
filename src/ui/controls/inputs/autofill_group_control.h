#pragma once
// The autofill group: the text fields inside its "content" child belong together for the
// platform's autofill service, and "disposeAction" ("commit" or "cancel") says what becomes of
// their data when the group goes away. The desktop platforms this client runs on offer no
// autofill service, which the group logs once; its content is built as it is, without the
// common wrappers.

#include "decode/input_decoration.h"
#include "ui/host/control_element.h"

namespace zarn {

namespace layout {
class SingleChildBox;
}

class AutofillGroupControl : public ControlElement {
public:
    explicit AutofillGroupControl(ControlHost& host);
    ~AutofillGroupControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    AutofillContextAction disposeAction() const { return m_disposeAction; }

private:
    layout::SingleChildBox* m_box;
    AutofillContextAction m_disposeAction = AutofillContextAction::commit;
};

} // namespace zarn
