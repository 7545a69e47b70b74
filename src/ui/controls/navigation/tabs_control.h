#pragma once
// The tabs control: a tab bar (its visible children are the tabs: text and icon tabs or a tab
// of its own content, primary or secondary looks, fixed or scrollable) and, when any tab has a
// page, the tab view below it. The tab controller holds the tab position: a tap on a tab sends
// "click" and moves the position to it; when the position settles on a new tab the client
// writes "selectedIndex" and sends "change". A new controller is made whenever the tab ids
// change. A tap makes no sound or vibration on a desktop, so "enableFeedback" has nothing to
// turn off.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "decode/widget_state.h"
#include "theme/theme.h"
#include "ui/controls/navigation/destination_group.h"
#include "ui/controls/navigation/tab_bar_box.h"
#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"

class QVariantAnimation;

namespace zarn {

class TabViewBox;

// The bar over the view.
class TabsBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit TabsBox(QQuickItem* parent = nullptr);
    ~TabsBox() override;
    TabBarBox* bar() const { return m_bar; }
    TabViewBox* view() const { return m_view; }
    void setShowsView(bool shows);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    TabBarBox* m_bar;
    TabViewBox* m_view;
    bool m_showsView = false;
};

class TabsControl : public ControlElement {
public:
    explicit TabsControl(ControlHost& host);
    ~TabsControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    TabsBox* tabsBox() const { return m_box; }
    const DestinationGroup& group() const { return *m_group; }
    // The controller: its index, its position (between two indexes while it moves), whether it
    // moves, and how many controllers were made.
    int controllerIndex() const { return m_index; }
    double tabPosition() const { return m_position; }
    bool isAnimating() const { return m_animation != nullptr; }
    int controllersMade() const { return m_controllers; }
    int lastSelectedIndex() const { return m_lastSelected; }

private:
    void makeController(int count);
    void animateTo(int index);
    void setPosition(double position);
    void settle(int index);
    void refreshLook(int i);

    TabsBox* m_box;
    std::unique_ptr<DestinationGroup> m_group;
    std::vector<std::unique_ptr<DestinationFaces>> m_faces;
    std::vector<DestinationFace> m_tabs;
    ThemePtr m_theme;
    BuildContext m_childContext;
    std::string m_tabIds;
    bool m_hasController = false;
    int m_controllers = 0;
    int m_index = 0;
    int m_lastSelected = 0;
    double m_position = 0;
    int m_durationMs = 50;
    QVariantAnimation* m_animation = nullptr;
    bool m_secondary = false;
    std::optional<Color> m_labelColor, m_unselectedLabelColor;
    std::optional<TextStyle> m_labelStyle, m_unselectedLabelStyle;
    std::optional<WidgetStateProperty<Color>> m_overlay;
    std::optional<WidgetStateProperty<MouseCursor>> m_cursor;
    double m_splashRadius = 0;
    EdgeInsets m_labelPadding{16, 0, 16, 0};
};

} // namespace zarn
