/*
 * Draws and lays out one pressable row whose body is either a borrowed child box or the row's own
 * text and icon. Input goes to an interaction-states object: its change callback runs refresh(),
 * which shows or hides the highlight and the ring, and its activation callback runs onPress.
 * Setters that affect the size store their values and mark the layout dirty; performLayout() then
 * measures the body and stretches both decorations over the whole row. The colour setters call
 * refresh() instead, as no size depends on them.
 */
#include "ui/controls/cupertino/cupertino_action_box.h"

#include <algorithm>

#include <QtGui/QAccessible>

#include "decode/borders.h"
#include "decode/box_decoration.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

// The gap between a menu action's text and its trailing icon.
constexpr double kIconGap = 8;
// The ring of keyboard focus, drawn inside the row: the rows sit in a clipped, rounded group.
constexpr double kRingWidth = 2;

} // namespace

CupertinoActionBox::CupertinoActionBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_states(new look::InteractionStates(this)),
      m_highlight(new paint::DecoratedBoxItem(this)), m_ring(new paint::DecoratedBoxItem(this)),
      m_text(new TextBox(this)), m_icon(new IconBox(this))
{
    input::setHitMode(this, input::HitMode::solid);
    // Children with a negative z are drawn beneath their parent's own content, so the highlight
    // lies under the text or the content box, which stay at z 0, and the ring lies above them.
    m_highlight->setZ(-1);
    m_ring->setZ(3);
    m_icon->setVisible(false);
    // The text and icon are left out of hit testing, so that a press on them counts as a press on
    // the row.
    input::setHitMode(m_text, input::HitMode::ignoreSubtree);
    input::setHitMode(m_icon, input::HitMode::ignoreSubtree);
    m_states->onChanged = [this] { refresh(); };
    // onPress is looked up at the moment of the press, so it may be set or replaced after
    // construction. Calling an empty std::function would throw, hence the test.
    m_states->onActivate = [this] {
        if (onPress)
            onPress();
    };
    look::setAccessible(this, QAccessible::Button, QString());
}

CupertinoActionBox::~CupertinoActionBox()
{
    releaseContent();
    // The callbacks in the states object use this box, so it goes while the box's members still
    // exist.
    delete m_states;
}

void CupertinoActionBox::releaseContent()
{
    // The QPointer reads null once the owner has destroyed the content. The parent test leaves a
    // box alone that has since been moved to another parent.
    if (m_content && m_content->parentItem() == this)
        m_content->setParentItem(nullptr);
    m_content = nullptr;
}

void CupertinoActionBox::setContent(layout::RenderBox* content)
{
    if (content == m_content)
        return;
    releaseContent();
    m_content = content;
    if (content)
        content->setParentItem(this);
    // The row's own text and icon give way to a content box. setTrailingIcon() applies the same
    // icon condition, so the two setters can be called in either order.
    m_text->setVisible(!content);
    m_icon->setVisible(!content && m_hasIcon);
    markNeedsLayout();
}

void CupertinoActionBox::setText(const QString& text, const TextStyle& style, Color color,
                                 bool centred)
{
    m_centred = centred;
    TextParagraph paragraph;
    paragraph.align = centred ? TextAlign::center : TextAlign::start;
    paragraph.maxLines = 1;
    paragraph.softWrap = false;
    paragraph.overflow = TextOverflow::ellipsis;
    m_text->setText(text, style, paragraph, QColor::fromRgba(color));
    // The accessible name follows the text even while a content box hides it.
    look::setAccessible(this, QAccessible::Button, text);
    markNeedsLayout();
}

void CupertinoActionBox::setTrailingIcon(const std::optional<IconData>& icon, double size,
                                         Color color)
{
    m_hasIcon = icon.has_value();
    m_iconSize = size;
    m_icon->setIcon(icon);
    m_icon->setIconSize(size);
    m_icon->setColor(QColor::fromRgba(color));
    m_icon->setVisible(!m_content && m_hasIcon);
    markNeedsLayout();
}

void CupertinoActionBox::setMetrics(double padX, double padY, double minHeight)
{
    m_padX = padX;
    m_padY = padY;
    m_minHeight = minHeight;
    markNeedsLayout();
}

