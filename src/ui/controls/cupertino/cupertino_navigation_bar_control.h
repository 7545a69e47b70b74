#pragma once
// The iOS tab bar ("cupertinonavigationbar", and "navigationbar" under the adaptive rule): the
// navigation bar's destinations, each a 30 icon over its 10 label in "activeColor" (else
// "indicatorColor", else the theme's primary) when selected and "inactiveColor" (the iOS
// inactive grey) otherwise, on a 50 high bar of "bgColor" (the iOS bar background, blurred
// behind when translucent) under a hairline. A choice logs "Selected index: ", writes
// "selectedIndex" and sends "change".

#include <memory>
#include <vector>

#include "theme/theme.h"
#include "ui/controls/navigation/destination_group.h"
#include "ui/host/control_element.h"

namespace zarn {

class ContainerBox;
class NavigationBarBox;

class CupertinoNavigationBarControl : public ControlElement {
public:
    explicit CupertinoNavigationBarControl(ControlHost& host);
    ~CupertinoNavigationBarControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    const DestinationGroup& group() const { return *m_group; }
    ContainerBox* frame() const { return m_frame; }

private:
    void refreshLook(int i);

    ContainerBox* m_frame;
    NavigationBarBox* m_bar;
    std::unique_ptr<DestinationGroup> m_group;
    std::vector<std::unique_ptr<DestinationFaces>> m_faces;
    std::vector<DestinationFace> m_destinations;
    ThemePtr m_theme;
    Color m_active = 0, m_inactive = 0;
    double m_iconSize = 30;
};

} // namespace zarn
