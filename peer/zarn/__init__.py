"""zarn: desktop apps for the Zarn client in a few lines of plain Python.

    import zarn

    def main(page):
        count = zarn.Text("0", size=32)

        def add(event):
            count.value = int(count.value) + 1

        page.add(zarn.Row([count, zarn.Container(zarn.Text("Add"), on_click=add)]))

    zarn.run(main)

Controls are Python objects whose attributes are the control's attributes; the layer gives them
ids, keeps what the client has seen, and after every event handler sends only what changed
("addPageControls", "updateControlProps", "removeControl"). See README.md beside this package.
"""

from .app import App, Event, run
from .controls import Column, Container, Control, Icon, Page, Row, Stack, Text, View

__all__ = ["App", "Column", "Container", "Control", "Event", "Icon", "Page", "Row", "Stack",
           "Text", "View", "run"]
