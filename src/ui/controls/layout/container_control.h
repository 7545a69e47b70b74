#pragma once
// The container: a sized, padded, aligned and decorated box with one child ("content"), with
// optional click, tap-down, long-press and hover handling, an ink ripple, a link to open and an
// implicit animation of its look.

#include <memory>
#include <optional>

#include "decode/animations.h"
#include "ui/host/control_element.h"
#include "ui/host/zarn_store_mixin.h"
#include "ui/controls/layout/container_box.h"

namespace zarn {

class ImplicitAnimation;

class ContainerControl : public ControlElement {
public:
    explicit ContainerControl(ControlHost& host);
    ~ContainerControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ContainerBox* containerBox() const { return m_box; }

private:
    void showLook(const ContainerLook& look,
                  const std::optional<ImplicitAnimationDetails>& animate);

    ContainerBox* m_box;
    std::unique_ptr<ImplicitAnimation> m_animation;
    StoreConnectorPtr<PageArgsModel> m_pageArgs;
    // The look on screen; while a change animates, where it started and where it goes (made on
    // the first animated change: most containers never animate).
    struct Motion {
        ContainerLook from, target;
    };
    ContainerLook m_shown;
    std::unique_ptr<Motion> m_motion;
    bool m_animatedBefore = false;
    bool m_onAnimationEnd = false;
    std::string m_url;
    bool m_onClick = false;
};

} // namespace zarn
