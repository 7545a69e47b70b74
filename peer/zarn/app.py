"""The app: serves the page to the client, runs event handlers and sends what changed."""

import asyncio
import concurrent.futures
import contextvars
import inspect
import itertools
import json
import os
import sys

from zarn_peer import Peer

from . import errors
from .controls import Journal, Page, current_journal, tree_lock, wire_value
from .services import MethodError, _arguments

# Where `zarn.run` waits for the client in developer mode unless told otherwise.
DEFAULT_LISTEN = "tcp://127.0.0.1:8550"


class Event:
    """What a handler receives: the control, the event name, its data and the page.

    `data` is the event's data as a Python value: parsed JSON for events that send JSON
    (keyboard, scroll, tap positions), True/False for hover and selection, the text otherwise,
    None when the event has none."""

    def __init__(self, control, name, data, page, text=None):
        self.control = control
        self.name = name
        self.data = data
        self.page = page
        self.text = text  # the data as the client sent it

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
            socket path, or "http://127.0.0.1:8550/app" for a WebSocket); default the
            environment's ZARN_LISTEN, else tcp://127.0.0.1:8550. Inside the client (embedded
            mode, "ZARN_SERVER_PORT" set) it is ignored: the app listens on that port.
    workers: threads for plain (not async) handlers.
    """

    def __init__(self, listen=None, workers=None):
        port = os.environ.get("ZARN_SERVER_PORT")
        if port:
            listen = "tcp://127.0.0.1:" + port
        listen = listen or os.environ.get("ZARN_LISTEN") or DEFAULT_LISTEN
        self.transport, self.listen, self.page_path = parse_listen(listen)
        self.page = Page()
        self.page._app = self
        self._synced = {}     # id -> record: what every connected client has
        self._controls = {}   # id -> control, as of the last update
        self._peer = None
        self._loop = None
        self._flush_lock = None
        self._pool = concurrent.futures.ThreadPoolExecutor(
            max_workers=workers, thread_name_prefix="zarn-handler")
        self._tasks = set()
        self._event_locks = {}  # control id -> [lock, events waiting or running]
        self._method_ids = itertools.count(1)
        self._pending_methods = {}  # method id -> future of the client's answer
        self.errors = errors.ErrorBanner(self.page)

    # -- changes ---------------------------------------------------------------------------

    def _collect(self):
        records, controls = {}, {}
        with tree_lock:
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
                    and old[child_id].get("n") == new[child_id].get("n")
                    and old[child_id]["t"] == new[child_id]["t"])

        readded = set()
        for parent_id, record in new.items():
            if parent_id not in old or parent_id in readded:
                continue
            before, after = old[parent_id]["c"], record["c"]
            if before == after and all(same_place(c, parent_id) for c in after):
                continue
            kept_after = [c for c in after if same_place(c, parent_id)]
            kept_set = set(kept_after)
            kept_before = [c for c in before if c in kept_set]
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
        removed = list(dict.fromkeys(removed))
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
        if self._loop is None or self._loop.is_closed():
            return
        try:
            running = asyncio.get_running_loop()
        except RuntimeError:
            running = None
        if running is self._loop:
            self._spawn(self._flush())
        else:
            asyncio.run_coroutine_threadsafe(self._flush(), self._loop)

    def _spawn(self, coroutine):
        task = self._loop.create_task(coroutine)
        self._tasks.add(task)
        task.add_done_callback(self._tasks.discard)
        return task

    # -- handlers --------------------------------------------------------------------------

    async def _call(self, function, *args):
        """Runs `function(*args)` as one unit of change: async functions on the event loop,
        plain ones in a worker thread. If it raises, what it changed since its start (or its
        last page.update()) is taken back and the error is shown over the page."""
        journal = Journal()

        def run_plain():
            current_journal.set(journal)
            return function(*args)

        try:
            if inspect.iscoroutinefunction(function):
                token = current_journal.set(journal)
                try:
                    await function(*args)
                finally:
                    current_journal.reset(token)
            else:
                context = contextvars.copy_context()
                result = await self._loop.run_in_executor(self._pool, context.run, run_plain)
                if inspect.isawaitable(result):
                    token = current_journal.set(journal)
                    try:
                        await result
                    finally:
                        current_journal.reset(token)
        except Exception as error:  # noqa: BLE001 - every app error is shown, none kills the app
            journal.close()
            journal.rollback()
            self.errors.show(error, getattr(function, "__name__", repr(function)))
        finally:
            journal.close()

    async def _dispatch(self, control, event):
        # One control's events are handled in the order they happened (a hover before the
        # click that follows it); different controls' handlers run side by side.
        entry = self._event_locks.setdefault(control.id, [asyncio.Lock(), 0])
        entry[1] += 1
        try:
            async with entry[0]:
                for handler in control.handlers(event.name):
                    await self._call(handler, event)
                await self._flush()
        finally:
            entry[1] -= 1
            if not entry[1]:
                del self._event_locks[control.id]

    # -- methods on the client -------------------------------------------------------------

    def call_method(self, control_id, name, arguments, convert=None, timeout=10.0):
        """Runs the client-side method `name` of `control_id` ("" for a page method): on the
        app's event loop an awaitable of its result, from another thread the result itself."""
        if self._loop is None or self._loop.is_closed():
            raise RuntimeError("the app is not running")
        coroutine = self._invoke(control_id, name, arguments, convert, timeout)
        try:
            running = asyncio.get_running_loop()
        except RuntimeError:
            running = None
        if running is self._loop:
            return self._spawn(coroutine)
        return asyncio.run_coroutine_threadsafe(coroutine, self._loop).result()

    async def _invoke(self, control_id, name, arguments, convert, timeout):
        # The control must be on the client before its method runs there.
        await self._flush()
        if self._peer is None or not self._peer.client_count:
            raise MethodError("no client is connected")
        method_id = "m%d" % next(self._method_ids)
        answer = self._loop.create_future()
        self._pending_methods[method_id] = answer
        try:
            await self._peer.send({"action": "invokeMethod", "payload": {
                "methodId": method_id, "methodName": name, "controlId": control_id,
                "arguments": _arguments(arguments)}})
            reply = await asyncio.wait_for(answer, timeout)
        except asyncio.TimeoutError:
            raise TimeoutError("the client did not answer %s in %s s" % (name, timeout)) from None
        finally:
            self._pending_methods.pop(method_id, None)
        if reply.get("error") is not None:
            raise MethodError(reply["error"])
        result = reply.get("result")
        return convert(result) if convert is not None else result

    def _take_method_result(self, text):
        try:
            reply = json.loads(text) if isinstance(text, str) else None
        except ValueError:
            reply = None
        if not isinstance(reply, dict):
            return
        answer = self._pending_methods.get(reply.get("method_id"))
        if answer is not None and not answer.done():
            answer.set_result(reply)

    # -- the client's messages -------------------------------------------------------------

    async def _on_message(self, _peer, message):
        if not isinstance(message, dict):
            return
        action, payload = message.get("action"), message.get("payload")
        if not isinstance(payload, dict):
            return
        if action == "registerWebClient":
            self._take_registration(payload)
        elif action == "updateControlProps":
            self._apply_client_props(payload.get("props") or [])
        elif action == "pageEventFromWeb":
            if (payload.get("eventTarget"), payload.get("eventName")) == (
                    "page", "invoke_method_result"):
                self._take_method_result(payload.get("eventData"))
                return
            control = self._controls.get(payload.get("eventTarget"))
            name = payload.get("eventName")
            if control is None or not isinstance(name, str):
                return
            text = payload.get("eventData")
            event = Event(control, name, control.event_data(name, text), self.page, text)
            # Each event runs on its own: a slow handler holds up no other.
            self._spawn(self._dispatch(control, event))

    def _take_registration(self, request):
        """The page geometry and route the client registers with, as page attributes."""
        for wire, key in (("pageWidth", "width"), ("pageHeight", "height"),
                          ("pageRoute", "route"), ("platformBrightness", "platformBrightness")):
            text = request.get(wire)
            if isinstance(text, str) and text:
                self.page.take_client_value(key, text)
                record = self._synced.get("page")
                if record is not None:
                    record[key.lower()] = text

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
                key = control.take_client_value(name, value)
                # The record holds what the control now sends, so nothing is echoed back.
                text = wire_value(control._attrs.get(key))
                if text == "":
                    record.pop(key, None)
                else:
                    record[key] = text

    # -- running ---------------------------------------------------------------------------

    async def serve(self, main=None, ready=None):
        """Builds the page with `main(page)` (plain or async), then serves it until cancelled.
        An exception in `main` is shown over the page like one in a handler."""
        self._loop = asyncio.get_running_loop()
        self._flush_lock = asyncio.Lock()
        if main is not None:
            await self._call(main, self.page)
        self._synced, self._controls = self._collect()
        self._peer = Peer(self.transport, self.listen, self._synced, page_path=self.page_path,
                          on_message=self._on_message, record=False)
        await self._peer.start()
        if not os.environ.get("ZARN_SERVER_PORT"):
            print("zarn: waiting for the client at " + self._peer.address, flush=True)
        if ready is not None:
            ready(self)
        try:
            await asyncio.Event().wait()
        finally:
            self._pool.shutdown(wait=False, cancel_futures=True)

    @property
    def address(self):
        return self._peer.address if self._peer is not None else None


def run(main=None, *, listen=None):
    """Builds the page with `main(page)` and serves it; returns only when interrupted.

    Embedded in the client the app listens where the client expects it; otherwise on `listen`
    (default: ZARN_LISTEN from the environment, else tcp://127.0.0.1:8550), for a client
    started with that address.
    """
    app = App(listen)
    try:
        asyncio.run(app.serve(main))
    except KeyboardInterrupt:
        pass
    finally:
        sys.stdout.flush()
