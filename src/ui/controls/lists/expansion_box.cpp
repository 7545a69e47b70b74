/*
 * Stacks a header above a body and reveals the body by growing the box's own height. setExpanded
 * either jumps to the end state or runs an animation, and both routes go through setOpenness,
 * which keeps a fraction from 0 to 1, reports it and asks for a new layout. performLayout turns
 * that fraction into height.
 */
#include "ui/controls/lists/expansion_box.h"

#include <algorithm>

#include <QtCore/QVariantAnimation>

#include "ui/look/look.h"

namespace zarn {

ExpansionBox::ExpansionBox(QQuickItem* parent) : layout::RenderBox(parent)
{
    // The body is laid out at its full height even when partly open, so clipping hides the part
    // that hangs below the box.
    setClip(true);
}

ExpansionBox::~ExpansionBox()
{
    if (m_animation)
        m_animation->stop();
    // A part that has since been given another parent is left alone; destroyed ones read as null.
    for (layout::RenderBox* part : {m_header.data(), m_body.data()})
        if (part && part->parentItem() == this)
            part->setParentItem(nullptr);
}

void ExpansionBox::setHeader(layout::RenderBox* header)
{
    if (header == m_header)
        return;
    if (m_header && m_header->parentItem() == this)
        m_header->setParentItem(nullptr);
    m_header = header;
    if (header)
        header->setParentItem(this);
    markNeedsLayout();
}

void ExpansionBox::setBody(layout::RenderBox* body)
{
    if (body == m_body)
        return;
    if (m_body && m_body->parentItem() == this)
        m_body->setParentItem(nullptr);
    m_body = body;
    if (body) {
        body->setParentItem(this);
        body->setVisible(m_openness > 0);
    }
    markNeedsLayout();
}

bool ExpansionBox::isAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void ExpansionBox::setExpanded(bool expanded, int durationMs)
{
    // A repeated call during a running animation is not skipped: it restarts from the current
    // openness, or jumps to the end when the duration is 0.
    if (expanded == m_expanded && !isAnimating() && m_openness == (expanded ? 1 : 0))
        return;
    m_expanded = expanded;
    if (m_animation)
        m_animation->stop();
    if (durationMs <= 0) {
        setOpenness(expanded ? 1 : 0);
        if (onSettled)
            onSettled();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setEasingCurve(look::easingCurve(look::Easing::standard));
        connect(m_animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { setOpenness(value.toReal()); });
        connect(m_animation, &QVariantAnimation::finished, this, [this] {
            if (onSettled)
                onSettled();
        });
    }
    // Starting from the current openness avoids a jump on reversal: closing at 0.4 runs from 0.4
    // to 0 over the full duration.
    m_animation->setStartValue(m_openness);
    m_animation->setEndValue(expanded ? 1.0 : 0.0);
    m_animation->setDuration(durationMs);
    m_animation->start();
}

void ExpansionBox::setOpenness(qreal openness)
{
    openness = std::clamp<qreal>(openness, 0, 1);
    if (openness == m_openness)
        return;
    m_openness = openness;
    if (m_body)
        m_body->setVisible(openness > 0);
    if (onOpenness)
        onOpenness(openness);
    markNeedsLayout();
}

QSizeF ExpansionBox::performLayout(const layout::BoxConstraints& constraints)
{
    const layout::BoxConstraints across{constraints.minW, constraints.maxW, 0, layout::kInfinity};
    QSizeF header(0, 0), body(0, 0);
    if (m_header) {
        header = m_header->layout(across);
        m_header->setPosition({0, 0});
    }
    if (m_body && m_openness > 0) {
        body = m_body->layout(across);
        m_body->setPosition({0, header.height()});
    }
    const qreal width = std::max(header.width(), body.width());
    // With a 48 high header and a 200 high body, openness 0.25 gives 48 + 50 = 98.
    return {width, header.height() + body.height() * m_openness};
}

} // namespace zarn
