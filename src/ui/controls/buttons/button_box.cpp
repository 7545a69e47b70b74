#include "ui/controls/buttons/button_box.h"

#include <algorithm>

#include <QtGui/QPainterPath>
#include <QtQuick/QQuickItem>

#include "ui/controls/layout/ink_ripple_item.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

ButtonBox::ButtonBox(QQuickItem* parent)
    : layout::RenderBox(parent),
      m_states(new look::InteractionStates(this)),
      m_container(new paint::DecoratedBoxItem(this)),
      m_stateLayer(new paint::DecoratedBoxItem(this)),
      m_ripple(new InkRippleItem(this)),
      m_focusRing(new paint::DecoratedBoxItem(this)),
      m_icon(new IconBox(this)),
      m_label(new TextBox(this))
{
    m_container->setZ(-3);
    m_stateLayer->setZ(-2);
    m_ripple->setZ(-1);
    m_focusRing->setZ(2);
    // Only the box itself takes the pointer: its parts paint but are not hit.
    for (QQuickItem* part : {static_cast<QQuickItem*>(m_container),
                             static_cast<QQuickItem*>(m_stateLayer),
                             static_cast<QQuickItem*>(m_ripple),
                             static_cast<QQuickItem*>(m_focusRing),
                             static_cast<QQuickItem*>(m_icon), static_cast<QQuickItem*>(m_label)})
        input::setHitMode(part, input::HitMode::ignoreSubtree);
    input::setHitMode(this, input::HitMode::solid);
    m_icon->setVisible(false);
    m_label->setVisible(false);
    m_states->onPressStart = [this](QPointF local) { m_ripple->press(local); };
    m_states->onPressEnd = [this] { m_ripple->release(); };
}

ButtonBox::~ButtonBox()
{
    // Stop tracking before the item goes: its destruction moves the focus away.
    delete m_states;
    if (m_content && m_content->parentItem() == this)
        m_content->setParentItem(nullptr);
}

void ButtonBox::setLook(const ButtonLook& look)
{
    if (look == m_look)
        return;
    const bool relayout = look.height != m_look.height || look.minWidth != m_look.minWidth ||
                          look.leading != m_look.leading || look.trailing != m_look.trailing ||
                          look.vertical != m_look.vertical || look.iconSize != m_look.iconSize ||
                          look.gap != m_look.gap;
    m_look = look;
    m_icon->setIconSize(look.iconSize);
    m_icon->setColor(QColor::fromRgba(look.iconColor.value_or(look.content)));
    if (m_hasLabel) {
        // The label keeps its style; only the colour follows the state.
        m_label->setText(m_labelText, m_labelStyle,
                         TextParagraph{.softWrap = false, .maxLines = 1},
                         QColor::fromRgba(look.content));
    }
    paintLook();
    if (relayout)
        markNeedsLayout();
}

void ButtonBox::setIcon(const std::optional<IconData>& icon)
{
    m_hasIcon = icon.has_value();
    m_icon->setIcon(icon);
    m_icon->setVisible(m_hasIcon);
    markNeedsLayout();
}

void ButtonBox::setLabel(const QString& text, const TextStyle& style)
{
    m_hasLabel = !text.isEmpty();
    m_label->setVisible(m_hasLabel);
    m_labelText = text;
    m_labelStyle = style;
    m_labelStyle.color.reset();
    m_label->setText(text, m_labelStyle, TextParagraph{.softWrap = false, .maxLines = 1},
                     QColor::fromRgba(m_look.content));
    markNeedsLayout();
}

void ButtonBox::setContent(layout::RenderBox* content)
{
    if (m_content == content)
        return;
    if (m_content && m_content->parentItem() == this)
        m_content->setParentItem(nullptr);
    m_content = content;
    if (content) {
        content->setParentItem(this);
        content->setZ(0);
    }
    markNeedsLayout();
}

void ButtonBox::setAccessibleName(const QString& name)
{
    m_label->setAccessibleName(name);
    m_icon->setAccessibleName(name);
}

