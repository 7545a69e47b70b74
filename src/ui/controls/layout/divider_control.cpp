/*
 * Lays out and paints a thin line in a box and works out its look from a control's attributes and
 * the theme. dividerLook() resolves the values, setLook() stores them and asks for a new layout or
 * just a repaint, and lineRect() places the line for updatePaintNode().
 */
#include "ui/controls/layout/divider_control.h"

#include <algorithm>
#include <cmath>

#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRectangleNode>

#include "core/colors.h"
#include "core/debug_log.h"

namespace zarn {

namespace {

// Material 3 divider: 1 logical pixel of the outline-variant colour in a 16 pixel space.
constexpr qreal kDefaultSpace = 16;
constexpr qreal kDefaultThickness = 1;

// Negative, infinite and NaN values become 0, so a bad attribute cannot upset the layout or the
// line's geometry: -3 gives 0, 2.5 stays 2.5.
qreal finiteOrZero(qreal value)
{
    return std::isfinite(value) ? std::max<qreal>(0, value) : 0;
}

} // namespace

DividerBox::DividerBox(layout::Axis axis, QQuickItem* parent) : RenderBox(parent), m_axis(axis)
{
    // Without this flag Qt Quick does not call updatePaintNode() and nothing is drawn.
    setFlag(ItemHasContents, true);
}

void DividerBox::setLook(const Look& look)
{
    if (look == m_look)
        return;
    // Compared before m_look is overwritten. Only the extent affects the box's size; thickness,
    // indents and colour change the line inside it and need just a repaint.
    const bool sizeChanged = look.extent != m_look.extent;
    m_look = look;
    if (sizeChanged)
        markNeedsLayout();
    update();
}

QSizeF DividerBox::performLayout(const layout::BoxConstraints& constraints)
{
    const qreal extent = finiteOrZero(m_look.extent);
    // Along the line: all the room there is (nothing when unbounded).
    if (m_axis == layout::Axis::Horizontal)
        return constraints.constrain({constraints.hasBoundedWidth() ? constraints.maxW : 0, extent});
    return constraints.constrain({extent, constraints.hasBoundedHeight() ? constraints.maxH : 0});
}

QRectF DividerBox::lineRect() const
{
    const qreal thickness = finiteOrZero(m_look.thickness);
    const qreal lead = finiteOrZero(m_look.leadingIndent);
    const qreal trail = finiteOrZero(m_look.trailingIndent);
    if (m_axis == layout::Axis::Horizontal) {
        // In a box 200 wide and 16 high with indents 16 and 8 and thickness 1, the line is at x
        // 16, y 7.5 and is 176 long; right to left it starts at x 8 with the same length.
        const qreal start = m_look.rightToLeft ? trail : lead;
        const qreal end = width() - (m_look.rightToLeft ? lead : trail);
        return {start, (height() - thickness) / 2, std::max<qreal>(0, end - start), thickness};
    }
    return {(width() - thickness) / 2, lead, thickness, std::max<qreal>(0, height() - lead - trail)};
}

QSGNode* DividerBox::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const QRectF rect = lineRect();
    // The rectangle is empty when the thickness is 0 or the indents use up the length. The old
    // node is deleted here because returning null hands nothing back to the scene graph.
    if (rect.isEmpty() || m_look.color.alpha() == 0 || !window()) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QSGRectangleNode*>(old);
    if (!node)
        node = window()->createRectangleNode();
    node->setRect(rect);
    node->setColor(m_look.color);
    return node;
}

DividerBox::Look dividerLook(const Control& control, const BuildContext& context,
                             const char* extentAttr)
{
    const Theme& theme = themeOf(context);
    const DividerTheme& dividerTheme = theme.components.divider;
    DividerBox::Look look;
    // The control's attribute wins, then the divider theme, then the Material default; the values
    // below follow the same order.
    look.extent = control.attrDouble(extentAttr, dividerTheme.space.value_or(kDefaultSpace));
    look.thickness =
        control.attrDouble("thickness", dividerTheme.thickness.value_or(kDefaultThickness));
    look.leadingIndent = control.attrDouble("leadingIndent", dividerTheme.leadingIndent.value_or(0));
    look.trailingIndent =
        control.attrDouble("trailingIndent", dividerTheme.trailingIndent.value_or(0));
    // Material 3 draws in the outline-variant colour, Material 2 in the theme's divider colour.
    const Color defaultColor = theme.useMaterial3
                                   ? theme.colorScheme.outlineVariant.value_or(0xFFCAC4D0)
                                   : theme.colors.divider;
    look.color = QColor::fromRgba(attrColor(control, "color", &theme.colorScheme)
                                      .value_or(dividerTheme.color.value_or(defaultColor)));
    // Either source is enough: "rtl" set to false does not undo a right-to-left context.
    look.rightToLeft = context.rightToLeft || control.attrBool("rtl", false);
    return look;
}

DividerControl::DividerControl(ControlHost& host)
    : ControlElement(host), m_box(new DividerBox(layout::Axis::Horizontal))
{
}

DividerControl::~DividerControl()
{
    delete m_box;
}

layout::RenderBox* DividerControl::box() const
{
    return m_box;
}

void DividerControl::build(const ControlViewModel& model, const BuildContext& context)
{
    debugLog("Divider build: ", controlId());
    m_box->setLook(dividerLook(*model.control, context, "height"));
}

} // namespace zarn
