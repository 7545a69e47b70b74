#pragma once
// The layout and painting box of a container: margin, own size, decoration, clip, padding and
// alignment around one child, in one box, plus the pointer handling of an interactive container
// and its ink ripple.
//
// Sizing follows the usual container rules: the margin comes off the constraints; "width" and
// "height" tighten what is left; padding (grown by the border's inner width) comes off that. A
// child is laid out in the rest, loosely and placed by the alignment when one is given (the box
// then takes all the room it can, or the child's size along an unbounded axis). Without a child
// the box is as large as it may be, or as small as it may be along an unbounded axis; with both
// width and height it is exactly that size.

#include <functional>
#include <optional>

#include <QtCore/QMarginsF>
#include <QtCore/QPointer>
#include <QtCore/QRectF>

#include "decode/blurs.h"
#include "decode/box_decoration.h"
#include "decode/color_filters.h"
#include "decode/named_choices.h"
#include "ui/layout/render_box.h"

namespace zarn::paint {
class DecoratedBoxItem;
class PaintEffectItem;
} // namespace zarn::paint

namespace zarn {

namespace input {
class PointerRegion;
class TapRecognizer;
class LongPressRecognizer;
} // namespace input

class InkRippleItem;

// What a container shows and how it is sized, in one value (the implicit animation moves
// between two of them).
struct ContainerLook {
    std::optional<qreal> width;
    std::optional<qreal> height;
    QMarginsF padding;
    QMarginsF margin;
    std::optional<layout::Alignment> alignment;
    std::optional<BoxDecoration> decoration;
    std::optional<BoxDecoration> foreground;
    bool operator==(const ContainerLook&) const = default;
};

// The look at `t` of the way from `a` to `b`: sizes, insets, alignment, colours, radii, border
// sides and shadows blend; what cannot blend (an image, a gradient of another kind, a size that
// appears) takes b's value at once.
ContainerLook lerpContainerLook(const ContainerLook& a, const ContainerLook& b, double t);

// Which pointer input a container answers, and how.
struct ContainerInput {
    bool tap = false;       // "onclick" or a "url"
    bool tapDown = false;   // "onTapDown"
    bool longPress = false; // "onLongPress"
    bool hover = false;     // "onHover"
    bool clickCursor = false;
    bool ink = false;              // ripple on press
    Color inkColor = 0x1F000000;   // the ripple's colour
    bool tapDownFromMargin = true; // tap-down positions count from the outer edge
    bool operator==(const ContainerInput&) const = default;
};

class ContainerBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit ContainerBox(QQuickItem* parent = nullptr);
    ~ContainerBox() override;

    // The content box; the previous one is detached (not deleted).
    void setChild(layout::RenderBox* child);
    layout::RenderBox* child() const { return m_child; }

    void setLook(const ContainerLook& look);
    const ContainerLook& look() const { return m_look; }
    // Clips the padding and child to the decoration's shape (its rectangle without decoration).
    void setClipBehavior(Clip clip);
    Clip clipBehavior() const { return m_clip; }
    // Blurs what lies behind the whole box, within the rectangle rounded by `radius`, and clips
    // the box to that shape.
    void setBackdropBlur(std::optional<Blur> blur, std::optional<BorderRadius> radius);
    void setColorFilter(std::optional<ColorFilter> filter);

    // Pointer input goes through the window's pointer router: a painted box is solid where it
    // paints, an unpainted one lets the pointer through, an interactive one takes the pointer
    // across its decorated area.
    void setInput(const ContainerInput& input);
    const ContainerInput& input() const { return m_input; }
    // The box and everything in it are transparent to the pointer ("ignoreInteractions").
    void setIgnoreInteractions(bool ignore);
    // The pointer region of an interactive box; null while it takes no input.
    input::PointerRegion* pointerRegion() const { return m_region; }
    std::function<void()> onTap;
    // Local position (see ContainerInput::tapDownFromMargin) and window position.
    std::function<void(QPointF local, QPointF global)> onTapDown;
    std::function<void()> onLongPress;
    std::function<void(bool inside)> onHover;

    // The decorated area inside the margin, in box coordinates; its shape (rounded corners, a
    // circle) is the area that takes input.
    QRectF decoratedRect() const { return m_decoratedRect; }
    paint::DecoratedBoxItem* backgroundItem() const { return m_background; }
    InkRippleItem* rippleItem() const { return m_ripple; }

    bool contains(const QPointF& point) const override;

    // The colour the box paints itself (a plain coloured decoration), if any; other decorations
    // are painted by backgroundItem().
    const std::optional<Color>& ownBackground() const { return m_ownBackground; }

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    QQuickItem* contentRoot() const;
    QQuickItem* childParent() const;
    void moveIntoContentRoot(QQuickItem* item);
    void ensureEffects();
    void updateShapes();
    // Chooses who paints the decoration: the box itself (plain colour) or the background item.
    void refreshBackground();
    // Puts the decoration, ripple, clip and effect items on the decorated area.
    void placeItems();
    void updateHitMode();
    void releaseRipple();

    QPointer<layout::RenderBox> m_child;
    ContainerLook m_look;
    Clip m_clip = Clip::none;
    std::optional<Blur> m_blur;
    std::optional<BorderRadius> m_blurRadius;
    std::optional<ColorFilter> m_filter;
    ContainerInput m_input;
    QRectF m_decoratedRect;

    paint::PaintEffectItem* m_effects = nullptr;  // blur and colour filter around everything
    paint::PaintEffectItem* m_clipItem = nullptr; // clip of padding and child
    paint::DecoratedBoxItem* m_background = nullptr;
    paint::DecoratedBoxItem* m_foreground = nullptr;
    InkRippleItem* m_ripple = nullptr;
    std::optional<Color> m_ownBackground;

    input::PointerRegion* m_region = nullptr;
    input::TapRecognizer* m_tap = nullptr;
    input::LongPressRecognizer* m_longPress = nullptr;
    bool m_ignoreInteractions = false;
};

} // namespace zarn
