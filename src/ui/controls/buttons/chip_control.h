#pragma once
// The chip: an input chip with optional selection, press and delete. Its face is the "label"
// child, after an optional "leading" avatar (or the check mark of a selected chip), with a delete
// button at the end when the Python side handles "delete". The body is a ButtonBox (container,
// outline, elevation, state layer, ripple, focus ring and the interaction states); the delete
// button sits beside the face on top of the body, so pressing it presses neither the chip nor its
// ripple.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QtCore/QPointer>

#include "decode/box_constraints.h"
#include "decode/borders.h"
#include "decode/edge_insets.h"
#include "decode/widget_state.h"
#include "decode/text_style.h"
#include "ui/host/control_element.h"
#include "ui/host/face_content.h"
#include "ui/layout/render_box.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn::input {
class PointerRegion;
}

namespace zarn {

class ButtonBox;
struct ButtonLook;
class IconBox;
class TooltipBox;

// The spaces of a chip, from the outside in.
struct ChipMetrics {
    double height = 32;           // the container's minimum height
    double leading = 16;          // before the avatar, check mark or label
    double trailing = 16;         // after the delete button or label
    double vertical = 0;          // above and below the face
    double leadingGap = 8;        // between the avatar or check mark and the label
    double trailingGap = 8;       // between the label and the delete button
    EdgeInsets labelPadding;      // around the label, inside the gaps
    double checkSize = 18;        // the check mark without an avatar
    layout::BoxConstraints avatar = layout::BoxConstraints::tight({24, 24});
    layout::BoxConstraints deleteIcon = layout::BoxConstraints::tight({18, 18});
    double avatarOpacity = 1;
    double labelOpacity = 1;      // a disabled chip fades the label child it cannot recolour
    bool operator==(const ChipMetrics&) const = default;
};

// The delete button: the delete icon (the default glyph or the "deleteIcon" child) over a round
// state layer that shows while the pointer is on it.
class ChipDeleteBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit ChipDeleteBox(QQuickItem* parent = nullptr);

    // Run by a screen reader's press.
    std::function<void()> onAccessiblePress;
    Q_INVOKABLE void accessiblePressAction()
    {
        if (onAccessiblePress)
            onAccessiblePress();
    }

    IconBox* iconBox() const { return m_icon; }
    // A child box in place of the glyph (detached, not deleted, when replaced).
    void setCustom(layout::RenderBox* box);
    layout::RenderBox* custom() const { return m_custom; }
    void setConstraints(const layout::BoxConstraints& constraints);
    void setStateLayer(Color color);
    paint::DecoratedBoxItem* stateLayerItem() const { return m_layer; }
    input::PointerRegion* region() const { return m_region; }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    paint::DecoratedBoxItem* m_layer;
    IconBox* m_icon;
    QPointer<layout::RenderBox> m_custom;
    layout::BoxConstraints m_constraints = layout::BoxConstraints::tight({18, 18});
    input::PointerRegion* m_region;
};

class ChipBox : public layout::RenderBox {
public:
    explicit ChipBox(ZarnAppServices& services, QQuickItem* parent = nullptr);
    ~ChipBox() override;

    ButtonBox* body() const { return m_body; }
    IconBox* checkBox() const { return m_check; }
    ChipDeleteBox* deleteBox() const { return m_delete; }
    TooltipBox* deleteTooltip() const { return m_deleteTooltip; }

    void setMetrics(const ChipMetrics& metrics);
    const ChipMetrics& metrics() const { return m_metrics; }
    // The face: the avatar and label child boxes (they belong to their own hosts and are
    // detached, not deleted), whether the check mark shows, and whether the delete button does.
    void setAvatar(layout::RenderBox* avatar);
    void setLabel(layout::RenderBox* label);
    void setCheckmark(bool shown, Color color, Color backing);
    void setDeleteShown(bool shown);
    bool deleteShown() const { return m_deleteShown; }

    // Delete or Backspace while the chip has keyboard focus.
    std::function<void()> onDeleteKey;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChipMetrics m_metrics;
    ButtonBox* m_body;
    QQuickItem* m_avatarHolder;
    QQuickItem* m_labelHolder;
    paint::DecoratedBoxItem* m_checkBacking;
    IconBox* m_check;
    QPointer<layout::RenderBox> m_avatar;
    QPointer<layout::RenderBox> m_label;
    TooltipBox* m_deleteTooltip;
    ChipDeleteBox* m_delete;
    bool m_checkShown = false;
    bool m_deleteShown = false;
};

class ChipControl : public ControlElement {
public:
    explicit ChipControl(ControlHost& host);
    ~ChipControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ChipBox* chipBox() const { return m_box; }
    ButtonBox* body() const;
    bool selected() const { return m_selected; }

private:
    void refreshLook();
    void pressed();
    void deletePressed();
    void updateAccessibility();

    ChipBox* m_box;
    ThemePtr m_theme;
    bool m_selected = false;
    bool m_onClick = false, m_onSelect = false, m_onDelete = false;
    bool m_showCheckmark = true;
    bool m_hasAvatar = false;
    bool m_deleteHovered = false, m_deletePressed = false;
    std::string m_label;
    // The label child, in the chip's label style and colours, and the leading child, in the
    // leading icon's colour.
    FaceContent m_face, m_leadingFace;
    std::optional<TextStyle> m_ownLabelStyle; // "labelStyle"
    std::string m_deleteTooltip;
    // Decoded attributes, over the theme's chip theme.
    std::optional<Color> m_bgColor, m_selectedColor, m_disabledColor, m_checkColor,
        m_deleteIconColor, m_shadowColor, m_selectedShadowColor;
    std::optional<WidgetStateProperty<Color>> m_stateColor;
    std::optional<double> m_elevation, m_clickElevation;
    std::optional<OutlinedBorder> m_shape;
    std::optional<BorderSide> m_borderSide;
    std::optional<EdgeInsets> m_padding, m_labelPadding;
    double m_densityAdjust = 0;
    std::optional<BoxConstraints> m_avatarConstraints, m_deleteConstraints;
    std::optional<std::string> m_focusToken;
    bool m_built = false;
};

} // namespace zarn
