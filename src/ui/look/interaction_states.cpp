/*
 * Merges pointer, keyboard and focus input into one set of widget states for a control and reports
 * changes through callbacks. Pointer events arrive through the recognizers of a PointerRegion, key
 * and focus events through an event filter on the item; both lead to set(), which stores the state
 * and calls onChanged. Pointer and Space presses have separate flags, so the pressed state lasts
 * until both are released. An application-wide filter remembers whether a key or a pointer was
 * used last, which decides if focus without a clear reason shows a ring.
 */
#include "ui/look/interaction_states.h"

#include <QtCore/QPointer>
#include <QtGui/QFocusEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>

#include "ui/input/pointer_routing.h"

namespace zarn::look {

namespace {

// Whether the user's last input was a key rather than a pointer press. Focus that moves without
// a reason of its own (a menu handing it back to its button, the window coming back) shows as
// keyboard focus only when the keyboard was in use.
class InputModality : public QObject {
public:
    // Starts false, so ambiguous focus shows no ring until a key has been pressed.
    bool keyboard = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            // A modifier on its own leaves the flag alone, so Ctrl+click in the middle of mouse
            // use still counts as pointer input. Any other key, typed text included, counts as
            // keyboard use.
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_Meta:
            case Qt::Key_AltGr:
                break;
            default:
                keyboard = true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            keyboard = false;
            break;
        default:
            break;
        }
        // Only observes: returning true would swallow the event for the whole application.
        return false;
    }
};

InputModality* inputModality()
{
    // The application owns the filter. The QPointer turns null when the application deletes it, so
    // a later application object gets a new filter, and without an application the result is null.
    static QPointer<InputModality> modality;
    if (!modality && qApp) {
        modality = new InputModality;
        modality->setParent(qApp);
        qApp->installEventFilter(modality);
    }
    return modality;
}

bool keyboardInUse()
{
    const InputModality* modality = inputModality();
    return modality && modality->keyboard;
}

} // namespace

InteractionStates::InteractionStates(QQuickItem* item)
    : QObject(item), m_item(item), m_region(new input::PointerRegion(item))
{
    // Called for its side effect: tracking has to start with the first control, not with the first
    // ambiguous focus change.
    inputModality();
    m_item->setActiveFocusOnTab(true);
    m_item->installEventFilter(this);
    m_region->setBehavior(input::HitBehavior::opaque);
    m_region->setCursor(Qt::PointingHandCursor);
    m_region->setFocusOnPress(true);
    m_region->onEnter = [this](const input::PointerEvent&) {
        set(WidgetState::hovered, true);
        if (onHover)
            onHover(true);
    };
    m_region->onExit = [this](const input::PointerEvent&) {
        set(WidgetState::hovered, false);
        if (onHover)
            onHover(false);
    };
    input::TapRecognizer* tap = m_region->addTap();
    tap->onTapDown = [this](const input::PointerEvent& event) {
        m_pointerPressed = true;
        set(WidgetState::pressed, true);
        if (onPressStart)
            onPressStart(event.local);
    };
    // Shared by each way a pointer press can end. The flag lets only the first of them through, so
    // onPressEnd runs once per press, and the pressed state stays on while Space is still held.
    const auto release = [this] {
        if (!m_pointerPressed)
            return;
        m_pointerPressed = false;
        set(WidgetState::pressed, m_keyPressed);
        if (onPressEnd)
            onPressEnd();
    };
    tap->onTap = [this, release] {
        // The press ends before onActivate runs, so the handler already sees the control released.
        release();
        if (onActivate)
            onActivate();
    };
    tap->onTapCancel = release;
    m_longPress = m_region->addLongPress();
    // Off until setLongPressEnabled() asks for it.
    m_longPress->setEnabled(false);
    m_longPress->onLongPressStart = [this, release](const input::PointerEvent& event) {
        if (!m_pointerPressed) {
            // The long press won the arena before the tap saw its press.
            m_pointerPressed = true;
            set(WidgetState::pressed, true);
            if (onPressStart)
                onPressStart(event.local);
        }
        if (onLongPress)
            onLongPress();
    };
    m_longPress->onLongPressEnd = [release](const input::PointerEvent&) { release(); };
    m_longPress->onLongPressCancel = release;
}

// The callbacks are emptied before the region is deleted, so an exit or cancel reported while it
// goes changes only this object's own fields.
InteractionStates::~InteractionStates()
{
    // The region goes first so that no callback reaches this object while it is destroyed.
    onChanged = nullptr;
    onActivate = nullptr;
    onLongPress = nullptr;
    onHover = nullptr;
    onFocusChange = nullptr;
    onPressStart = nullptr;
    onPressEnd = nullptr;
    delete m_region;
    m_item->removeEventFilter(this);
}

// Setting a state to the value it already has is silent. During onChanged, m_notifying tells
// setCursor() to postpone its work.
void InteractionStates::set(WidgetState state, bool on)
{
    const WidgetStates next = m_states.with(state, on);
    if (next == m_states)
        return;
    m_states = next;
    if (onChanged) {
        m_notifying = true;
        onChanged();
        m_notifying = false;
    }
}

