#pragma once
// The navigation drawer the view (or pagelet) slides in from its start or end edge: a scrolling
// list of destinations ("navigationdrawerdestination" children, numbered in order among
// themselves) and, between them, any other control (a heading, a divider) in its place. A choice
// writes "selectedIndex" and sends "change"; the scaffold's drawer synchronisation opens and
// closes it and reports "dismiss".

#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QPointer>

#include "decode/edge_insets.h"
#include "theme/theme.h"
#include "ui/controls/navigation/destination_group.h"
#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn {

class ScrollViewBox;

// The list inside the drawer: destinations inset by the tile padding, other controls across the
// whole width.
class DrawerListBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit DrawerListBox(QQuickItem* parent = nullptr);
    ~DrawerListBox() override;
    struct Entry {
        // A host's box may go before this box does.
        QPointer<layout::RenderBox> box;
        bool destination = false;
        bool operator==(const Entry&) const = default;
    };
    // Boxes of other controls belong to their hosts; destinations to the control.
    void setEntries(std::vector<Entry> entries);
    void setTilePadding(const EdgeInsets& padding);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    std::vector<Entry> m_entries;
    EdgeInsets m_tilePadding{12, 0, 12, 0};
};

class NavigationDrawerBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit NavigationDrawerBox(QQuickItem* parent = nullptr);
    ~NavigationDrawerBox() override;
    DrawerListBox* list() const { return m_list; }
    ScrollViewBox* scrollView() const { return m_scroll; }
    void setSurface(Color color, const std::vector<BoxShadow>& shadows, bool endSide);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    paint::DecoratedBoxItem* m_surface;
    ScrollViewBox* m_scroll;
    DrawerListBox* m_list;
};

class NavigationDrawerControl : public ControlElement {
public:
    explicit NavigationDrawerControl(ControlHost& host);
    ~NavigationDrawerControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    // Parent-dependent wrappers do not apply to a drawer.
    WrapperKind wrapperKind() const override { return WrapperKind::base; }

    const DestinationGroup& group() const { return *m_group; }

private:
    void refreshLook(int i);

    NavigationDrawerBox* m_box;
    std::unique_ptr<DestinationGroup> m_group;
    std::vector<std::unique_ptr<DestinationFaces>> m_faces;
    std::vector<DestinationFace> m_destinations;
    ThemePtr m_theme;
    BuildContext m_childContext;
    std::optional<Color> m_indicatorColor;
    double m_indicatorRadius = 28;
};

} // namespace zarn
