#pragma once
// The "open" lifecycle that the alert dialog, the bottom sheet and the picker dialogs share.
//
// The control record's state map remembers whether the control has shown its route (the entry
// "open"; absent is false); it outlives rebuilds of the element. Opening sets it and shows the
// route after the current frame; the route ending, for whatever reason (the barrier, Escape, a
// drag, the Python side closing it, the control going away), clears it and, when it was set,
// runs the owner's `onEnded` exactly once. What that sends (the written-back "open", the event)
// goes out after the build in progress, or at once when the element goes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include "core/attr_map.h"
#include "core/colors.h"
#include "ui/controls/dialogs/dialog_layer.h"

namespace zarn {

class ControlHost;
struct Control;

class DialogRouteOwner {
public:
    explicit DialogRouteOwner(ControlHost& host);
    // An open route ends with its control: its write-back and event still go out.
    ~DialogRouteOwner();
    DialogRouteOwner(const DialogRouteOwner&) = delete;
    DialogRouteOwner& operator=(const DialogRouteOwner&) = delete;

    // The remembered flag.
    bool remembered() const;
    void setRemembered(bool open);

    // Shows the route after the current frame; `makeSpec` is asked for it then. Nothing while a
    // route shows or is about to.
    void showAfterFrame(std::function<DialogRouteSpec()> makeSpec);
    // Sets the remembered flag and shows the route after the current frame: what an "open"
    // that turned true does.
    void openAfterFrame(std::function<DialogRouteSpec()> makeSpec);
    // Ends the route, shown or about to show (the Python side closed it).
    void close();
    // The "open" lifecycle on a build of the control, with its attribute "open" read as `open`:
    // turning true runs `prepare` (which may throw to refuse), sets the flag and, after the
    // frame, shows the route `makeSpec` makes from the control as it is then; turning false
    // while the flag is set closes the route. True when it opened or closed the route.
    bool followOpen(bool open, const std::function<void()>& prepare,
                    std::function<DialogRouteSpec(const Control&)> makeSpec);
    // An alert's build with its "open" read as `open`: the states logged, the route opened
    // over `anchor` (another route on top replaced) once `buildSurface` has built the content
    // (false: the error element with `nothing`) or closed; while it shows, its children are
    // built again on every build.
    void followAlertOpen(bool open, QQuickItem* anchor, const char* nothing,
                         const std::function<bool()>& buildSurface,
                         std::function<DialogRouteSpec(const Control&)> makeSpec);
    // Ends the top route of the window of `anchor` unless it is this owner's: a dialog opened
    // while another route covers the page takes that route's place.
    void replaceOtherTop(QQuickItem* anchor) const;
    DialogRoute* route() const { return m_route; }
    // A route shows or is about to.
    bool isActive() const { return m_route || m_pending; }

    // What the end writes back and sends.
    struct Outcome {
        AttrMap state;            // written back with updateControlState
        std::string event;        // sent with the data below
        std::optional<std::string> data;
    };
    // Asked when the route ended while the flag was set; `wasOpen` is the flag before the end.
    std::function<Outcome()> onEnded;
    // Asked when the route ended, whatever the flag was (a log line).
    std::function<void(bool wasOpen)> onEndedLog;

    // What a picker's end writes back and sends: the value's text with "open" false, as
    // "change" when one was chosen, else as "dismiss".
    static Outcome pickerOutcome(bool chosen, const std::string& text);
    // The route of a picker dialog: `surface` centred over the barrier, with the dialog motion,
    // named `name`, focusing `focus` (or the first item Tab reaches) when it opens.
    static DialogRouteSpec pickerRoute(layout::RenderBox* surface, Color barrier,
                                       const QString& name, QQuickItem* focus);

private:
    void ended();
    void deliver(Outcome outcome, bool now);

    ControlHost& m_host;
    QObject m_context; // ends pending deliveries with the owner
    std::vector<Outcome> m_undelivered;
    QPointer<DialogRoute> m_route;
    bool m_pending = false;
    std::function<DialogRouteSpec()> m_makeSpec;
};

} // namespace zarn