void CupertinoActionBox::setHighlight(Color pressed)
{
    m_pressed = pressed;
    // Refreshing at once recolours a row that is pressed or hovered right now.
    refresh();
}

void CupertinoActionBox::setFocusRingColor(Color color)
{
    m_ringColor = color;
    refresh();
}

void CupertinoActionBox::setDisabled(bool disabled)
{
    m_states->setDisabled(disabled);
    // Qt Quick applies an item's opacity to its children too, so a borrowed content box dims with
    // the row.
    setOpacity(disabled ? 0.5 : 1.0);
}

bool CupertinoActionBox::highlighted() const
{
    // Qt reports effective visibility here, so the answer is also false while the row or one of
    // its ancestors is hidden.
    return m_highlight->isVisible();
}

void CupertinoActionBox::accessiblePressAction() { look::pressForScreenReader(*m_states); }

void CupertinoActionBox::refresh()
{
    const WidgetStates states = m_states->visualStates();
    const bool pressed = states.contains(WidgetState::pressed);
    const bool hovered = states.contains(WidgetState::hovered);
    m_highlight->setVisible(pressed || hovered);
    if (pressed || hovered) {
        BoxDecoration d;
        // Pressed wins when the row is both pressed and hovered.
        d.color = pressed ? m_pressed : look::withOpacity(m_pressed, 0.5);
        m_highlight->setDecoration(d);
    }
    const bool ring = states.contains(WidgetState::focused);
    m_ring->setVisible(ring);
    if (ring) {
        const BorderSide side{m_ringColor, kRingWidth, 0.0, BorderStyle::solid};
        BoxDecoration d;
        d.border = Border{side, side, side, side};
        m_ring->setDecoration(d);
    }
}

QSizeF CupertinoActionBox::performLayout(const layout::BoxConstraints& constraints)
{
    // A row narrower than its own padding offers its body a width of 0, not a negative one. With
    // maxW 300 and padX 16 the body gets 268.
    const double maxInner = std::max(0.0, constraints.maxW - 2 * m_padX);
    QSizeF inner;
    if (m_content) {
        inner = m_content->layout(layout::BoxConstraints{0, maxInner, 0, layout::kInfinity});
    } else {
        // The icon's room is taken off before the text is measured, so a long text is cut short of
        // the icon: with a 20 wide icon, 268 leaves 240 for the text.
        const double iconRoom = m_hasIcon ? m_iconSize + kIconGap : 0;
        const QSizeF text = m_text->layout(
            layout::BoxConstraints{0, std::max(0.0, maxInner - iconRoom), 0, layout::kInfinity});
        inner = {text.width() + iconRoom, std::max(text.height(), m_hasIcon ? m_iconSize : 0.0)};
        if (m_hasIcon)
            m_icon->layout(layout::BoxConstraints::tight({m_iconSize, m_iconSize}));
    }
    // A bounded row fills the width it is offered; an unbounded one shrinks to its body plus the
    // padding.
    const double width = constraints.hasBoundedWidth() ? constraints.maxW
                                                       : inner.width() + 2 * m_padX;
    // The least height wins over short content: 24 high text with padY 10 needs 44, and a minimum
    // of 57 makes the row 57. The constraints have the last word.
    const QSizeF size = constraints.constrain(
        {width, std::max(m_minHeight, inner.height() + 2 * m_padY)});
    const double y = (size.height() - inner.height()) / 2;
    if (m_content) {
        m_content->setPosition({(size.width() - inner.width()) / 2, y});
    } else {
        const double textW = m_text->width();
        // Text at the start begins at padX, and the icon ends padX before the far edge. In a 300
        // wide row, 240 wide text runs from 16 to 256 and a 20 wide icon starts at 264, which
        // keeps the gap of 8.
        const double x = m_centred ? (size.width() - textW) / 2 : m_padX;
        m_text->setPosition({x, (size.height() - m_text->height()) / 2});
        m_icon->setPosition({size.width() - m_padX - m_iconSize, (size.height() - m_iconSize) / 2});
    }
    m_highlight->setPosition({0, 0});
    m_highlight->setSize(size);
    m_ring->setPosition({0, 0});
    m_ring->setSize(size);
    return size;
}

} // namespace zarn
