#pragma once
// The dismissible: its "content" is swiped away in the directions it allows, over its
// "background" (swiping right or down) or "secondaryBackground" (left or up). Released past the
// direction's threshold, or flung, it slides out and its space collapses; with "onConfirmDismiss"
// the Python side is asked first and answers through the "confirm_dismiss" method, the content
// waiting where it was released. A focused dismissible dismisses with Delete.

#include <memory>
#include <optional>
#include <string>

#include <QtCore/QPointer>

#include "decode/dismiss_thresholds.h"
#include "decode/named_choices.h"
#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"

class QVariantAnimation;

namespace zarn {

namespace input {
class PointerRegion;
class DragRecognizer;
} // namespace input

class DismissibleControl;

// Backgrounds behind, the content over them shifted by the swipe, the whole height (or width)
// scaled by the collapse.
class DismissibleBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit DismissibleBox(DismissibleControl& control);

    void setParts(layout::RenderBox* content, layout::RenderBox* background,
                  layout::RenderBox* secondary);
    // The content's shift along the swipe axis.
    void setShift(qreal shift, bool vertical);
    qreal shift() const { return m_shift; }
    // The sideways shift at the end of the slide, a share of the content's cross extent; on the
    // way it grows with the share of the main extent swiped.
    void setCrossAxisEndOffset(qreal offset);
    // The share of the collapsing extent that is left (1 until dismissed).
    void setCollapse(qreal remaining);
    layout::RenderBox* content() const { return m_content; }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place();
    DismissibleControl& m_control;
    QPointer<layout::RenderBox> m_content, m_background, m_secondary;
    qreal m_shift = 0;
    qreal m_crossEnd = 0;
    bool m_vertical = false;
    qreal m_remaining = 1;
    QSizeF m_contentSize;
};

class DismissibleControl : public ControlElement {
public:
    explicit DismissibleControl(ControlHost& host);
    ~DismissibleControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    // Swipes away in the first direction allowed (the Delete key).
    void dismissByKey();
    bool isWaitingForConfirmation() const { return m_pending.has_value(); }
    bool isDismissed() const { return m_dismissed; }

private:
    bool vertical() const;
    bool allows(DismissDirection direction) const;
    DismissDirection directionOf(qreal shift) const;
    double thresholdOf(DismissDirection direction) const;
    double extent() const;
    void dragBy(qreal delta);
    void released(qreal velocity);
    void decide(DismissDirection direction);
    void confirm(bool dismiss);
    void slideTo(qreal shift, std::function<void()> done);
    void collapse(DismissDirection direction);
    void onMethod(const std::string& name, const AttrMap& arguments);

    DismissibleBox* m_box;
    std::unique_ptr<input::PointerRegion> m_region;
    input::DragRecognizer* m_drag = nullptr;
    std::unique_ptr<QVariantAnimation> m_slide;
    std::unique_ptr<QVariantAnimation> m_resize;
    DismissDirection m_direction = DismissDirection::horizontal;
    std::optional<bool> m_dragVertical;
    DismissThresholds m_thresholds;
    int m_duration = 200;
    int m_resizeDuration = 300;
    bool m_rightToLeft = false;
    bool m_onDismiss = false, m_onResize = false, m_onUpdate = false, m_onConfirm = false;
    bool m_reached = false;
    bool m_dismissed = false;
    // The direction waiting for the Python side's answer.
    std::optional<DismissDirection> m_pending;
};

} // namespace zarn
