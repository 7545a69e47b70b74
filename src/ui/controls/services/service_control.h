#pragma once
// What the service controls (file picker, haptic feedback, shake detector, semantics service)
// share: they draw nothing and take no room, so their element is an empty box without the common
// wrappers; their work goes on beside the tree.

#include "core/zarn_session.h"
#include "ui/host/control_element.h"

namespace zarn {

namespace layout {
class ConstrainedBox;
}

class ServiceControl : public ControlElement {
public:
    explicit ServiceControl(ControlHost& host);
    ~ServiceControl() override;

    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }
    bool readsChildAttributes() const override { return false; }

protected:
    // Writes one line to the debug log the first time `flag` is seen unset.
    static void logOnce(bool& flag, const std::string& line);
    // Registers the control's method handler (again: the latest replaces the earlier); the
    // element removes it when it goes.
    void subscribe(MethodHandler handler);

private:
    layout::ConstrainedBox* m_box;
    bool m_subscribed = false;
};

} // namespace zarn
