"""Command-line peer driven by a line-based JSON control channel on stdin/stdout.

    python3 -m zarn_peer --transport tcp|unix|ws --listen ADDR [--session FILE.json]
                         [--page-path PATH]

It starts listening and prints one line {"ok": true, "event": "ready", "address": ...}. Then each
line read from stdin is one command object, answered by exactly one line on stdout, in order.
README.md lists the commands.
"""

import argparse
import asyncio
import json
import sys

from .peer import Peer, dumps


def _reply(value):
    sys.stdout.write(dumps(value) + "\n")
    sys.stdout.flush()


async def _command(peer, request):
    cmd = request.get("cmd")
    timeout = float(request.get("timeout", 5.0))
    if cmd == "start":
        await peer.start()
        return {"ok": True, "address": peer.address}
    if cmd == "stop":
        await peer.stop()
        return {"ok": True}
    if cmd == "address":
        return {"ok": True, "address": peer.address, "listening": peer.listening}
    if cmd == "send":
        return {"ok": True, "clients": await peer.send(request["message"])}
    if cmd == "send_raw":
        return {"ok": True, "clients": await peer.send_raw(request["text"])}
    if cmd == "received":
        return {"ok": True, "messages": peer.received}
    if cmd == "clear":
        peer.received.clear()
        return {"ok": True}
    if cmd == "wait":
        try:
            found = await peer.wait_for(request.get("match"), int(request.get("count", 1)), timeout)
            return {"ok": True, "messages": found}
        except asyncio.TimeoutError:
            return {"ok": False, "error": "timeout", "messages": peer.received}
    if cmd == "wait_clients":
        try:
            await peer.wait_clients(int(request["count"]), timeout)
            return {"ok": True, "clients": peer.client_count}
        except asyncio.TimeoutError:
            return {"ok": False, "error": "timeout", "clients": peer.client_count}
    if cmd == "status":
        return {"ok": True, "listening": peer.listening, "clients": peer.client_count,
                "connections_accepted": peer.connections_accepted, "sessions": peer.sessions}
    if cmd == "set_session":
        peer.controls = request["controls"]
        return {"ok": True}
    if cmd == "set_registration":
        peer.registration_error = request.get("error")
        peer.app_inactive = bool(request.get("appInactive", False))
        return {"ok": True}
    if cmd == "quit":
        await peer.stop()
        return {"ok": True}
    return {"ok": False, "error": "unknown command: %r" % (cmd,)}


async def _main(args):
    controls = None
    if args.session:
        with open(args.session, encoding="utf-8") as file:
            controls = json.load(file)["controls"]
    peer = Peer(args.transport, args.listen, controls, page_path=args.page_path)
    await peer.start()
    _reply({"ok": True, "event": "ready", "address": peer.address})

    loop = asyncio.get_running_loop()
    reader = asyncio.StreamReader(limit=64 * 1024 * 1024)
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
    while True:
        line = await reader.readline()
        if not line:
            break
        line = line.strip()
        if not line:
            continue
        try:
            request = json.loads(line)
            reply = await _command(peer, request)
        except Exception as error:  # a bad command never ends the peer
            reply = {"ok": False, "error": "%s: %s" % (type(error).__name__, error)}
        _reply(reply)
        if isinstance(request, dict) and request.get("cmd") == "quit":
            break
    await peer.stop()


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m zarn_peer", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--transport", choices=["tcp", "unix", "ws"], required=True)
    parser.add_argument("--listen", required=True,
                        help="host:port for tcp and ws (port 0 picks a free one), a path for unix")
    parser.add_argument("--session", help="JSON file {\"controls\": {id: record, ...}}")
    parser.add_argument("--page-path", default="",
                        help="ws only: page path of the address given to the client")
    asyncio.run(_main(parser.parse_args(argv)))


if __name__ == "__main__":
    main()
