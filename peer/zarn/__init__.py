"""zarn: desktop apps for the Zarn client in plain Python.

    import zarn

    def main(page):
        count = zarn.Text(0, size=32)

        def add(event):
            count.value += 1

        page.add(zarn.Row([count, zarn.FilledButton("Add", icon="add", on_click=add)]))

    zarn.run(main)

Every control type the client builds has a class here (Text, Row, Container, FilledButton,
Chip, MenuBar, ...), made from the one table in zarn/schema.py: keywords in snake_case are the
attributes, controls given by keyword fill the slot of that name, on_<event>= adds a handler.
After every handler the layer sends what changed. See docs/ for the guide and the reference.
"""

from .app import DEFAULT_LISTEN, App, Event, run
from .controls import CLASSES, Control, ControlList, Page
from .controls import *  # noqa: F401,F403 - the control classes
from .services import ClientStorage, FilePickerUploadFile, MethodError

__all__ = (["App", "ClientStorage", "Control", "ControlList", "DEFAULT_LISTEN", "Event",
            "FilePickerUploadFile", "MethodError", "Page", "run"]
           + sorted(cls.__name__ for cls in CLASSES.values()))
