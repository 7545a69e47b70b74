"""Operates a control through the desktop's accessibility bus (AT-SPI), as a screen reader does.

    python3 atspi_press.py NAME [TIMEOUT_S [ROLE [ACTION]]]

Looks through every application on the bus for a control of ROLE (an Atspi.Role name, default
"PUSH_BUTTON") named NAME ("*": any name), runs its ACTION (default "press") and prints one JSON
line: {"found": true, "actions": [...], "pressed": true, "checked": ..., "value": ...} (the check
state and value as read before the action) or {"found": false, "seen": [...]} with the names of
the controls of that role it saw instead. Exits 0 once the action ran, 1 otherwise.
"""

import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def controls(node, role, depth=0):
    """The accessibles of `role` under `node`, depth first."""
    if node is None or depth > 64:
        return
    try:
        own = node.get_role()
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return
    if own == role:
        yield node
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except gi.repository.GLib.Error:
            continue
        yield from controls(child, role, depth + 1)


def find(name, role):
    seen = []
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        for control in controls(app, role):
            label = control.get_name()
            if name in ("*", label):
                return control, seen
            seen.append(label)
    return None, seen


def main():
    name = sys.argv[1]
    timeout = float(sys.argv[2]) if len(sys.argv) > 2 else 15.0
    role = getattr(Atspi.Role, sys.argv[3]) if len(sys.argv) > 3 else Atspi.Role.PUSH_BUTTON
    wanted = sys.argv[4].lower() if len(sys.argv) > 4 else "press"
    deadline = time.monotonic() + timeout
    seen = []
    while time.monotonic() < deadline:
        control, seen = find(name, role)
        if control is not None:
            action = control.get_action_iface()
            names = [action.get_action_name(i) for i in range(action.get_n_actions())]
            checked = control.get_state_set().contains(Atspi.StateType.CHECKED)
            try:
                value = control.get_value_iface()
                value = value.get_current_value() if value is not None else None
            except (AttributeError, gi.repository.GLib.Error):
                value = None
            pressed = False
            for i, action_name in enumerate(names):
                if action_name.lower() == wanted:
                    pressed = bool(action.do_action(i))
                    break
            print(json.dumps({"found": True, "actions": names, "pressed": pressed,
                              "checked": checked, "value": value}), flush=True)
            return 0 if pressed else 1
        time.sleep(0.2)
    print(json.dumps({"found": False, "seen": seen}), flush=True)
    return 1


if __name__ == "__main__":
    sys.exit(main())
