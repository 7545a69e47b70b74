#pragma once
// The interaction states of one control, tracked in one place on top of the pointer router and
// Qt's keyboard focus: hovered and pressed from the control's pointer region, focused from the
// item's active focus (the focus ring shows only for focus that came from the keyboard, from the
// program, or back to the control while the keyboard is in use),
// selected, disabled and error from the control's attributes. Keyboard focus joins the Tab and
// Shift+Tab chain; Space (on release) and Enter activate the control like a click.
//
//   auto* states = new look::InteractionStates(myBox);   // owned by the item
//   states->onChanged = [this] { repaintLook(states->states()); };
//   states->onActivate = [this] { send "click" };
//   states->setDisabled(disabled);

#include <functional>
#include <optional>

#include <QtCore/QObject>
#include <QtCore/QPointF>

#include "decode/widget_state.h"

class QQuickItem;

namespace zarn::input {
class PointerRegion;
class LongPressRecognizer;
} // namespace zarn::input

namespace zarn::look {

class InteractionStates : public QObject {
    Q_OBJECT
public:
    explicit InteractionStates(QQuickItem* item);
    ~InteractionStates() override;

    QQuickItem* item() const { return m_item; }
    input::PointerRegion* region() const { return m_region; }

    WidgetStates states() const { return m_states; }
    bool has(WidgetState state) const { return m_states.contains(state); }
    // Keyboard focus: the focus ring shows.
    bool focusVisible() const { return m_focusVisible; }
    // The states a look shows: focus counts only while it is keyboard focus (a click focuses a
    // control without highlighting it).
    WidgetStates visualStates() const
    {
        return m_focusVisible ? m_states : m_states.with(WidgetState::focused, false);
    }

    // A disabled control takes no pointer or keyboard input and leaves the Tab chain; it loses
    // hover, press and focus at once.
    void setDisabled(bool disabled);
    void setSelected(bool selected);
    void setError(bool error);
    // Whether long presses are recognised (onLongPress fires only then).
    void setLongPressEnabled(bool enabled);
    // The cursor over the control while it is enabled.
    void setClickCursor(bool hand);
    // A cursor of the control's own ("mouseCursor"); absent: the pointing hand.
    void setCursor(std::optional<Qt::CursorShape> cursor);
    // Takes keyboard focus (shown as keyboard focus: the ring appears).
    void requestFocus();

    // Any state changed.
    std::function<void()> onChanged;
    // A click, or Space or Enter with keyboard focus.
    std::function<void()> onActivate;
    std::function<void()> onLongPress;
    std::function<void(bool inside)> onHover;
    std::function<void(bool focused)> onFocusChange;
    // Where a press began (item coordinates; the centre for a key) and when it ended: ripples.
    std::function<void(QPointF local)> onPressStart;
    std::function<void()> onPressEnd;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set(WidgetState state, bool on);
    void endKeyPress();

    QQuickItem* m_item;
    input::PointerRegion* m_region;
    input::LongPressRecognizer* m_longPress;
    WidgetStates m_states;
    bool m_focusVisible = false;
    bool m_keyPressed = false;
    bool m_pointerPressed = false;
    bool m_hand = true;
    bool m_programFocus = false;
    bool m_notifying = false; // inside onChanged
};

} // namespace zarn::look
