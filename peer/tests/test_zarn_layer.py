"""The zarn layer's diffs and event handling, without a client: what the layer would send."""

import asyncio
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import zarn  # noqa: E402


class Recorder:
    """Stands in for the peer: keeps what the layer sends."""

    def __init__(self):
        self.sent = []
        self.controls = None

    async def send(self, message):
        self.sent.append(message)
        return 1


def start(build):
    app = zarn.App("tcp://127.0.0.1:0")
    build(app.page)
    app._synced, app._controls = app._collect()
    app._peer = Recorder()
    app._flush_lock = asyncio.Lock()
    return app


def flush(app):
    asyncio.run(app._flush())
    sent, app._peer.sent = app._peer.sent, []
    return sent


def apply(tree, message):
    """Applies a sent message to a copy of the client's tree the way the client's reducer does."""
    tree = {k: dict(v, c=list(v["c"])) for k, v in tree.items()}
    messages = message["payload"] if message["action"] == "pageControlsBatch" else [message]
    for m in messages:
        action, payload = m["action"], m["payload"]
        if action == "removeControl":
            for i in payload["ids"]:
                stack = [i]
                while stack:
                    gone = tree.pop(stack.pop(), None)
                    if gone:
                        stack.extend(gone["c"])
                for record in tree.values():
                    if i in record["c"]:
                        record["c"].remove(i)
        elif action == "addPageControls":
            top = payload["controls"][0]["p"]
            for record in payload["controls"]:
                record = dict(record, c=list(record["c"]))
                at = record.pop("at", None)
                known = record["i"] in tree
                if known:
                    record["c"] = tree[record["i"]]["c"]
                tree[record["i"]] = record
                if record["p"] == top and not known:
                    children = tree[top]["c"]
                    children.insert(int(at) if at is not None else len(children), record["i"])
        elif action == "updateControlProps":
            for props in payload["props"]:
                record = tree[props["i"]]
                for name, value in props.items():
                    if name != "i":
                        if value == "":
                            record.pop(name, None)
                        else:
                            record[name] = value
    return tree


class DiffTest(unittest.TestCase):
    def check(self, app, change):
        """Makes `change`, flushes, and checks the client tree ends up equal to the page."""
        before = app._synced
        change()
        sent = flush(app)
        tree = before
        for message in sent:
            tree = apply(tree, message)
        self.assertEqual(tree, app._collect()[0])
        return sent

    def test_attribute_changes_and_removals_are_one_update(self):
        text = zarn.Text("0", size=10)
        app = start(lambda page: page.add(text))
        sent = self.check(app, lambda: (setattr(text, "value", 5), setattr(text, "size", None)))
        self.assertEqual(sent, [{"action": "updateControlProps",
                                 "payload": {"props": [{"i": text.id, "value": "5", "size": ""}]}}])

    def test_inserted_control_goes_to_its_place_with_its_subtree(self):
        a, b = zarn.Text("a"), zarn.Text("b")
        row = zarn.Row([a, b])
        app = start(lambda page: page.add(row))
        box = zarn.Container(zarn.Text("inner"))
        sent = self.check(app, lambda: row.controls.insert(1, box))
        self.assertEqual(sent[0]["action"], "addPageControls")
        added = sent[0]["payload"]["controls"]
        self.assertEqual([r["i"] for r in added], [box.id, box.content.id])
        self.assertEqual(added[0]["at"], "1")
        self.assertEqual(added[1]["n"], "content")

    def test_removed_moved_and_reordered_controls(self):
        a, b, c = zarn.Text("a"), zarn.Text("b"), zarn.Text("c")
        left, right = zarn.Column([a, b, c]), zarn.Column()
        app = start(lambda page: page.add(zarn.Row([left, right])))
        self.check(app, lambda: left.controls.remove(b))
        self.check(app, lambda: (left.controls.remove(a), right.controls.append(a)))
        self.check(app, lambda: right.controls.extend([zarn.Icon("add"), zarn.Icon("remove")]))
        self.check(app, lambda: right.controls.reverse())

    def test_handlers_run_by_event_name_and_their_changes_are_sent(self):
        count = zarn.Text("0")
        box = zarn.Container(count)
        seen = []

        @box.on("click")
        def clicked(event):
            seen.append((event.control, event.name, event.data))
            count.value = int(count.value) + 1

        app = start(lambda page: page.add(box))
        self.assertEqual(app._synced[box.id]["onclick"], "true")
        asyncio.run(app._on_message(None, {"action": "pageEventFromWeb", "payload": {
            "eventTarget": box.id, "eventName": "click", "eventData": None}}))
        self.assertEqual(seen, [(box, "click", None)])
        self.assertEqual(app._peer.sent, [{"action": "updateControlProps",
                                           "payload": {"props": [{"i": count.id, "value": "1"}]}}])

    def test_values_the_client_changed_are_taken_and_not_echoed(self):
        app = start(lambda page: None)
        asyncio.run(app._on_message(None, {"action": "updateControlProps", "payload": {
            "props": [{"i": "page", "width": "800.0", "height": "600.0"}]}}))
        self.assertEqual(app.page.width, "800.0")
        self.assertEqual(flush(app), [])


if __name__ == "__main__":
    unittest.main()
