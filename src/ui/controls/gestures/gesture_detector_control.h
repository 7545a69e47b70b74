#pragma once
// The gesture detector: taps (primary and secondary), double taps, long presses, horizontal,
// vertical and free drags, scale (one finger, a pinch of two or more, the platform's pinch),
// multi-finger taps and long presses, hover, enter, exit and scroll over its optional "content"
// child, each reported with its data when its gate is set. Drag and hover updates are throttled
// by their intervals; the deltas sent cover all movement since the previous one sent.

#include <memory>
#include <optional>
#include <set>

#include <QtCore/QPointF>

#include "decode/named_choices.h"
#include "ui/host/control_element.h"
#include "ui/layout/single_child_box.h"

class QNativeGestureEvent;
class QTimer;

namespace zarn {

namespace input {
class PinchTracker;
class PointerRegion;
struct PointerEvent;
struct TouchFrame;
} // namespace input

class GestureDetectorControl;

// The detector's box: its child, or all the room it gets without one. Takes the wheel and the
// platform's pinch gestures, which Qt delivers to items directly.
class GestureDetectorBox : public layout::SingleChildBox {
    Q_OBJECT
public:
    explicit GestureDetectorBox(GestureDetectorControl& control);
    // A screen reader's press: a tap.
    Q_INVOKABLE void accessiblePressAction();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    GestureDetectorControl& m_control;
};

class GestureDetectorControl : public ControlElement {
public:
    explicit GestureDetectorControl(ControlHost& host);
    ~GestureDetectorControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    input::PointerRegion* region() const { return m_region.get(); }

private:
    friend class GestureDetectorBox;
    struct Gates;
    // The last sent (or recorded) position and time of a throttled stream.
    struct Track {
        long long lastSent = 0;
        QPointF last;
    };

    void send(const char* name, const std::optional<std::string>& data = std::nullopt);
    bool allowed(const input::PointerEvent& event) const;
    void installRecognizers();
    void wheel(QWheelEvent* event);
    void pressForScreenReader();
    bool nativeGesture(QNativeGestureEvent* event);
    void touches(const input::TouchFrame& frame);
    // The multi-touch recogniser: a finger went down (true) or one went up or was cancelled.
    void fingerDown();
    void fingerUp();
    void multiTap(bool success);

    GestureDetectorBox* m_box;
    std::unique_ptr<input::PointerRegion> m_region;
    std::unique_ptr<Gates> m_gates;
    std::optional<std::set<PointerDeviceKind>> m_devices;
    long long m_dragInterval = 0;
    long long m_hoverInterval = 0;
    bool m_trackpadScrollCausesScale = false;
    Track m_pan, m_horizontal, m_vertical, m_hover;
    // Scale: the focal point at the start and of the last update, and the pinch so far.
    QPointF m_scaleStart, m_scaleLast;
    double m_pinch = 1.0;
    bool m_pinching = false;
    // A single-finger scale is on (its drag started).
    bool m_dragScale = false;
    std::unique_ptr<input::PinchTracker> m_touchPinch;
    // Multi-touch: the fingers needed and counted so far, and the pending multi long press.
    long long m_multiTapTouches = 0;
    int m_fingers = 0;
    bool m_buttonDown = false;
    std::unique_ptr<QTimer> m_multiLongPress;
};

} // namespace zarn
