"""Runs an app written on the zarn layer for the end-to-end tests and lets the test look into it.

    python3 zarn_app_driver.py APP_MAIN_PY

The app is served on a free port of 127.0.0.1. The driver speaks the reference peer's line
protocol: one ready line {"ok": true, "event": "ready", "address": A}, then one JSON answer per
command line on stdin. The app's own prints go to stderr.

Commands:
    {"cmd": "texts", "id": ID}           the texts of the Text and TextSpan controls below ID
    {"cmd": "wait_text", "id": ID, "contains": S, "timeout": T}
                                         waits until one of those texts contains S
    {"cmd": "place", "id": ID, "left": X, "top": Y}
                                         moves the control over the page, at X, Y of the view;
                                         answers with the id of a text sent in the same change
                                         (the client's "Text build: " log line for it tells
                                         that the move arrived)
    {"cmd": "errors"}                    whether the error banner shows, and its text
    {"cmd": "quit"}
"""

import asyncio
import importlib.util
import json
import os
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "peer"))

import zarn  # noqa: E402


def load_main(path):
    folder = os.path.dirname(os.path.abspath(path))
    sys.path.insert(0, folder)
    spec = importlib.util.spec_from_file_location("app_main", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.main


def texts(control):
    found, stack = [], [control]
    while stack:
        current = stack.pop()
        if current.type == "text":
            found.append(current.value)
        elif current.type == "textspan":
            found.append(current.text)
        stack.extend(child for _, child in reversed(current.children()))
    return found


def main():
    protocol, sys.stdout = sys.stdout, sys.stderr
    app = zarn.App("tcp://127.0.0.1:0")
    ready = threading.Event()
    loop_box = {}

    def serve():
        async def run():
            loop_box["loop"] = asyncio.get_running_loop()
            await app.serve(load_main(sys.argv[1]), ready=lambda _app: ready.set())
        try:
            asyncio.run(run())
        finally:
            ready.set()

    threading.Thread(target=serve, daemon=True).start()
    ready.wait(60)

    def answer(value):
        protocol.write(json.dumps(value) + "\n")
        protocol.flush()

    if app.address is None:
        answer({"ok": False, "error": "the app did not start"})
        return 1
    answer({"ok": True, "event": "ready", "address": app.address})

    def on_loop(function):
        async def call():
            return function()
        return asyncio.run_coroutine_threadsafe(call(), loop_box["loop"]).result(30)

    def control(ident):
        found = app._controls.get(ident)
        if found is None:
            raise KeyError("no control " + ident)
        return found

    placed = []

    def place(ident, left, top):
        moved = control(ident)
        parent, slot = moved._parent
        children = parent._children[slot]
        if isinstance(children, list):
            children.remove(moved)
        else:
            setattr(parent, slot, None)
        moved.left, moved.top = left, top
        marker = zarn.Text(" ", id="_placed_%d" % len(placed), left=0, top=0, opacity=0.0)
        placed.append(marker)
        app.page.overlay.extend([moved, marker])
        app.page.update()
        return marker.id

    for line in sys.stdin:
        try:
            command = json.loads(line)
            name = command.get("cmd")
            if name == "quit":
                answer({"ok": True})
                return 0
            if name == "texts":
                answer({"ok": True, "texts": on_loop(lambda: texts(control(command["id"])))})
            elif name == "wait_text":
                deadline = time.monotonic() + command.get("timeout", 10)
                while True:
                    seen = on_loop(lambda: texts(control(command["id"])))
                    if any(command["contains"] in text for text in seen):
                        answer({"ok": True, "texts": seen})
                        break
                    if time.monotonic() > deadline:
                        answer({"ok": False, "error": "timeout", "texts": seen})
                        break
                    time.sleep(0.05)
            elif name == "place":
                marker = on_loop(lambda: place(command["id"], command["left"], command["top"]))
                answer({"ok": True, "marker": marker})
            elif name == "errors":
                answer(on_loop(lambda: {"ok": True, "shown": app.errors.shown,
                                        "text": app.errors.text}))
            else:
                answer({"ok": False, "error": "unknown command"})
        except Exception as error:  # noqa: BLE001 - a bad command never stops the driver
            answer({"ok": False, "error": repr(error)})
    return 0


if __name__ == "__main__":
    sys.exit(main())
