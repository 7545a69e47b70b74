#pragma once
// The navigation bar: destinations (its unnamed children) side by side at the bottom of a view,
// each an icon in a pill-shaped indicator that grows in when it is selected, a label below it
// as "labelBehavior" says, an optional badge; a choice writes "selectedIndex" and sends "change".

#include <memory>
#include <optional>
#include <vector>

#include "decode/named_choices.h"
#include "decode/widget_state.h"
#include "theme/theme.h"
#include "ui/controls/navigation/destination_group.h"
#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn {

class DestinationBox;

// The bar's box: its surface and the destinations laid out in equal widths.
class NavigationBarBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit NavigationBarBox(QQuickItem* parent = nullptr);
    void setDestinations(std::vector<layout::RenderBox*> boxes);
    void setSurface(Color color, const std::vector<BoxShadow>& shadows);
    void setBarHeight(double height);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    std::vector<layout::RenderBox*> m_boxes;
    paint::DecoratedBoxItem* m_surface;
    double m_height = 80;
};

class NavigationBarControl : public ControlElement {
public:
    explicit NavigationBarControl(ControlHost& host);
    ~NavigationBarControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    const DestinationGroup& group() const { return *m_group; }

private:
    void refreshLook(int i);

    NavigationBarBox* m_box;
    std::unique_ptr<DestinationGroup> m_group;
    std::vector<std::unique_ptr<DestinationFaces>> m_faces;
    std::vector<DestinationFace> m_destinations;
    ThemePtr m_theme;
    BuildContext m_childContext;
    NavigationDestinationLabelBehavior m_labelBehavior = NavigationDestinationLabelBehavior::alwaysShow;
    std::optional<Color> m_indicatorColor;
    std::optional<WidgetStateProperty<Color>> m_overlay;
    double m_indicatorRadius = 16;
};

} // namespace zarn
