"""Lists the tab lists a screen reader finds on the desktop's accessibility bus (AT-SPI).

    python3 atspi_tabs.py COUNT [TIMEOUT_S]

Waits until the applications on the bus show COUNT page tabs in page tab lists, then prints one
JSON line: {"lists": [[{"name": ..., "selected": bool}, ...], ...]} (each list's tabs in order).
Exits 0 when they were found, 1 otherwise (printing what it saw).
"""

import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def nodes(node, depth=0):
    if node is None or depth > 64:
        return
    yield node
    try:
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except gi.repository.GLib.Error:
            continue
        yield from nodes(child, depth + 1)


def tab_lists():
    found = []
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        for node in nodes(desktop.get_child_at_index(i)):
            try:
                if node.get_role() != Atspi.Role.PAGE_TAB_LIST:
                    continue
            except gi.repository.GLib.Error:
                continue
            tabs = []
            for tab in nodes(node):
                if tab is node or tab.get_role() != Atspi.Role.PAGE_TAB:
                    continue
                states = tab.get_state_set()
                tabs.append({"name": tab.get_name(),
                             "selected": states.contains(Atspi.StateType.SELECTED)})
            found.append(tabs)
    return found


def main():
    count = int(sys.argv[1])
    timeout = float(sys.argv[2]) if len(sys.argv) > 2 else 15.0
    deadline = time.monotonic() + timeout
    lists = []
    while time.monotonic() < deadline:
        lists = tab_lists()
        if sum(len(tabs) for tabs in lists) >= count:
            print(json.dumps({"lists": lists}), flush=True)
            return 0
        time.sleep(0.2)
    print(json.dumps({"lists": lists}), flush=True)
    return 1


if __name__ == "__main__":
    sys.exit(main())
