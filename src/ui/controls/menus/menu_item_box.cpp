/*
 * Lays out and paints one menu entry as a single row, or as a divider line. Setters store what the
 * row should show and mark the layout stale; performLayout then decides which parts are visible,
 * measures them, gives the face the width left over and places everything, mirrored for right to
 * left. Colours, corner radius, state layer and focus ring go through paintLook, which runs on a
 * new look, a divider change and a change of size. Boxes set as content, leading or trailing are
 * only borrowed from other controls.
 */
#include "ui/controls/menus/menu_item_box.h"

#include <algorithm>

#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>

#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

// The height of a divider entry.
constexpr double kDividerHeight = 16;

} // namespace

// The parts are children of the box and most start hidden; the setters and performLayout show
// them. Negative z puts the container under the state layer and both under the row, while the
// focus ring is drawn above it.
MenuItemBox::MenuItemBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_states(new look::InteractionStates(this)),
      m_container(new paint::DecoratedBoxItem(this)),
      m_stateLayer(new paint::DecoratedBoxItem(this)),
      m_focusRing(new paint::DecoratedBoxItem(this)), m_line(new paint::DecoratedBoxItem(this)),
      m_check(new IconBox(this)), m_icon(new IconBox(this)), m_arrow(new IconBox(this)),
      m_label(new TextBox(this))
{
    m_container->setZ(-3);
    m_stateLayer->setZ(-2);
    m_focusRing->setZ(2);
    // The box's own drawing parts take no pointer hits, so the entry answers as one solid target
    // wherever it is pressed. Boxes attached later are not in this list and keep their own hit
    // mode.
    for (QQuickItem* part :
         {static_cast<QQuickItem*>(m_container), static_cast<QQuickItem*>(m_stateLayer),
          static_cast<QQuickItem*>(m_focusRing), static_cast<QQuickItem*>(m_line),
          static_cast<QQuickItem*>(m_check), static_cast<QQuickItem*>(m_icon),
          static_cast<QQuickItem*>(m_arrow), static_cast<QQuickItem*>(m_label)})
        input::setHitMode(part, input::HitMode::ignoreSubtree);
    input::setHitMode(this, input::HitMode::solid);
    m_check->setVisible(false);
    m_icon->setVisible(false);
    m_arrow->setVisible(false);
    m_arrow->setIcon(parseIcon("arrow_right"));
    m_label->setVisible(false);
    m_line->setVisible(false);
    m_focusRing->setVisible(false);
    // A menu item has no press action of its own for screen readers.
    look::setAccessiblePress(this, m_states, [this] { look::pressForScreenReader(*m_states); });
}

// The states object refers to this box, so it is deleted first, while the box is still whole.
// Attached boxes are let go only if they are still children here, since one may have moved to
// another entry already.
MenuItemBox::~MenuItemBox()
{
    delete m_states;
    for (QPointer<layout::RenderBox>* slot : {&m_content, &m_leading, &m_trailing})
        if (*slot && (*slot)->parentItem() == this)
            (*slot)->setParentItem(nullptr);
}

void MenuItemBox::setLook(const MenuItemLook& look)
{
    if (look == m_look)
        return;
    // These are the look fields performLayout reads. A change of colour or radius alone needs only
    // the repaint above, so hover and focus changes do not lay the menu out again.
    const bool relayout = look.height != m_look.height || look.minWidth != m_look.minWidth ||
                          look.leading != m_look.leading || look.trailing != m_look.trailing ||
                          look.vertical != m_look.vertical || look.iconSize != m_look.iconSize ||
                          look.gap != m_look.gap;
    m_look = look;
    for (IconBox* icon : {m_check, m_icon, m_arrow}) {
        icon->setIconSize(look.iconSize);
        icon->setColor(QColor::fromRgba(look.icon));
    }
    // The label keeps its style; only the colour follows the state.
    m_label->setDefaultColor(QColor::fromRgba(look.content));
    paintLook();
    if (relayout)
        markNeedsLayout();
}

// Only the line is switched here; performLayout hides or shows the other parts, and paintLook
// drops or restores the fill, state layer and ring.
void MenuItemBox::setDivider(bool divider)
{
    if (divider == m_divider)
        return;
    m_divider = divider;
    m_line->setVisible(divider);
    m_states->setClickCursor(!divider);
    markNeedsLayout();
    paintLook();
}

void MenuItemBox::setCheck(std::optional<bool> checked)
{
    m_checked = checked;
    // False gives a visible box without an icon, so the column still takes its icon size plus a
    // gap and the labels of neighbouring entries line up.
    m_check->setIcon(checked.value_or(false) ? parseIcon("check") : std::nullopt);
    m_check->setVisible(checked.has_value());
    markNeedsLayout();
}

