"""Reads a text field through the desktop's accessibility bus (AT-SPI), as a screen reader does.

    python3 atspi_text.py NAME [TIMEOUT_S]

Looks through every application on the bus for an entry or text control named NAME and prints
one JSON line: {"found": true, "role": ..., "text": ..., "editable": ...} or
{"found": false, "seen": [...]} with the names of the text controls it saw. Exits 0 when found.
"""

import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from atspi_press import find  # noqa: E402


def main():
    name = sys.argv[1]
    timeout = float(sys.argv[2]) if len(sys.argv) > 2 else 15.0
    deadline = time.monotonic() + timeout
    seen = []
    while time.monotonic() < deadline:
        for role in (Atspi.Role.ENTRY, Atspi.Role.TEXT, Atspi.Role.PASSWORD_TEXT):
            control, more = find(name, role)
            seen += more
            if control is None:
                continue
            text = control.get_text_iface()
            content = text.get_text(0, text.get_character_count()) if text else None
            editable = control.get_state_set().contains(Atspi.StateType.EDITABLE)
            print(json.dumps({"found": True, "role": control.get_role_name(), "text": content,
                              "editable": editable}), flush=True)
            return 0
        time.sleep(0.2)
    print(json.dumps({"found": False, "seen": sorted(set(seen))}), flush=True)
    return 1


if __name__ == "__main__":
    sys.exit(main())
