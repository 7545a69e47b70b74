#pragma once
// One entry of a menu or menu bar: a row of an optional check mark, a leading box, the face (an
// icon and a label, or a content box), a trailing box and, for a submenu inside a menu, an arrow;
// with the state layer of its interaction states and the focus ring. An entry with neither face
// nor label can show as a divider instead: a 16-pixel band with a line across its middle.
// Interaction states come from a look::InteractionStates on the box (Tab, Space and Enter,
// hover, the hand cursor); other keys go to onKey first.

#include <functional>
#include <optional>

#include <QtCore/QPointer>

#include "decode/icons.h"
#include "decode/text_style.h"
#include "ui/layout/render_box.h"

class QKeyEvent;

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn::look {
class InteractionStates;
}

namespace zarn {

class IconBox;
class TextBox;

struct MenuItemLook {
    Color content = 0xFF1D1B20;     // label colour
    Color icon = 0xFF49454F;        // icons, check mark and arrow
    std::optional<Color> container; // fill behind the entry
    Color stateLayer = 0;           // already at the state's opacity
    std::optional<Color> focusRing; // shown while set
    Color divider = 0xFFCAC4D0;
    double height = 48; // minimum height
    double minWidth = 0;
    double leading = 16, trailing = 16; // horizontal padding
    double vertical = 0;
    double iconSize = 24;
    double gap = 8; // between the parts of the row
    double radius = 0;
    bool operator==(const MenuItemLook&) const = default;
};

class MenuItemBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit MenuItemBox(QQuickItem* parent = nullptr);
    ~MenuItemBox() override;

    look::InteractionStates& states() const { return *m_states; }

    void setLook(const MenuItemLook& look);
    const MenuItemLook& look() const { return m_look; }

    // A divider shows only the line; the entry takes no input then.
    void setDivider(bool divider);
    bool isDivider() const { return m_divider; }
    // The check column: absent shows none; false keeps its room empty; true shows a check mark.
    void setCheck(std::optional<bool> checked);
    void setIcon(const std::optional<IconData>& icon);
    void setLabel(const QString& text, const TextStyle& style);
    // Boxes of other controls; detached (not deleted) when replaced or when the entry goes.
    void setContent(layout::RenderBox* content);
    void setLeading(layout::RenderBox* leading);
    void setTrailing(layout::RenderBox* trailing);
    // A submenu entry shows an arrow while it sits in a menu (not in a menu bar).
    void setSubmenu(bool submenu);
    void setInMenu(bool inMenu);
    bool inMenu() const { return m_inMenu; }
    // Right to left: the row is mirrored (check column and icon at the right edge, trailing
    // parts at the left, the submenu arrow pointing left).
    void setRightToLeft(bool rtl);
    bool isRightToLeft() const { return m_rtl; }

    // Keys the interaction states leave: return true to take the key.
    std::function<bool(QKeyEvent*)> onKey;
    // Set by the menu that owns a submenu entry: opens the submenu (focusing its first entry).
    std::function<void(bool focusFirst)> openSubmenu;

    IconBox* checkBox() const { return m_check; }
    IconBox* iconBox() const { return m_icon; }
    IconBox* arrowBox() const { return m_arrow; }
    TextBox* labelBox() const { return m_label; }
    paint::DecoratedBoxItem* stateLayerItem() const { return m_stateLayer; }
    paint::DecoratedBoxItem* dividerItem() const { return m_line; }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintLook();
    void attach(QPointer<layout::RenderBox>& slot, layout::RenderBox* box);

    look::InteractionStates* m_states;
    MenuItemLook m_look;
    paint::DecoratedBoxItem* m_container;
    paint::DecoratedBoxItem* m_stateLayer;
    paint::DecoratedBoxItem* m_focusRing;
    paint::DecoratedBoxItem* m_line;
    IconBox* m_check;
    IconBox* m_icon;
    IconBox* m_arrow;
    TextBox* m_label;
    QPointer<layout::RenderBox> m_content, m_leading, m_trailing;
    std::optional<bool> m_checked;
    bool m_hasIcon = false;
    bool m_hasLabel = false;
    bool m_submenu = false;
    bool m_inMenu = false;
    bool m_divider = false;
    bool m_rtl = false;
};

} // namespace zarn
