"""The peer: listeners for the three transports, the session and the record of client messages."""

import asyncio
import http
import itertools
import json
import os
import struct
import sys

TRANSPORTS = ("tcp", "unix", "ws")


def dumps(value):
    """JSON text as the client expects it from a peer: pure ASCII, compact."""
    return json.dumps(value, ensure_ascii=True, separators=(",", ":"))


def encode_frame(text):
    """One stream frame: the 4-byte big-endian byte count, then the UTF-8 bytes."""
    data = text.encode("utf-8")
    return struct.pack(">I", len(data)) + data


def websocket_path(page_path):
    """The path at which the client looks for the WebSocket of a page path ("app" -> "/app/ws")."""
    path = page_path
    if path.startswith("/"):
        path = path[1:]
    if path.endswith("/"):
        path = path[:-1]
    return "/" + (path + "/" if path else "") + "ws"


def _lookup(message, dotted):
    value = message
    for key in dotted.split("."):
        if isinstance(value, dict) and key in value:
            value = value[key]
        else:
            return _MISSING
    return value


_MISSING = object()


def matches(message, match):
    """True if every dotted path of `match` ("payload.eventName") has the given value."""
    return all(_lookup(message, path) == value for path, value in (match or {}).items())


class _Connection:
    def __init__(self, send_text, close):
        self.send_text = send_text
        self.close = close


