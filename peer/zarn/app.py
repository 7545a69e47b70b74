"""The app: serves the page to the client, runs event handlers and sends what changed."""

import asyncio
import inspect
import os
import sys
import threading
import traceback

from zarn_peer import Peer

from .controls import Page


class Event:
    """What a handler receives: the control, the event name, its data text (or None), the page."""

    def __init__(self, control, name, data, page):
        self.control = control
        self.name = name
        self.data = data
        self.page = page

    def __repr__(self):
        return "Event(%r, %r, %r)" % (self.control, self.name, self.data)


def parse_listen(listen):
    """(transport, listen, page path) for "tcp://host:port", "host:port", a socket path, or
    "http://host:port/path" (WebSocket)."""
    if listen.startswith("tcp://"):
        return "tcp", listen[len("tcp://"):], ""
    for scheme in ("http://", "https://", "ws://"):
        if listen.startswith(scheme):
            rest = listen[len(scheme):]
            host_port, _, path = rest.partition("/")
            return "ws", host_port, path
    if "/" in listen or listen.endswith(".sock"):
        return "unix", listen, ""
    return "tcp", listen, ""


class App:
    """One page served to the client.

    listen: where to wait for the client in developer mode ("tcp://127.0.0.1:8550", a Unix
            socket path, or "http://127.0.0.1:8550/app" for a WebSocket). Inside the client
            (embedded mode, "ZARN_SERVER_PORT" set) it is ignored: the app listens on that port.
    """

    def __init__(self, listen=None):
        port = os.environ.get("ZARN_SERVER_PORT")
        if port:
            listen = "tcp://127.0.0.1:" + port
        self.transport, self.listen, self.page_path = parse_listen(listen or "tcp://127.0.0.1:0")
        self.page = Page()
        self.page._app = self
        self._synced = {}     # id -> record: what every connected client has
        self._controls = {}   # id -> control, as of the last update
        self._peer = None
        self._loop = None
        self._flush_lock = None

    # -- changes ---------------------------------------------------------------------------

    def _collect(self):
        records, controls = {}, {}
        stack = [(self.page, "", None)]
        while stack:
            control, parent_id, slot = stack.pop()
            if control.id in records:
                raise ValueError("%r is on the page twice" % control)
            records[control.id] = control.record(parent_id, slot)
            controls[control.id] = control
            for child_slot, child in reversed(control.children()):
                stack.append((child, control.id, child_slot))
        return records, controls

    @staticmethod
    def _subtree(records, root_id):
        out, stack = [], [root_id]
        while stack:
            record = records[stack.pop()]
            out.append(record)
            stack.extend(reversed(record["c"]))
        return out

    def diff(self):
        """The messages that bring the clients from the last update to the page as it is now."""
        old, (new, controls) = self._synced, self._collect()
        removed, adds, props = [], [], []

        def same_place(child_id, parent_id):
            return (child_id in old and child_id in new and old[child_id]["p"] == parent_id
                    and old[child_id].get("n") == new[child_id].get("n"))

        readded = set()
        for parent_id, record in new.items():
            if parent_id not in old or parent_id in readded:
                continue
            before, after = old[parent_id]["c"], record["c"]
            if before == after:
                continue
            kept_after = [c for c in after if same_place(c, parent_id)]
            kept_before = [c for c in before if c in set(kept_after)]
            if kept_after != kept_before:
                kept_after = []  # reordered: everything goes and comes back in order
            kept = set(kept_after)
            removed.extend(c for c in before if c not in kept)
            added = [c for c in after if c not in kept]
            if added:
                message = []
                for index, child_id in enumerate(after):
                    if child_id in kept:
                        continue
                    subtree = self._subtree(new, child_id)
                    readded.update(r["i"] for r in subtree)
                    head = dict(subtree[0])
                    head["at"] = str(index)
                    message.append(head)
                    message.extend(subtree[1:])
                adds.append(message)
        # Controls removed with a parent are gone with it; name each removal once.
        removed = [c for c in dict.fromkeys(removed)]
        for control_id, record in new.items():
            if control_id in readded or control_id not in old:
                continue
            before = old[control_id]
            change = {}
            for name, value in record.items():
                if name not in ("i", "p", "t", "n", "c") and before.get(name) != value:
                    change[name] = value
            for name in before:
                if name not in record and name not in ("i", "p", "t", "n", "c"):
                    change[name] = ""
            if change:
                props.append(dict({"i": control_id}, **change))

        messages = []
        if removed:
            messages.append({"action": "removeControl", "payload": {"ids": removed}})
        for controls_added in adds:
            messages.append({"action": "addPageControls",
                             "payload": {"controls": controls_added, "trimIDs": []}})
        if props:
            messages.append({"action": "updateControlProps", "payload": {"props": props}})
        return messages, new, controls

    async def _flush(self):
        async with self._flush_lock:
            messages, records, controls = self.diff()
            self._synced, self._controls = records, controls
            if self._peer is not None:
                self._peer.controls = records
            if not messages or self._peer is None:
                return
            if len(messages) == 1:
                await self._peer.send(messages[0])
            else:
                await self._peer.send({"action": "pageControlsBatch", "payload": messages})

    def update(self):
        """Sends what changed; callable from handlers, tasks and other threads."""
        if self._loop is None:
            return
        try:
            running = asyncio.get_running_loop()
        except RuntimeError:
            running = None
        if running is self._loop:
            self._loop.create_task(self._flush())
        else:
            asyncio.run_coroutine_threadsafe(self._flush(), self._loop)

    # -- the client's messages -------------------------------------------------------------

    async def _on_message(self, _peer, message):
        if not isinstance(message, dict):
            return
        action, payload = message.get("action"), message.get("payload")
        if not isinstance(payload, dict):
            return
        if action == "updateControlProps":
            self._apply_client_props(payload.get("props") or [])
        elif action == "pageEventFromWeb":
            control = self._controls.get(payload.get("eventTarget"))
            if control is None:
                return
            name = payload.get("eventName")
            event = Event(control, name, payload.get("eventData"), self.page)
            for handler in control.handlers(name):
                try:
                    result = handler(event)
                    if inspect.isawaitable(result):
                        await result
                except Exception:
                    traceback.print_exc()
            await self._flush()

    def _apply_client_props(self, props):
        """Values the client changed itself: taken into the controls, not echoed back."""
        for change in props:
            if not isinstance(change, dict):
                continue
            control = self._controls.get(change.get("i"))
            record = self._synced.get(change.get("i"))
            if control is None or record is None:
                continue
            for name, value in change.items():
                if name == "i" or not isinstance(value, str):
                    continue
                if value == "":
                    record.pop(name, None)
                    control._attrs.pop(name, None)
                else:
                    record[name] = value
                    control._attrs[name] = value

    # -- running ---------------------------------------------------------------------------

    async def serve(self, main=None):
        """Builds the page with `main(page)` (plain or async), then serves it until cancelled."""
        self._loop = asyncio.get_running_loop()
        self._flush_lock = asyncio.Lock()
        if main is not None:
            result = main(self.page)
            if inspect.isawaitable(result):
                await result
        self._synced, self._controls = self._collect()
        self._peer = Peer(self.transport, self.listen, self._synced, page_path=self.page_path,
                          on_message=self._on_message, record=False)
        await self._peer.start()
        if not os.environ.get("ZARN_SERVER_PORT"):
            print("zarn: waiting for the client at " + self._peer.address, flush=True)
        await asyncio.Event().wait()

    @property
    def address(self):
        return self._peer.address if self._peer is not None else None


def run(main=None, *, listen=None):
    """Builds the page with `main(page)` and serves it; returns only when interrupted.

    Embedded in the client the app listens where the client expects it; otherwise on `listen`
    (default: a free port on 127.0.0.1, printed), for a client started with that address.
    """
    app = App(listen)
    try:
        asyncio.run(app.serve(main))
    except KeyboardInterrupt:
        pass
