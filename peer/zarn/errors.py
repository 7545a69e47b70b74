"""The error banner: an exception raised by an event handler or by `main` is shown over the page,
with the last frames of its traceback and their source lines, and printed to the console."""

import linecache
import os
import sys
import traceback

from .controls import Column, Container, Icon, IconButton, Row, Text, tree_lock

# Frames shown at most, counted from where the exception was raised.
FRAMES = 4
_LAYER = os.path.dirname(os.path.abspath(__file__))
_PEER = os.path.join(os.path.dirname(_LAYER), "zarn_peer")
_STDLIB = os.path.dirname(os.path.abspath(os.__file__))


def _is_app_frame(filename):
    path = os.path.abspath(filename)
    return not (path.startswith(_LAYER + os.sep) or path.startswith(_PEER + os.sep)
                or path.startswith(_STDLIB + os.sep) or filename.startswith("<"))


def describe(error, where=None):
    """The banner's text: a heading, the app's last frames with their source lines, and the
    exception itself."""
    frames = traceback.extract_tb(error.__traceback__)
    shown = [f for f in frames if _is_app_frame(f.filename)] or list(frames)
    shown = shown[-FRAMES:]
    heading = "%s in %s" % (type(error).__name__, where) if where else type(error).__name__
    lines = [heading]
    for frame in shown:
        name = os.path.basename(frame.filename)
        lines.append('  File "%s", line %d, in %s' % (name, frame.lineno, frame.name))
        source = frame.line or linecache.getline(frame.filename, frame.lineno).strip()
        if source:
            lines.append("    " + source.strip())
    lines.extend(line.rstrip("\n") for line in
                 traceback.format_exception_only(type(error), error))
    return "\n".join(lines)


class ErrorBanner:
    """One banner over the page for the latest error; its close button takes it away."""

    def __init__(self, page):
        self.page = page
        self.count = 0
        self.heading = Text("", id="_zarn_error_heading", weight="bold",
                            color="onErrorContainer", expand=True)
        # One text per line: the frames, their source lines and the exception.
        self.details = Column(id="_zarn_error_text", spacing=2, tight=True)
        self.close_button = IconButton("close", id="_zarn_error_close",
                                       icon_color="onErrorContainer", tooltip="Close",
                                       on_click=self._close)
        self.banner = Container(
            Column([
                Row([Icon("error_outline", color="onErrorContainer"), self.heading,
                     self.close_button], spacing=12),
                self.details,
            ], spacing=8, tight=True),
            id="_zarn_error", bg_color="errorContainer", border_radius=12,
            padding={"l": 16, "t": 8, "r": 8, "b": 16}, left=16, top=16, right=16,
            shadow={"blur_radius": 8, "color": "shadow,0.3", "offset": {"x": 0, "y": 2}})

    @property
    def shown(self):
        return self.banner in self.page.overlay

    @property
    def text(self):
        return "\n".join([self.heading.value] + [line.value for line in self.details.controls])

    def show(self, error, where=None):
        text = describe(error, where)
        self.count += 1
        print("zarn: error\n" + text, file=sys.stderr, flush=True)
        with tree_lock:
            lines = text.split("\n")
            self.heading.value = lines[0]
            self.details.controls = [self._line(line) for line in lines[1:]]
            if not self.shown:
                self.page.overlay.append(self.banner)

    @staticmethod
    def _line(text):
        return Text(text, selectable=True, font_family="monospace", size=12,
                    color="onErrorContainer")

    def _close(self, _event=None):
        with tree_lock:
            if self.shown:
                self.page.overlay.remove(self.banner)
