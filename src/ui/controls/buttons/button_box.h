#pragma once
// The layout and painting box shared by the pressable controls: a container (colour, outline,
// corner radius, elevation shadows), a state layer, an ink ripple, the focus ring, and a face of
// an optional leading icon followed by a label or a content box. Interaction states come from a
// look::InteractionStates on the box; the control element turns them into a ButtonLook.
//
// Every frame walks the scene-graph nodes of every item shown, so a page of many buttons pays
// for each part an idle button keeps. The parts are made when they first have something to show
// (the ripple on the first press) and hidden again while idle: a hidden item leaves the scene
// graph's walk.

#include <limits>
#include <optional>

#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include "decode/borders.h"
#include "decode/icons.h"
#include "decode/shadows.h"
#include "decode/text_style.h"
#include "decode/visual_density.h"
#include "decode/widget_state.h"
#include "ui/layout/render_box.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn::look {
class InteractionStates;
}

namespace zarn {

struct ButtonStyle;
class IconBox;
class InkRippleItem;
class TextBox;

// What a button shows in its current states.
struct ButtonLook {
    std::optional<Color> container;     // absent: no container fill
    std::optional<BorderSide> outline;  // painted inside the container's edge
    double radius = 0;                  // corner radius (clamped to half the height)
    // Radii per corner in place of `radius` (each clamped to half the smaller side): a segment of
    // a segmented button rounds only its outer corners.
    std::optional<BorderRadius> corners;
    std::vector<BoxShadow> shadows;     // elevation
    Color stateLayer = 0;               // already at the state's opacity
    Color ripple = 0;
    std::optional<Color> focusRing;     // shown while set
    Color content = 0xFF000000;         // label and icon colour
    std::optional<Color> iconColor;     // overrides `content` for the icon
    double height = 40;                 // the container's minimum height
    double minWidth = 0;
    double leading = 24, trailing = 24; // horizontal padding
    double vertical = 0;                // vertical padding
    double iconSize = 18;
    double gap = 8;                     // between icon and label
    // The box's largest size ("sizeConstraints"); the minimums are `minWidth` and `height`.
    double maxWidth = std::numeric_limits<double>::infinity();
    double maxHeight = std::numeric_limits<double>::infinity();
    // Where the face sits when the box is larger than it: -1 (left/top) to 1 (right/bottom).
    double alignX = 0, alignY = 0;
    // The opacity of a content child (a disabled face that is not recoloured).
    double contentOpacity = 1;
    // The state layer and ripple as a circle of this radius about the centre (absent: the
    // container's shape).
    std::optional<double> splashRadius;
    bool operator==(const ButtonLook&) const = default;
};

// The corner radius of a button shape on a box of `height` (stadium and circle: half of it).
double buttonShapeRadius(const OutlinedBorder& shape, double height);

// A button's visual density: its own, else its style's (the theme's component style filled in),
// else the theme's.
VisualDensity buttonDensity(std::optional<VisualDensity> own, const std::optional<ButtonStyle>& style,
                            VisualDensity themeDensity);

// Applies a visual density to a button look as the toolkit's buttons do: the minimum width and
// height change by 4 logical pixels per density step (never below 0), the vertical padding by the
// same (never below 0), the horizontal padding only for a positive step.
void applyVisualDensity(ButtonLook& look, VisualDensity density);

// Fills the unset properties of `style` from `base` (a theme's style under a control's own).
void fillButtonStyle(ButtonStyle& style, const ButtonStyle& base);

// Applies the values of a "style" (or a theme's button style) resolved in `states` over a
// kind's defaults in `look`: container, label and icon colours, overlay (kept only in states that
// show a state layer; its pressed value also colours the ripple), icon size, side, shape,
// padding. A value the style leaves open in `states` keeps the kind's. `elevation` and `shadowColor` come in as
// the kind's and go out as the style's, for the caller to paint the shadows (and tint) from.
void applyButtonStyle(ButtonLook& look, const ButtonStyle& style, WidgetStates states,
                      double& elevation, Color& shadowColor);

class ButtonBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit ButtonBox(QQuickItem* parent = nullptr);
    ~ButtonBox() override;

    look::InteractionStates& states() const { return *m_states; }

    void setLook(const ButtonLook& look);
    const ButtonLook& look() const { return m_look; }

    // The face: an icon (absent: none) and a label (empty: none), or a content box that replaces
    // the label (it belongs to its own host and is detached, not deleted).
    void setIcon(const std::optional<IconData>& icon);
    void setLabel(const QString& text, const TextStyle& style);
    void setContent(layout::RenderBox* content);

    void setAccessibleName(const QString& name);
    // The box as screen readers see it: a button, checkable when `checked` is set (a toggle
    // button), and the face's parts under the same name. The name is `name`; when that is empty,
    // the text of a content face; when that is empty too, the first of `fallbacks` that is not
    // (a tooltip, an icon's name). A content face's text is read again on every layout.
    void setAccessibility(const QString& name, std::optional<bool> checked = std::nullopt,
                          const QStringList& fallbacks = {});

    // The parts, made (hidden when idle) on the first ask.
    IconBox* iconBox() const;
    TextBox* labelBox() const;
    InkRippleItem* rippleItem() const;
    paint::DecoratedBoxItem* containerItem() const;
    paint::DecoratedBoxItem* stateLayerItem() const;
    paint::DecoratedBoxItem* focusRingItem() const;

    bool contains(const QPointF& point) const override;

    // A screen reader's press: a click.
    Q_INVOKABLE void accessiblePressAction();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    template <typename Part>
    Part* addPart(double z);
    // Makes the face part held in `slot` (the icon or the label): hidden, named, stacked in place.
    template <typename Part>
    Part* addFacePart(Part* ButtonBox::*slot);
    IconBox* ensureIcon();
    TextBox* ensureLabel();
    InkRippleItem* ensureRipple();
    // The decorated part held in `part`, made at `z` and painted by `paint` on the first ask.
    paint::DecoratedBoxItem* decoratedPart(paint::DecoratedBoxItem* ButtonBox::*part, double z,
                                           void (ButtonBox::*paint)(double)) const;
    void stackFace(QQuickItem* part);
    // The name setAccessibility() asks for, read from the face where it has to be.
    QString spokenName() const;
    // Sets the name again where it comes from the face and has changed.
    void refreshSpokenName();

    void paintLook();
    void paintContainer(double radius);
    void paintStateLayer(double radius);
    void paintRipple(double radius);
    void paintFocusRing(double radius);
    double cornerRadius() const;
    // The shape's corners for the uniform radius `radius`: the look's own corners where it has
    // them.
    BorderRadius shapeCorners(double radius) const;
    // The rectangle and corner radius of the state layer and the ripple.
    QRectF splashRect(double radius, double& splashRadius) const;

    look::InteractionStates* m_states;
    ButtonLook m_look;
    paint::DecoratedBoxItem* m_container = nullptr;
    paint::DecoratedBoxItem* m_stateLayer = nullptr;
    InkRippleItem* m_ripple = nullptr;
    paint::DecoratedBoxItem* m_focusRing = nullptr;
    IconBox* m_icon = nullptr;
    TextBox* m_label = nullptr;
    QPointer<layout::RenderBox> m_content;
    QString m_accessibleName;
    bool m_hasAccessibleName = false;
    // The name from setAccessibility() before the content face's text and the fallbacks.
    QString m_ownName;
    QStringList m_nameFallbacks;
    std::optional<bool> m_checked;
    bool m_accessible = false;
    bool m_hasIcon = false;
    bool m_hasLabel = false;
    bool m_addingPart = false;
};

} // namespace zarn
