#pragma once
// "zarnapp": a second, independent application inside a page, with its own store, session and
// reconnection policy. Its connection failures reach the enclosing application's Python side as
// "error" events of this control.

#include "ui/host/control_element.h"
#include "ui/app/zarn_app_errors_handler.h"

namespace zarn {

class ZarnApp;

class ZarnAppControl : public ControlElement {
public:
    explicit ZarnAppControl(ControlHost& host);
    ~ZarnAppControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ZarnApp* app() const { return m_app; }

private:
    ZarnAppErrorsHandler m_errorsHandler;
    ZarnApp* m_app;
};

} // namespace zarn
