#pragma once
// The tooltip wrapper: a box that lays its child out unchanged and shows a message in the
// window's overlay while the pointer rests on the child (or after a tap or long press when the
// trigger mode asks for it). Its pointer region sits on the child item, so it follows the child's
// transformed geometry (offset, rotation, scale) and the routing of the window: a control
// covered by something solid, or inside an ignored subtree, shows no tooltip. Its tap and long
// press compete with the control's own gestures like any other.

#include <optional>

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include "decode/tooltips.h"
#include "theme/component_themes.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

namespace input {
class PointerRegion;
}

class ZarnAppServices;
class TooltipPopup;

// The look and timing of a tooltip with every default filled in.
struct ResolvedTooltip {
    QString message;
    double minHeight = 24;
    EdgeInsets padding{8, 0, 8, 0};
    EdgeInsets margin;
    double verticalOffset = 24;
    bool preferBelow = true;
    BoxDecoration decoration;
    TextStyle textStyle;
    TextAlign textAlign = TextAlign::start;
    int waitMs = 0;
    int showMs = 1500;
    int exitMs = 100;
    bool tapToDismiss = true;
    TooltipTriggerMode triggerMode = TooltipTriggerMode::longPress;
    bool excludeFromSemantics = false;
};

// The defaults of a desktop Material 3 tooltip under `details`: grey 700 at 90 % with white
// 12 px text in a light scheme, white at 90 % with black text in a dark one.
ResolvedTooltip resolveTooltip(const TooltipDetails& details, bool lightScheme);

// `details` with every value it leaves unset taken from the tooltip theme in effect.
TooltipDetails withTooltipTheme(TooltipDetails details, const TooltipTheme& theme);

// Where a tooltip of `tooltipSize` goes for a child centred at `target` in an overlay of
// `overlaySize`: below the target by `verticalOffset` when it fits there or not above (or
// above, the other way round, when `preferBelow` is false), centred on the target horizontally,
// and kept within the overlay with `edgeMargin` on the sides.
QPointF tooltipPosition(QSizeF overlaySize, QSizeF tooltipSize, QPointF target,
                        double verticalOffset, bool preferBelow, double edgeMargin = 10);

class TooltipBox : public layout::SingleChildBox {
    Q_OBJECT
public:
    explicit TooltipBox(ZarnAppServices& services, QQuickItem* parent = nullptr);
    ~TooltipBox() override;

    void setTooltip(const TooltipDetails& details, bool lightScheme);

    // The overlay item showing the message, while it is shown; null otherwise.
    QQuickItem* shownPopup() const;
    bool isShowing() const;
    // The region that follows the pointer over the child; null without a child.
    input::PointerRegion* pointerRegion() const;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Puts the pointer region on the current child (and its recognisers for the trigger mode).
    void attachRegion();
    void setHovered(bool hovered);
    void pressed();
    void released();
    void longPressed();
    void tapped();
    void show();
    void hide();
    void placePopup();

    ZarnAppServices& m_services;
    std::optional<TooltipDetails> m_details;
    bool m_lightScheme = true;
    ResolvedTooltip m_tooltip;
    QPointer<input::PointerRegion> m_region;
    QPointer<QQuickItem> m_regionItem;
    std::optional<TooltipTriggerMode> m_regionMode;
    QPointer<TooltipPopup> m_popup;
    QTimer m_waitTimer;
    QTimer m_hideTimer;
    QPointF m_pressScene;
    bool m_pressIsTap = false;
    bool m_hovered = false;
    bool m_popupHovered = false;
    bool m_longPressShown = false;
};

} // namespace zarn
