#pragma once
// The navigation rail: destinations (its unnamed children) down the side of a view, with an
// optional leading and trailing control, the group aligned from top (-1) to bottom (1); labels
// under every icon, under the selected one or none, or beside the icons when extended. A choice
// writes "selectedIndex" and sends "change". It needs a bounded height: without one it shows
// the error instead.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QPointer>

#include "theme/component_themes.h"
#include "theme/theme.h"
#include "ui/controls/navigation/destination_group.h"
#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn::layout {
class ItemBox;
}

namespace zarn {

class NavigationRailBox : public layout::RenderBox {
    Q_OBJECT
public:
    static constexpr double kDestinationGap = 12;

    explicit NavigationRailBox(QQuickItem* parent = nullptr);
    ~NavigationRailBox() override;

    // The boxes of leading and trailing belong to their hosts.
    void setParts(layout::RenderBox* leading, std::vector<layout::RenderBox*> destinations,
                  layout::RenderBox* trailing);
    void setWidth(double width);
    void setGroupAlignment(double alignment);
    void setSurface(Color color, const std::vector<BoxShadow>& shadows);
    // Makes the error shown in place of the rail under an unbounded height.
    std::function<layout::RenderBox*()> makeError;
    // Whether the last layout showed the error.
    bool showsError() const { return m_showsError; }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    // Host boxes, which may go before this box does.
    QPointer<layout::RenderBox> m_leading;
    QPointer<layout::RenderBox> m_trailing;
    std::vector<layout::RenderBox*> m_destinations;
    paint::DecoratedBoxItem* m_surface;
    layout::RenderBox* m_error = nullptr;
    double m_width = 80;
    double m_alignment = -1;
    bool m_showsError = false;
};

class NavigationRailControl : public ControlElement {
public:
    static constexpr const char* kUnboundedError = "Error displaying NavigationRail";
    static constexpr const char* kUnboundedDetails =
        "Control's height is unbounded. Either set \"expand\" property, set a fixed \"height\" "
        "or nest NavigationRail inside another control with a fixed height.";

    explicit NavigationRailControl(ControlHost& host);
    ~NavigationRailControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    const DestinationGroup& group() const { return *m_group; }
    NavigationRailBox* railBox() const { return m_box; }

private:
    void refreshLook(int i);

    NavigationRailBox* m_box;
    std::unique_ptr<DestinationGroup> m_group;
    std::vector<std::unique_ptr<DestinationFaces>> m_faces;
    std::vector<DestinationFace> m_destinations;
    std::unique_ptr<ControlElement> m_error;
    ThemePtr m_theme;
    BuildContext m_childContext;
    NavigationRailLabelType m_labelType = NavigationRailLabelType::all;
    bool m_extended = false;
    std::optional<Color> m_indicatorColor;
    std::optional<TextStyle> m_selectedLabel, m_unselectedLabel;
    double m_indicatorRadius = 16;
    double m_width = 80;
};

} // namespace zarn