class Peer:
    """Serves a client session.

    transport: "tcp", "unix" or "ws".
    listen:    "host:port" for tcp and ws (port 0 picks a free one), a file path for unix.
    controls:  the session's control tree, a dict from control id to wire record.
    page_path: for ws only, the page path of the address the client is given ("app" makes the
               client connect to "/app/ws").
    on_message: optional callable(peer, message), sync or async, called for every message the
               client sends after it is recorded; example apps answer events through it.
    record:    False keeps no record of client messages (long-running apps; `received` stays
               empty and `wait_for` cannot be used).
    """

    def __init__(self, transport, listen, controls=None, *, page_path="", on_message=None,
                 record=True):
        if transport not in TRANSPORTS:
            raise ValueError("transport must be one of " + ", ".join(TRANSPORTS))
        self.transport = transport
        self.listen = listen
        self.controls = controls if controls is not None else default_controls()
        self.page_path = page_path
        self.on_message = on_message
        self.record = record
        # Registration answer overrides: a non-empty error fails registration.
        self.registration_error = None
        self.app_inactive = False
        self.received = []  # every client message, decoded; undecodable ones as {"undecodable": text}
        self.sessions = {}  # session id -> number of registrations
        self.connections_accepted = 0
        self._connections = []
        self._server = None
        self._bound_port = None
        self._session_ids = itertools.count(1)
        self._changed = asyncio.Condition()

    # -- listening -------------------------------------------------------------------------

    @property
    def address(self):
        """The page address to give the client."""
        if self.transport == "unix":
            return os.path.abspath(self.listen)
        host, _ = self._host_port()
        shown = "[" + host + "]" if ":" in host else host
        if self.transport == "tcp":
            return "tcp://%s:%d" % (shown, self._bound_port or 0)
        path = self.page_path.strip("/")
        return "http://%s:%d/%s" % (shown, self._bound_port or 0, path)

    @property
    def listening(self):
        return self._server is not None

    @property
    def client_count(self):
        return len(self._connections)

    def _host_port(self):
        host, _, port = self.listen.rpartition(":")
        return host.strip("[]") or "127.0.0.1", int(port or 0)

    async def start(self):
        """Starts listening. A restart reuses the port (or path) of the first start."""
        if self._server is not None:
            return
        if self.transport == "unix":
            path = os.path.abspath(self.listen)
            if os.path.exists(path):
                os.unlink(path)
            self._server = await asyncio.start_unix_server(self._serve_stream, path=path)
            return
        host, port = self._host_port()
        port = self._bound_port or port
        if self.transport == "tcp":
            self._server = await asyncio.start_server(
                self._serve_stream, host, port, reuse_address=True)
        else:
            import websockets

            self._server = await websockets.serve(
                self._serve_websocket, host, port, process_request=self._check_path,
                close_timeout=1, ping_interval=None, max_size=None)
        self._bound_port = self._server.sockets[0].getsockname()[1]

    async def stop(self):
        """Stops listening and drops every client connection. Sessions are kept."""
        server, self._server = self._server, None
        if server is None:
            return
        server.close()
        for connection in list(self._connections):
            await connection.close()
        await server.wait_closed()
        self._connections.clear()
        if self.transport == "unix":
            path = os.path.abspath(self.listen)
            if os.path.exists(path):
                os.unlink(path)
        await self._notify()

    # -- sending ---------------------------------------------------------------------------

    async def send(self, message):
        """Sends one envelope ({"action": ..., "payload": ...}) to every client; returns the count."""
        return await self.send_raw(dumps(message))

    async def send_raw(self, text):
        """Sends text as it is, framed for the transport; returns the number of clients."""
        sent = 0
        for connection in list(self._connections):
            try:
                await connection.send_text(text)
                sent += 1
            except Exception as error:  # a client that just left
                _log("send failed: %r" % error)
        return sent

    # -- recording -------------------------------------------------------------------------

    async def wait_for(self, match=None, count=1, timeout=5.0):
        """Waits until `count` recorded messages match; returns them all (raises TimeoutError)."""
        def found():
            return [m for m in self.received if matches(m, match)]

        async def wait():
            async with self._changed:
                await self._changed.wait_for(lambda: len(found()) >= count)

        await asyncio.wait_for(wait(), timeout)
        return found()

    async def wait_clients(self, count, timeout=5.0):
        """Waits until exactly `count` clients are connected."""
        async def wait():
            async with self._changed:
                await self._changed.wait_for(lambda: len(self._connections) == count)

        await asyncio.wait_for(wait(), timeout)

    async def _notify(self):
        async with self._changed:
            self._changed.notify_all()

    # -- the session -----------------------------------------------------------------------

    def registration_response(self, request):
        """The answer to a "registerWebClient" request; keeps a known session id."""
        if self.registration_error:
            return {"action": "registerWebClient",
                    "payload": {"session": None, "appInactive": self.app_inactive,
                                "error": self.registration_error}}
        session_id = request.get("sessionId") or ""
        if session_id not in self.sessions:
            session_id = "session-%d" % next(self._session_ids)
            self.sessions[session_id] = 0
        self.sessions[session_id] += 1
        return {"action": "registerWebClient",
                "payload": {"session": {"id": session_id, "controls": self.controls},
                            "appInactive": self.app_inactive, "error": ""}}

    async def _on_text(self, connection, text):
        try:
            message = json.loads(text)
        except ValueError:
            message = {"undecodable": text}
        if self.record:
            self.received.append(message)
        if isinstance(message, dict) and message.get("action") == "registerWebClient":
            payload = message.get("payload")
            response = self.registration_response(payload if isinstance(payload, dict) else {})
            await connection.send_text(dumps(response))
        await self._notify()
        if self.on_message is not None:
            result = self.on_message(self, message)
            if asyncio.iscoroutine(result):
                await result

    # -- transports ------------------------------------------------------------------------

    async def _serve_stream(self, reader, writer):
        async def send_text(text):
            writer.write(encode_frame(text))
            await writer.drain()

        async def close():
            writer.close()

        connection = _Connection(send_text, close)
        await self._accept(connection)
        try:
            while True:
                header = await reader.readexactly(4)
                (length,) = struct.unpack(">I", header)
                body = await reader.readexactly(length) if length else b""
                if length:
                    await self._on_text(connection, body.decode("utf-8", errors="replace"))
        except (asyncio.IncompleteReadError, ConnectionError):
            pass
        finally:
            await self._drop(connection)
            writer.close()

    async def _check_path(self, path, _headers):
        if path.split("?")[0] != websocket_path(self.page_path):
            return http.HTTPStatus.NOT_FOUND, [], b"no such endpoint\n"
        return None

    async def _serve_websocket(self, websocket, *_):
        connection = _Connection(websocket.send, websocket.close)
        await self._accept(connection)
        try:
            async for text in websocket:
                if isinstance(text, bytes):
                    text = text.decode("utf-8", errors="replace")
                await self._on_text(connection, text)
        except Exception:  # the connection went away
            pass
        finally:
            await self._drop(connection)

    async def _accept(self, connection):
        self._connections.append(connection)
        self.connections_accepted += 1
        await self._notify()

    async def _drop(self, connection):
        if connection in self._connections:
            self._connections.remove(connection)
        await self._notify()


def default_controls():
    """A session with an empty page."""
    return {"page": {"i": "page", "p": "", "t": "page", "c": []}}


def _log(text):
    print("zarn_peer: " + text, file=sys.stderr, flush=True)
