#pragma once
// The interactive viewer: pans its "content" with a drag, which glides on after a fling and
// slows by "interactionEndFrictionCoefficient", and zooms it with the mouse wheel, a pinch of two
// or more fingers or a platform pinch about the pointer (or the fingers), within "minScale" and
// "maxScale", keeping the content's boundary (grown by "boundaryMargin") over the viewport. A
// pinch's turn is reported, not applied. Ctrl with +, - and 0 zoom from the keyboard. The Python
// side pans, zooms (about the content's "alignment" point), resets, saves and restores the view
// through methods.

#include <memory>
#include <optional>

#include <QtGui/QTransform>

#include "decode/alignment.h"
#include "decode/edge_insets.h"
#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"

class QVariantAnimation;

namespace zarn {

namespace input {
class PinchTracker;
class PointerRegion;
class DragRecognizer;
struct ScaleDetails;
struct TouchFrame;
} // namespace input

class InteractiveViewerControl;

class InteractiveViewerBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit InteractiveViewerBox(InteractiveViewerControl& control);

    void setContent(layout::RenderBox* content, bool constrained);
    layout::RenderBox* content() const { return m_content; }
    // Shows the content through `matrix` (scale and translation).
    void setMatrix(const QTransform& matrix);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    InteractiveViewerControl& m_control;
    layout::RenderBox* m_content = nullptr;
    bool m_constrained = true;
    QTransform m_matrix;
};

class InteractiveViewerControl : public ControlElement {
public:
    explicit InteractiveViewerControl(ControlHost& host);
    ~InteractiveViewerControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    const QTransform& matrix() const { return m_matrix; }
    double scale() const { return m_matrix.m11(); }

private:
    friend class InteractiveViewerBox;
    void setMatrix(QTransform matrix);
    QTransform bounded(QTransform matrix) const;
    void zoomAbout(double factor, QPointF focal);
    void panBy(QPointF delta);
    void begin(QPointF focal, int pointers);
    void updated(QPointF focal, int pointers, double rotation = 0.0);
    void finished(int pointers, double scaleVelocity);
    void fling(QPointF velocity);
    void stopMotion();
    void touches(const input::TouchFrame& frame);
    void pinched(const input::ScaleDetails& details);
    void wheel(QWheelEvent* event);
    bool key(QKeyEvent* event);
    void onMethod(const std::string& name, const AttrMap& arguments);

    InteractiveViewerBox* m_box;
    std::unique_ptr<input::PointerRegion> m_region;
    input::DragRecognizer* m_pan = nullptr;
    std::unique_ptr<QVariantAnimation> m_reset;
    std::unique_ptr<QVariantAnimation> m_fling;
    std::unique_ptr<input::PinchTracker> m_pinch;
    // The matrix and the content point under the fingers when the pinch started.
    QTransform m_pinchMatrix;
    QPointF m_pinchContent, m_pinchFocal;
    QTransform m_matrix;
    std::optional<QTransform> m_saved;
    long long m_lastUpdate = 0;
    bool m_panEnabled = true, m_scaleEnabled = true, m_trackpadScrollCausesScale = false;
    bool m_disabled = false;
    double m_minScale = 0.8, m_maxScale = 2.5, m_scaleFactor = 200.0;
    double m_friction = 0.0000135;
    Alignment m_alignment{-1.0, -1.0};
    long long m_updateInterval = 200;
    EdgeInsets m_margin;
};

} // namespace zarn