bool ButtonBox::contains(const QPointF& point) const
{
    const double r = std::min(m_look.radius, std::min(width(), height()) / 2);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height()), r, r);
    return path.contains(point);
}

QSizeF ButtonBox::performLayout(const layout::BoxConstraints& constraints)
{
    const layout::BoxConstraints loose = constraints.loosen();
    const double padH = m_look.leading + m_look.trailing;
    QSizeF iconSize, faceSize;
    if (m_hasIcon)
        iconSize = m_icon->layout(layout::BoxConstraints::tight({m_look.iconSize, m_look.iconSize}));
    const double gap = m_hasIcon && (m_content || m_hasLabel) ? m_look.gap : 0;
    const double faceMax = std::max(0.0, loose.maxW - padH - iconSize.width() - gap);
    const layout::BoxConstraints faceConstraints{0, faceMax, 0,
                                                 std::max(0.0, loose.maxH - 2 * m_look.vertical)};
    if (m_content)
        faceSize = m_content->layout(faceConstraints);
    else if (m_hasLabel)
        faceSize = m_label->layout(faceConstraints);
    const double contentW = iconSize.width() + gap + faceSize.width();
    const double contentH = std::max(iconSize.height(), faceSize.height());
    const QSizeF size =
        constraints.constrain({std::max(m_look.minWidth, contentW + padH),
                               std::max(m_look.height, contentH + 2 * m_look.vertical)});
    // The face is centred in the box.
    double x = (size.width() - contentW) / 2;
    const double cy = size.height() / 2;
    if (m_hasIcon) {
        m_icon->setPosition({x, cy - iconSize.height() / 2});
        x += iconSize.width() + gap;
    }
    QQuickItem* face = m_content ? static_cast<QQuickItem*>(m_content.data())
                                 : (m_hasLabel ? m_label : nullptr);
    if (face)
        face->setPosition({x, cy - faceSize.height() / 2});
    return size;
}

void ButtonBox::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    layout::RenderBox::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        paintLook();
}

void ButtonBox::paintLook()
{
    const QSizeF size(width(), height());
    const double r = std::min(m_look.radius, std::min(size.width(), size.height()) / 2);
    const BorderRadius radius = BorderRadius::circular(r);
    for (QQuickItem* item : {static_cast<QQuickItem*>(m_container),
                             static_cast<QQuickItem*>(m_stateLayer),
                             static_cast<QQuickItem*>(m_ripple)}) {
        item->setPosition({0, 0});
        item->setSize(size);
    }
    BoxDecoration container;
    container.color = m_look.container;
    container.borderRadius = radius;
    container.shadows = m_look.shadows;
    if (m_look.outline && m_look.outline->style != BorderStyle::none && m_look.outline->width > 0) {
        BorderSide side = *m_look.outline;
        side.strokeAlignment = -1;
        container.border = Border{side, side, side, side};
    }
    if (container.color || container.border || !container.shadows.empty())
        m_container->setDecoration(container);
    else
        m_container->setDecoration(std::nullopt);

    if (colorAlpha(m_look.stateLayer) > 0) {
        BoxDecoration layer;
        layer.color = m_look.stateLayer;
        layer.borderRadius = radius;
        m_stateLayer->setDecoration(layer);
    } else {
        m_stateLayer->setDecoration(std::nullopt);
    }

    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size), r, r);
    m_ripple->setShape(shape);
    m_ripple->setColor(QColor::fromRgba(m_look.ripple));

    if (m_look.focusRing) {
        const double o = look::kFocusRingOffset;
        m_focusRing->setPosition({-o, -o});
        m_focusRing->setSize(size + QSizeF(2 * o, 2 * o));
        BorderSide ring{*m_look.focusRing, look::kFocusRingWidth, 1.0, BorderStyle::solid};
        BoxDecoration decoration;
        decoration.border = Border{ring, ring, ring, ring};
        decoration.borderRadius = BorderRadius::circular(r + o);
        m_focusRing->setDecoration(decoration);
        m_focusRing->setVisible(true);
    } else {
        m_focusRing->setVisible(false);
    }
}

} // namespace zarn
