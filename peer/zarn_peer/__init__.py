"""Reference peer of the Zarn desktop client.

A small pure-Python stand-in for a Python app: it serves one client session over a framed TCP
socket, a Unix-domain socket or a WebSocket, answers registration with a control tree, sends
whatever a test or an example app scripts, and records everything the client sends.
See README.md beside this package.
"""

from .peer import Peer, dumps, encode_frame, websocket_path

__all__ = ["Peer", "dumps", "encode_frame", "websocket_path"]
