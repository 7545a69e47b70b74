"""Presses a button through the desktop's accessibility bus (AT-SPI), as a screen reader does.

    python3 atspi_press.py NAME [TIMEOUT_S]

Looks through every application on the bus for a push button named NAME, runs its "Press"
action and prints one JSON line: {"found": true, "actions": [...], "pressed": true} or
{"found": false, "seen": [...]} with the buttons it saw instead. Exits 0 once the button was
pressed, 1 otherwise.
"""

import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def buttons(node, depth=0):
    """The push buttons under `node`, depth first."""
    if node is None or depth > 64:
        return
    try:
        role = node.get_role()
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return
    if role == Atspi.Role.PUSH_BUTTON:
        yield node
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except gi.repository.GLib.Error:
            continue
        yield from buttons(child, depth + 1)


def find(name):
    seen = []
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        for button in buttons(app):
            label = button.get_name()
            if label == name:
                return button, seen
            seen.append(label)
    return None, seen


def main():
    name = sys.argv[1]
    timeout = float(sys.argv[2]) if len(sys.argv) > 2 else 15.0
    deadline = time.monotonic() + timeout
    seen = []
    while time.monotonic() < deadline:
        button, seen = find(name)
        if button is not None:
            action = button.get_action_iface()
            names = [action.get_action_name(i) for i in range(action.get_n_actions())]
            pressed = False
            for i, action_name in enumerate(names):
                if action_name.lower() == "press":
                    pressed = bool(action.do_action(i))
                    break
            print(json.dumps({"found": True, "actions": names, "pressed": pressed}), flush=True)
            return 0 if pressed else 1
        time.sleep(0.2)
    print(json.dumps({"found": False, "seen": seen}), flush=True)
    return 1


if __name__ == "__main__":
    sys.exit(main())
