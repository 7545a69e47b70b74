"""Looks for an accessible object of a role and name on the desktop's accessibility bus (AT-SPI),
as a screen reader does.

    python3 atspi_find.py ROLE NAME [TIMEOUT_S]

ROLE is an AT-SPI role name in lower case with spaces ("dialog", "push button"). Prints one JSON
line: {"found": true, "description": its description, "children": [names of the roles and names
under it]} or {"found": false, "seen": [[role, name], ...]}. Exits 0 once found, 1 otherwise.
"""

import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node, depth=0):
    """Every object under `node`, depth first, with its role name and name."""
    if node is None or depth > 64:
        return
    try:
        role = node.get_role_name()
        name = node.get_name()
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return
    yield node, role, name
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except gi.repository.GLib.Error:
            continue
        yield from walk(child, depth + 1)


def find(role, name):
    seen = []
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        for node, node_role, node_name in walk(desktop.get_child_at_index(i)):
            if node_role == role and node_name == name:
                return node, seen
            if node_name:
                seen.append([node_role, node_name])
    return None, seen


def main():
    role, name = sys.argv[1], sys.argv[2]
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 15.0
    deadline = time.monotonic() + timeout
    seen = []
    while time.monotonic() < deadline:
        node, seen = find(role, name)
        if node is not None:
            children = [[r, n] for _, r, n in walk(node) if n][1:]
            print(json.dumps({"found": True, "description": node.get_description(),
                              "children": children}), flush=True)
            return 0
        time.sleep(0.2)
    print(json.dumps({"found": False, "seen": seen[:80]}), flush=True)
    return 1


if __name__ == "__main__":
    sys.exit(main())