void InteractionStates::setDisabled(bool disabled)
{
    if (disabled == has(WidgetState::disabled))
        return;
    m_region->setEnabled(!disabled);
    // Dropping focus sends a FocusOut through eventFilter(), which ends a held Space press and
    // calls onFocusChange while the control does not yet count as disabled.
    if (disabled && m_item->hasActiveFocus())
        m_item->setFocus(false);
    m_item->setActiveFocusOnTab(!disabled);
    if (disabled) {
        // With both flags cleared, a release that arrives later finds no press to finish and does
        // not activate the control. The states are removed directly, without a notification for
        // each; the set() at the end reports them together with disabled.
        m_pointerPressed = m_keyPressed = false;
        m_states.remove(WidgetState::hovered).remove(WidgetState::pressed);
        if (m_item->hasActiveFocus())
            m_item->setFocus(false);
        m_states.remove(WidgetState::focused);
        m_focusVisible = false;
    }
    set(WidgetState::disabled, disabled);
}

void InteractionStates::setSelected(bool selected)
{
    set(WidgetState::selected, selected);
}

void InteractionStates::setError(bool error)
{
    set(WidgetState::error, error);
}

void InteractionStates::setLongPressEnabled(bool enabled)
{
    m_longPress->setEnabled(enabled);
}

void InteractionStates::setClickCursor(bool hand)
{
    m_hand = hand;
    m_region->setCursor(hand ? std::optional(Qt::PointingHandCursor) : std::nullopt);
}

void InteractionStates::setCursor(std::optional<Qt::CursorShape> cursor)
{
    m_hand = !cursor || *cursor == Qt::PointingHandCursor;
    const Qt::CursorShape shape = cursor.value_or(Qt::PointingHandCursor);
    // Inside onChanged the shape is captured now and applied from the event loop. This object is
    // the context of the queued call, so Qt drops the call if the object is deleted first.
    if (!m_notifying) {
        m_region->setCursor(shape);
        return;
    }
    // A cursor that follows the states changes while the pointer router delivers the change:
    // the router takes it once that delivery is done.
    QMetaObject::invokeMethod(
        this, [this, shape] { m_region->setCursor(shape); }, Qt::QueuedConnection);
}

void InteractionStates::requestFocus()
{
    if (has(WidgetState::disabled))
        return;
    if (m_item->hasActiveFocus()) {
        // Focus asked for by the program shows, also when a click had focused the control.
        if (!m_focusVisible) {
            // The focused state itself does not change here, so set() would stay silent; onChanged
            // is called directly to get the ring drawn.
            m_focusVisible = true;
            if (onChanged)
                onChanged();
        }
        return;
    }
    // Shown when it arrives (at once, or when the window becomes active).
    m_programFocus = true;
    // The flag above must be set first, because FocusIn can arrive inside this call.
    // OtherFocusReason leads to the default branch in eventFilter(), where the flag is read.
    m_item->forceActiveFocus(Qt::OtherFocusReason);
}

// The keyboard counterpart of the pointer release: pressed stays on while a pointer still holds
// the control. It does not activate, so losing focus with Space down abandons the press.
void InteractionStates::endKeyPress()
{
    if (!m_keyPressed)
        return;
    m_keyPressed = false;
    set(WidgetState::pressed, m_pointerPressed);
    if (onPressEnd)
        onPressEnd();
}

bool InteractionStates::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_item)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        // Ring visibility is settled before set() runs, so an onChanged handler that reads
        // visualStates() gets the final answer.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            m_focusVisible = true;
            break;
        case Qt::MouseFocusReason:
            m_focusVisible = false;
            break;
        default:
            // Focus asked for by the program shows; focus handed back (by a closing menu, a
            // window coming back) shows when the keyboard is in use.
            m_focusVisible = m_programFocus || keyboardInUse();
            break;
        }
        // Used up by whichever FocusIn comes first, so one request cannot make a later, unrelated
        // focus change show the ring.
        m_programFocus = false;
        if (!has(WidgetState::focused)) {
            set(WidgetState::focused, true);
            if (onFocusChange)
                onFocusChange(true);
        } else if (onChanged) {
            // Already focused, but the visibility of the ring may have changed, which set() would
            // not report.
            onChanged();
        }
        return false;
    }
    case QEvent::FocusOut:
        endKeyPress();
        m_focusVisible = false;
        set(WidgetState::focused, false);
        if (onFocusChange)
            onFocusChange(false);
        return false;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (has(WidgetState::disabled))
            return false;
        // Space only begins the press; activation waits for KeyRelease. Using the key also brings
        // up the ring on a control that a click had focused.
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
            m_keyPressed = true;
            m_focusVisible = true;
            set(WidgetState::pressed, true);
            if (onPressStart)
                onPressStart(QPointF(m_item->width() / 2, m_item->height() / 2));
            return true;
        }
        // Auto-repeats of a held Space are consumed, so they neither restart the press nor travel
        // on to a parent item.
        if (key->key() == Qt::Key_Space)
            return true;
        // Enter has no held phase: start, end and activation follow at once and the pressed state
        // is never set. Auto-repeats are not filtered, so holding the key activates again with
        // each one.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (onPressStart)
                onPressStart(QPointF(m_item->width() / 2, m_item->height() / 2));
            if (onPressEnd)
                onPressEnd();
            if (onActivate)
                onActivate();
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Requires a press that began here: a Space pressed elsewhere and released after focus
        // moved to this control does nothing. Releases generated by auto-repeat are skipped for
        // the same reason as the presses.
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat() && m_keyPressed) {
            endKeyPress();
            if (onActivate)
                onActivate();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace zarn::look