void MenuItemBox::setIcon(const std::optional<IconData>& icon)
{
    m_hasIcon = icon.has_value();
    m_icon->setIcon(icon);
    // Provisional: performLayout hides the icon again when a content box takes the place of the
    // face.
    m_icon->setVisible(m_hasIcon);
    markNeedsLayout();
}

void MenuItemBox::setLabel(const QString& text, const TextStyle& style)
{
    m_hasLabel = !text.isEmpty();
    m_label->setVisible(m_hasLabel);
    // The style's own colour is dropped so that the text follows the look's content colour, given
    // here as the default and renewed by setLook.
    TextStyle uncoloured = style;
    uncoloured.color.reset();
    m_label->setText(text, uncoloured, TextParagraph{.softWrap = false, .maxLines = 1},
                     QColor::fromRgba(m_look.content));
    markNeedsLayout();
}

// Puts `box` into a slot, or empties the slot when it is null. The slots are QPointers, so a box
// deleted by its owner simply reads as empty.
void MenuItemBox::attach(QPointer<layout::RenderBox>& slot, layout::RenderBox* box)
{
    if (slot == box)
        return;
    // A box that has since been given to another parent must not be pulled out of it.
    if (slot && slot->parentItem() == this)
        slot->setParentItem(nullptr);
    slot = box;
    if (box) {
        box->setParentItem(this);
        box->setZ(0);
    }
    markNeedsLayout();
}

void MenuItemBox::setContent(layout::RenderBox* content)
{
    attach(m_content, content);
}

void MenuItemBox::setLeading(layout::RenderBox* leading)
{
    attach(m_leading, leading);
}

void MenuItemBox::setTrailing(layout::RenderBox* trailing)
{
    attach(m_trailing, trailing);
}

void MenuItemBox::setSubmenu(bool submenu)
{
    if (submenu == m_submenu)
        return;
    m_submenu = submenu;
    markNeedsLayout();
}

void MenuItemBox::setInMenu(bool inMenu)
{
    if (inMenu == m_inMenu)
        return;
    m_inMenu = inMenu;
    markNeedsLayout();
}

void MenuItemBox::setRightToLeft(bool rtl)
{
    if (rtl == m_rtl)
        return;
    m_rtl = rtl;
    m_arrow->setIcon(parseIcon(rtl ? "arrow_left" : "arrow_right"));
    markNeedsLayout();
}

// Measures the parts at both ends first, then offers the face what is left, works out the entry's
// size and only then places the parts, because mirroring and centring need the final size.
QSizeF MenuItemBox::performLayout(const layout::BoxConstraints& constraints)
{
    // Visibility depends on several flags together, so it is settled here and the setters can be
    // called in any order.
    m_check->setVisible(!m_divider && m_checked.has_value());
    m_icon->setVisible(!m_divider && m_hasIcon && !m_content);
    m_arrow->setVisible(!m_divider && m_submenu && m_inMenu);
    m_label->setVisible(!m_divider && m_hasLabel && !m_content);
    for (const QPointer<layout::RenderBox>& box : {m_content, m_leading, m_trailing})
        if (box)
            box->setVisible(!m_divider);
    if (m_divider) {
        // A divider asks for no more than the minimum width; in a vertical menu the second layout
        // pass makes that the menu's full width. At a height of 16 the line lies at y 8, and floor
        // keeps it on a whole pixel.
        const QSizeF size = constraints.constrain({constraints.minW, kDividerHeight});
        m_line->setPosition({0, std::floor(size.height() / 2)});
        m_line->setSize({size.width(), 1});
        return size;
    }

    const layout::BoxConstraints loose = constraints.loosen();
    const double iconSide = m_look.iconSize;
    const layout::BoxConstraints iconTight = layout::BoxConstraints::tight({iconSide, iconSide});
    const double innerH = std::max(0.0, loose.maxH - 2 * m_look.vertical);
    // The parts of the row, in order: width and the item to place.
    struct Part {
        QQuickItem* item;
        QSizeF size;
    };
    std::vector<Part> parts;
    if (m_checked)
        parts.push_back({m_check, m_check->layout(iconTight)});
    if (m_leading)
        parts.push_back({m_leading, m_leading->layout({0, loose.maxW, 0, innerH})});
    if (m_hasIcon && !m_content)
        parts.push_back({m_icon, m_icon->layout(iconTight)});
    // Kept apart from the leading parts because these are placed from the far edge inwards.
    std::vector<Part> tail;
    if (m_trailing)
        tail.push_back({m_trailing, m_trailing->layout({0, loose.maxW, 0, innerH})});
    if (m_submenu && m_inMenu)
        tail.push_back({m_arrow, m_arrow->layout(iconTight)});

    // Each part brings one gap, the one between it and its neighbour towards the face. With the
    // default look, a check mark and an icon give 16 + 16 + 2 * (24 + 8) = 96.
    double fixed = m_look.leading + m_look.trailing;
    for (const Part& part : parts)
        fixed += part.size.width() + m_look.gap;
    for (const Part& part : tail)
        fixed += part.size.width() + m_look.gap;
    const double faceMax = std::max(0.0, loose.maxW - fixed);
    QQuickItem* face = nullptr;
    QSizeF faceSize;
    if (m_content) {
        face = m_content;
        faceSize = m_content->layout({0, faceMax, 0, innerH});
    } else if (m_hasLabel) {
        face = m_label;
        faceSize = m_label->layout({0, faceMax, 0, innerH});
    }
    double contentH = faceSize.height();
    for (const Part& part : parts)
        contentH = std::max(contentH, part.size.height());
    for (const Part& part : tail)
        contentH = std::max(contentH, part.size.height());
    // Without a face one gap has nothing to separate and is taken off: a lone check mark needs 16
    // + 24 + 8 + 16 - 8 = 56.
    const double naturalW = fixed + faceSize.width() - (face ? 0 : m_look.gap);
    const QSizeF size =
        constraints.constrain({std::max(m_look.minWidth, naturalW),
                               std::max(m_look.height, contentH + 2 * m_look.vertical)});

    const double cy = size.height() / 2;
    // Positions are worked out left to right and mirrored for a right-to-left row; the leading
    // padding stays on the reading side.
    const auto place = [&](QQuickItem* item, double x, const QSizeF& part) {
        item->setPosition(
            {m_rtl ? size.width() - x - part.width() : x, cy - part.height() / 2});
    };
    double x = m_look.leading;
    for (const Part& part : parts) {
        place(part.item, x, part.size);
        x += part.size.width() + m_look.gap;
    }
    if (face)
        place(face, x, faceSize);
    // Trailing parts sit at the far edge.
    double right = size.width() - m_look.trailing;
    // Walks backwards so that the arrow, last in the list, ends up outermost. In a default entry
    // 200 wide the arrow starts at 184 - 24 = 160, and a trailing box 40 wide at 160 - 8 - 40 =
    // 112.
    for (auto it = tail.rbegin(); it != tail.rend(); ++it) {
        right -= it->size.width();
        place(it->item, right, it->size);
        right -= m_look.gap;
    }
    return size;
}

