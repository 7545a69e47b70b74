#pragma once
// The frame every text-entry control sits in (Material 3 filled and outlined text fields): the
// container with its fill and hover layer, the outline (with a gap where the floating label
// crosses it) or the underline, the label resting in the input line or floating above it
// (animated between the two), hint, prefix and suffix texts, prefix and suffix icons inside the
// container, an icon before it, and the supporting line under it (helper or error text on the
// start side, counter on the end side). Every part is any layout box: a text or icon made by the
// control, or a child control's box.

#include <optional>

#include <QtCore/QPointer>

#include "core/colors.h"
#include "decode/borders.h"
#include "decode/input_decoration.h"
#include "ui/layout/multi_child_box.h"

class QVariantAnimation;

namespace zarn {

class FieldFrameItem;

// Sizes and colours of the decoration in its current state.
struct InputDecorationLook {
    bool filled = false;
    std::optional<Color> fill; // painted only when filled
    Color stateLayer = 0;      // over the container: hover
    FormFieldInputBorder kind = FormFieldInputBorder::outline;
    std::optional<BorderSide> side;
    BorderRadius radius = BorderRadius::circular(4);
    // The input line inside the container.
    double leading = 16, trailing = 16, top = 16, bottom = 16;
    double leadingWithIcon = 12, trailingWithIcon = 12;
    // Filled field with a label: the space above the floating label and below the input.
    double labelTop = 8, labelBottom = 8;
    double iconGap = 16;  // prefix and suffix icons to the input
    double textGap = 2;   // prefix and suffix texts to the input
    double outerIconGap = 16;
    double minHeight = 56;
    double lineHeight = 24;  // the input line's least height
    double floatingScale = 0.75;
    double supportingTop = 4;
    double supportingSide = 16;
    double counterGap = 16;
    bool collapsed = false;
    bool alignLabelWithHint = false;
    bool operator==(const InputDecorationLook&) const = default;
};

struct InputDecorationParts {
    layout::RenderBox* icon = nullptr;
    layout::RenderBox* prefixIcon = nullptr;
    layout::RenderBox* prefix = nullptr;
    layout::RenderBox* suffix = nullptr;
    layout::RenderBox* suffixIcon = nullptr;
    layout::RenderBox* label = nullptr;
    layout::RenderBox* hint = nullptr;
    layout::RenderBox* supporting = nullptr; // helper or error
    layout::RenderBox* counter = nullptr;
    bool operator==(const InputDecorationParts&) const = default;
};

class InputDecorationBox : public layout::MultiChildBox {
    Q_OBJECT
public:
    explicit InputDecorationBox(QQuickItem* parent = nullptr);
    ~InputDecorationBox() override;

    // The input: the editor, or what a drop-down shows as its value.
    void setInput(layout::RenderBox* input);
    layout::RenderBox* input() const { return m_input; }
    void setParts(const InputDecorationParts& parts);
    const InputDecorationParts& parts() const { return m_parts; }
    void setLook(const InputDecorationLook& look);
    const InputDecorationLook& look() const { return m_look; }
    // The label floats above the input (focused or filled in); `animate` moves it there.
    void setLabelFloating(bool floating, bool animate);
    // 0: resting in the input line, 1: floating.
    double labelProgress() const { return m_progress; }
    void setRightToLeft(bool rtl);
    // The width taken where the constraints leave the width open.
    void setUnboundedWidth(double width) { m_unboundedWidth = width; }

    // The container's rectangle (without the outer icon and the supporting line).
    QRectF containerRect() const { return m_container; }
    // The container's item: what a drop-down's menu opens under.
    QQuickItem* frame() const;

    std::optional<qreal> baseline() const override;
    // A press outside the input (on the padding, the label or a text part) focuses the input;
    // a right click there opens the context menu of a text input.
    std::function<void()> onPressOutsideInput;
    std::function<void(bool)> onHoverChanged;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void placeLabel();
    void refreshChildren();

    layout::RenderBox* m_input = nullptr;
    InputDecorationParts m_parts;
    InputDecorationLook m_look;
    FieldFrameItem* m_frame;
    QVariantAnimation* m_labelMotion = nullptr;
    bool m_floating = false;
    double m_progress = 0;
    bool m_rtl = false;
    double m_unboundedWidth = 300;
    QRectF m_container;
    QPointF m_restingLabel, m_floatingLabel;
    QSizeF m_labelSize;
};

} // namespace zarn
