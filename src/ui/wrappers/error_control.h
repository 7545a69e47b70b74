#pragma once
// The error element: a red box with the message and, below it, the details.

#include <string>

#include "ui/host/control_element.h"

class QQuickItem;

namespace zarn {

namespace layout {
class ItemBox;
}

class ErrorControl : public ControlElement {
public:
    // Host bookkeeping: the element type under which a host keeps an error element.
    static constexpr const char* kTypeTag = "\x01error";

    explicit ErrorControl(ControlHost& host, std::string message = {}, std::string details = {});
    ~ErrorControl() override;

    void setError(std::string message, std::string details);
    const std::string& message() const { return m_message; }
    const std::string& details() const { return m_details; }

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

private:
    std::string m_message;
    std::string m_details;
    layout::ItemBox* m_box = nullptr;
    QQuickItem* m_visual = nullptr;
};

} // namespace zarn
