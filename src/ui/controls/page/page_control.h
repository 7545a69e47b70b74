#pragma once
// The page: shows the top visible view, filling the window.

#include <memory>
#include <optional>

#include "decode/theme_mode.h"
#include "ui/app/control_element.h"

namespace zarn {

namespace layout {
class StackBox;
}

class WindowController;

class PageControl : public ControlElement {
public:
    explicit PageControl(ControlHost& host);
    ~PageControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    // The page's own "themeMode", or the enclosing page's when this page is nested.
    const std::optional<ThemeMode>& themeMode() const { return m_themeMode; }

private:
    layout::StackBox* m_box;
    std::optional<ThemeMode> m_themeMode;
    // Applies the window attributes and reports the window's events.
    std::unique_ptr<WindowController> m_window;
};

} // namespace zarn
