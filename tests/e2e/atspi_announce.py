"""Listens on the desktop's accessibility bus (AT-SPI) for an announcement, as a screen reader
does: an alert or notification object that is shown or renamed with the expected text.

    python3 atspi_announce.py TEXT [TIMEOUT_S]

Prints "listening" once its listeners are registered, then one JSON line: {"heard": true,
"role": ..., "event": ...} for the first event that carries TEXT from an alert or notification,
or {"heard": false, "seen": [[event, role, name], ...]} when none came in time. Exits 0 when
heard.
"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

ANNOUNCING = {Atspi.Role.ALERT, Atspi.Role.NOTIFICATION}
EVENTS = (
    "object:property-change:accessible-name",
    "object:state-changed:showing",
    "window:create",
)


def main():
    text = sys.argv[1]
    timeout = float(sys.argv[2]) if len(sys.argv) > 2 else 15.0
    result = {"heard": False, "seen": []}

    def on_event(event):
        try:
            source = event.source
            role = source.get_role()
            name = source.get_name()
        except GLib.Error:
            return
        if role in ANNOUNCING and name == text:
            result.update(heard=True, role=source.get_role_name(), event=event.type)
            result.pop("seen", None)
            Atspi.event_quit()
        elif len(result.get("seen", [])) < 40:
            result["seen"].append([event.type, source.get_role_name(), name])

    listener = Atspi.EventListener.new(on_event)
    for kind in EVENTS:
        listener.register(kind)
    GLib.timeout_add(int(timeout * 1000), lambda: Atspi.event_quit() or False)
    print("listening", flush=True)
    Atspi.event_main()
    print(json.dumps(result), flush=True)
    return 0 if result["heard"] else 1


if __name__ == "__main__":
    sys.exit(main())