void MenuItemBox::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    layout::RenderBox::geometryChange(newGeometry, oldGeometry);
    // paintLook sizes the background parts from the box's size, so they must follow it; a mere
    // move changes nothing.
    if (newGeometry.size() != oldGeometry.size())
        paintLook();
}

// A key that onKey does not take is left ignored, so Qt offers it to the parent items, which is
// how arrow keys reach the menu around the entry.
void MenuItemBox::keyPressEvent(QKeyEvent* event)
{
    if (onKey && onKey(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

void MenuItemBox::paintLook()
{
    const QSizeF size(width(), height());
    // A radius above half the shorter side is cut down to it: 100 on an entry 48 high becomes 24.
    const double r = std::min(m_look.radius, std::min(size.width(), size.height()) / 2);
    const BorderRadius radius = BorderRadius::circular(r);
    // A divider shows none of the entry's backgrounds, even if the look has them. The line's size
    // and position come from performLayout.
    if (m_divider) {
        BoxDecoration line;
        line.color = m_look.divider;
        m_line->setDecoration(line);
        m_container->setDecoration(std::nullopt);
        m_stateLayer->setDecoration(std::nullopt);
        m_focusRing->setVisible(false);
        return;
    }
    for (QQuickItem* item :
         {static_cast<QQuickItem*>(m_container), static_cast<QQuickItem*>(m_stateLayer)}) {
        item->setPosition({0, 0});
        item->setSize(size);
    }
    if (m_look.container) {
        BoxDecoration container;
        container.color = m_look.container;
        container.borderRadius = radius;
        m_container->setDecoration(container);
    } else {
        m_container->setDecoration(std::nullopt);
    }
    if (colorAlpha(m_look.stateLayer) > 0) {
        BoxDecoration layer;
        layer.color = m_look.stateLayer;
        layer.borderRadius = radius;
        m_stateLayer->setDecoration(layer);
    } else {
        m_stateLayer->setDecoration(std::nullopt);
    }
    if (m_look.focusRing) {
        // Inside the entry: neighbours and the menu's edge would cover a ring outside it.
        const double w = look::kFocusRingWidth;
        m_focusRing->setPosition({0, 0});
        m_focusRing->setSize(size);
        BorderSide ring{*m_look.focusRing, w, 1.0, BorderStyle::solid};
        ring.strokeAlignment = -1;
        BoxDecoration decoration;
        decoration.border = Border{ring, ring, ring, ring};
        decoration.borderRadius = radius;
        m_focusRing->setDecoration(decoration);
        m_focusRing->setVisible(true);
    } else {
        m_focusRing->setVisible(false);
    }
}

} // namespace zarn
