#pragma once
// One destination of a navigation bar, rail or drawer, or one tab: a pressable box with an icon
// (a glyph or a content box, with an optional badge) and a label (text or a content box), an
// indicator behind the icon or the whole row that grows out of its centre when the destination
// becomes selected, a state layer, and the focus ring. Presses, hover and keyboard focus come
// from the look kit's InteractionStates, as for every pressable control; the arrow keys ask the
// group to move focus to a neighbour, and only the group's current destination is a Tab stop.

#include <functional>
#include <optional>

#include <QtCore/QPointer>
#include <QtCore/QString>

#include "decode/badges.h"
#include "decode/icons.h"
#include "decode/text_style.h"
#include "ui/layout/render_box.h"

class QVariantAnimation;

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn::look {
class InteractionStates;
}

namespace zarn {

class BadgeBox;
class IconBox;
class TextBox;
class ZarnAppServices;

struct DestinationLook {
    // Icon above the label (bars, rails, tabs) or beside it (drawers, an extended rail).
    bool iconBesideLabel = false;
    // The indicator's size; a width below 0 spans the whole box; an empty size draws none.
    QSizeF indicatorSize{64, 32};
    double indicatorRadius = 16;
    Color indicator = 0;           // the selected destination's indicator
    Color stateLayer = 0;          // already at the state's opacity
    // The state layer covers the indicator's rectangle (false: the whole box, with corners of
    // `stateLayerRadius`).
    bool stateLayerOnIndicator = true;
    double stateLayerRadius = 0;
    std::optional<Color> focusRing;
    Color iconColor = 0xFF000000;
    TextStyle labelStyle;          // carries the label colour
    double iconSize = 24;
    double gap = 4;                // between icon and label
    bool showLabel = true;
    double minWidth = 0;
    double minHeight = 0;
    // Space inside the box around icon and label, left, top, right, bottom.
    double padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
    // Where the face sits across a wider box beside-label arrangement: start (true) or centre.
    bool alignStart = false;
    bool operator==(const DestinationLook&) const = default;
};

class DestinationBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit DestinationBox(QQuickItem* parent = nullptr);
    ~DestinationBox() override;

    look::InteractionStates& states() const { return *m_states; }

    void setLook(const DestinationLook& look);
    const DestinationLook& look() const { return m_look; }

    // The face. A content box (owned by its host: detached, never deleted) replaces the glyph or
    // the label text.
    void setIcon(const std::optional<IconData>& icon);
    void setIconContent(layout::RenderBox* content);
    void setLabel(const QString& text);
    void setLabelContent(layout::RenderBox* content);
    // A badge on the icon (absent: none).
    void setBadge(ZarnAppServices& services, const std::optional<BadgeDetails>& badge,
                  const ColorScheme* scheme, bool rightToLeft);

    // Selection: the indicator grows in over `animationMs` (0: at once) and shrinks away when it
    // goes.
    void setSelected(bool selected, int animationMs);
    bool isSelected() const { return m_selected; }
    // 0 (not selected) to 1 (selected), the indicator's growth.
    double selectionProgress() const { return m_progress; }

    // Screen readers see a tab of a tab list, selected or not; `role` is a QAccessible::Role.
    void setAccessibility(int role, const QString& name);

    // Whether Tab stops here: only on the group's current destination.
    void setTabStop(bool stop);

    // Arrow keys: -1 for the previous destination, +1 for the next (vertical groups take up and
    // down, horizontal ones left and right; right to left swaps left and right).
    std::function<void(int step)> onArrow;
    void setArrowAxis(Qt::Orientation orientation, bool rightToLeft);

    // The rectangle of the label or, without one, of the icon: where a tab's label indicator
    // goes. In the box's coordinates, as of the last layout.
    QRectF faceRect() const { return m_faceRect; }

    Q_INVOKABLE void accessiblePressAction();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintParts();
    QRectF indicatorRect(double progress) const;
    IconBox* ensureGlyph();
    TextBox* ensureLabel();
    paint::DecoratedBoxItem* ensurePart(paint::DecoratedBoxItem*& part, double z);
    layout::RenderBox* iconPart() const;
    layout::RenderBox* labelPart() const;
    void syncFaceParents();

    look::InteractionStates* m_states;
    DestinationLook m_look;
    paint::DecoratedBoxItem* m_indicator = nullptr;
    paint::DecoratedBoxItem* m_stateLayer = nullptr;
    paint::DecoratedBoxItem* m_focusRing = nullptr;
    IconBox* m_glyph = nullptr;
    TextBox* m_label = nullptr;
    BadgeBox* m_badge = nullptr;
    QPointer<layout::RenderBox> m_iconContent;
    QPointer<layout::RenderBox> m_labelContent;
    std::optional<IconData> m_icon;
    QString m_labelText;
    QVariantAnimation* m_animation = nullptr;
    double m_progress = 0;
    bool m_selected = false;
    bool m_tabStop = true;
    bool m_accessible = false;
    Qt::Orientation m_arrowAxis = Qt::Horizontal;
    bool m_rightToLeft = false;
    QSizeF m_boxSize;
    QPointF m_indicatorOrigin;
    QRectF m_iconRect;
    QRectF m_faceRect;
};

} // namespace zarn
