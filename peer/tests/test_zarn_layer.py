"""The zarn layer without a client: the names and slots it sends, the values it takes back, the
errors it raises and shows, the order it runs handlers in, and the messages it sends."""

import asyncio
import json
import os
import subprocess
import sys
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import zarn  # noqa: E402
from zarn import reference  # noqa: E402


class Recorder:
    """Stands in for the peer: keeps what the layer sends."""

    def __init__(self):
        self.sent = []
        self.controls = None

    async def send(self, message):
        self.sent.append(message)
        return 1


class Harness:
    """An app on its own event loop with a recorder for the client."""

    def __init__(self, build=None):
        self.loop = asyncio.new_event_loop()
        self.app = zarn.App("tcp://127.0.0.1:0")
        self.app._loop = self.loop
        self.app._flush_lock = asyncio.Lock()
        if build is not None:
            self.run(self.app._call(build, self.app.page))
        self.app._synced, self.app._controls = self.app._collect()
        self.app._peer = Recorder()

    def run(self, coroutine, timeout=10):
        return self.loop.run_until_complete(asyncio.wait_for(coroutine, timeout))

    def settle(self):
        """Waits for every handler started so far (and what they started)."""
        async def wait():
            while self.app._tasks:
                await asyncio.gather(*list(self.app._tasks))
        self.run(wait())

    def message(self, action, payload):
        self.run(self.app._on_message(None, {"action": action, "payload": payload}))

    def event(self, control, name, data=None, settle=True):
        self.message("pageEventFromWeb", {"eventTarget": control.id, "eventName": name,
                                          "eventData": data})
        if settle:
            self.settle()

    def flush(self):
        self.run(self.app._flush())
        return self.take()

    def take(self):
        sent, self.app._peer.sent = self.app._peer.sent, []
        return sent

    def close(self):
        self.app._pool.shutdown(wait=True)
        self.loop.close()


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


def props_sent(sent):
    """Every (id, attribute) -> value of the updates in `sent`."""
    out = {}
    for message in sent:
        messages = message["payload"] if message["action"] == "pageControlsBatch" else [message]
        for m in messages:
            if m["action"] == "updateControlProps":
                for props in m["payload"]["props"]:
                    for name, value in props.items():
                        if name != "i":
                            out[(props["i"], name)] = value
    return out


class HarnessTest(unittest.TestCase):
    def harness(self, build=None):
        harness = Harness(build)
        self.addCleanup(harness.close)
        return harness


class NameMappingTest(unittest.TestCase):
    def test_keywords_become_the_clients_attribute_names_and_texts(self):
        cases = [
            (lambda: zarn.Container(border_radius=8), "borderradius", "8"),
            (lambda: zarn.Container(bg_color="primary"), "bgcolor", "primary"),
            (lambda: zarn.Container(bgcolor="primary"), "bgcolor", "primary"),
            (lambda: zarn.Container(padding={"l": 4, "r": 4}), "padding", '{"l":4,"r":4}'),
            (lambda: zarn.Text("x", font_size=14), "size", "14"),
            (lambda: zarn.Text("x", theme_style="bodySmall"), "theme_style", "bodySmall"),
            (lambda: zarn.Text("x", expand=True), "expand", "1"),
            (lambda: zarn.Text("x", expand=2), "expand", "2"),
            (lambda: zarn.Column(horizontal_alignment="center"), "horizontalalignment", "center"),
            (lambda: zarn.Chip("a", selected=False), "selected", "false"),
            (lambda: zarn.Row(spacing=2.5), "spacing", "2.5"),
            (lambda: zarn.Text(42), "value", "42"),
            (lambda: zarn.FilledButton("Go", on_long_press=print), "onlongpress", "true"),
            (lambda: zarn.MenuItemButton("Open", on_click=print), "onclick", "true"),
            (lambda: zarn.Chip("a", on_select=print), "onselect", "true"),
            (lambda: zarn.Page(on_keyboard_event=print), "onkeyboardevent", "true"),
            (lambda: zarn.Page(window_min_width=300), "windowminwidth", "300"),
            (lambda: zarn.Checkbox("x", tristate=True), "tristate", "true"),
            (lambda: zarn.Slider(0.5, divisions=4), "value", "0.5"),
            (lambda: zarn.RangeSlider(start_value=2), "startvalue", "2"),
            (lambda: zarn.SegmentedButton([], selected=["a", "b"]), "selected", '["a","b"]'),
        ]
        for make, wire, text in cases:
            with self.subTest(wire=wire, text=text):
                record = make().record("p")
                self.assertEqual(record.get(wire), text, record)

    def test_ungated_events_set_no_attribute_and_none_removes_a_handler(self):
        button = zarn.FilledButton("Go", on_click=print)
        self.assertEqual(button.handlers("click"), [print])
        self.assertNotIn("onclick", button.record("p"))
        box = zarn.Container(on_hover=print)
        box.on_hover = None
        self.assertEqual(box.handlers("hover"), [])
        self.assertNotIn("onhover", box.record("p"))

    def test_attributes_read_back_as_set_or_as_the_tables_default(self):
        chip = zarn.Chip("a")
        self.assertIs(chip.selected, False)
        self.assertEqual(zarn.Row().spacing, 10)
        box = zarn.Container(border_radius=4)
        self.assertEqual(box.borderRadius, 4)
        self.assertIsNone(box.padding)


class SlotTest(unittest.TestCase):
    def slots_of(self, control):
        return [(slot, child.type) for slot, child in control.children()]

    def test_controls_given_by_keyword_fill_the_slot_of_that_name(self):
        cases = [
            (zarn.Chip(zarn.Text("Tag"), leading=zarn.Icon("star"), delete_icon=zarn.Icon("x")),
             [("label", "text"), ("leading", "icon"), ("deleteIcon", "icon")]),
            (zarn.Chip("Tag", leading="star"), [("label", "text"), ("leading", "icon")]),
            (zarn.SubmenuButton("File", leading="folder", controls=[
                zarn.MenuItemButton("Open"), zarn.MenuItemButton("Save")]),
             [("content", "text"), ("leading", "icon"), ("controls", "menuitembutton"),
              ("controls", "menuitembutton")]),
            (zarn.Row([zarn.Text("a"), zarn.Icon("b")]), [(None, "text"), (None, "icon")]),
            (zarn.FilledButton(content=zarn.Row([zarn.Text("x")])), [("content", "row")]),
            (zarn.PopupMenuButton([zarn.PopupMenuItem("One")], content=zarn.Icon("menu")),
             [("content", "icon"), (None, "popupmenuitem")]),
            (zarn.Control("bottomsheet", content=zarn.Text("raw")), [("content", "text")]),
            (zarn.SegmentedButton([zarn.Segment("a"), zarn.Segment("b")],
                                  selected_icon=zarn.Icon("done")),
             [("selectedIcon", "icon"), ("segment", "segment"), ("segment", "segment")]),
            (zarn.Segment("a", icon="add", label="Add"), [("icon", "icon"), ("label", "text")]),
            (zarn.RadioGroup(zarn.Row([zarn.Radio(value="x")])), [("content", "row")]),
            # A canvas's text shape goes as "text", its spans after it.
            (zarn.Canvas([zarn.Circle(x=1, y=1), zarn.CanvasText("Hi", x=0, y=0)],
                         content=zarn.Text("over")),
             [("content", "text"), (None, "circle"), (None, "text")]),
            (zarn.CanvasText("Hi", spans=[zarn.TextSpan("!")]), [(None, "textspan")]),
        ]
        for control, expected in cases:
            with self.subTest(control=control):
                self.assertEqual(self.slots_of(control), expected)

    def test_a_slot_takes_controls_only(self):
        with self.assertRaisesRegex(TypeError, "Container.content takes a control"):
            zarn.Container(content="text")
        with self.assertRaisesRegex(TypeError, "takes controls"):
            zarn.Row(["text"])


class UnknownKeywordTest(unittest.TestCase):
    def test_unknown_names_raise_naming_the_closest_known_ones(self):
        cases = [
            (lambda: zarn.Container(bg_colour="red"), TypeError, "bg_color"),
            (lambda: zarn.Container(border_raduis=4), TypeError, "border_radius"),
            (lambda: zarn.Text("x", colour="red"), TypeError, "color"),
            (lambda: zarn.Chip("a", on_selct=print), TypeError, "on_select"),
            (lambda: zarn.Row(controlz=[]), TypeError, "controls"),
            (lambda: setattr(zarn.Text("x"), "vlaue", "y"), AttributeError, "value"),
            (lambda: zarn.Text("x").on("clik", print), TypeError, "no event 'clik'"),
            (lambda: zarn.Text("a", "b"), TypeError, "one positional"),
            (lambda: zarn.Text(size="big"), TypeError, "Text.size takes a number"),
            (lambda: zarn.Text(True), TypeError, "Text.value takes text"),
        ]
        for make, error, text in cases:
            with self.subTest(text=text):
                with self.assertRaises(error) as caught:
                    make()
                self.assertIn(text, str(caught.exception))


class ValueConversionTest(HarnessTest):
    def test_values_the_client_writes_back_arrive_in_the_attributes_type(self):
        chip = zarn.Chip("a", selected=True, on_select=lambda e: None)
        box = zarn.Checkbox("a", tristate=True)
        slider = zarn.Slider(0.25)
        span = zarn.RangeSlider()
        choice = zarn.SegmentedButton([zarn.Segment("a")], selected=["a"],
                                      allow_empty_selection=True)
        harness = self.harness(lambda page: page.add(chip, box, slider, span, choice))
        cases = [
            (box, "value", "true", True),
            (box, "value", "", None),
            (slider, "value", "0.5", 0.5),
            (span, "endvalue", "0.75", 0.75),
            (choice, "selected", "[]", []),
            (chip, "selected", "false", False),
            (chip, "selected", "TRUE", True),
            (harness.app.page, "width", "800.0", 800.0),
            (harness.app.page, "windowmaximized", "true", True),
            (harness.app.page, "route", "/settings", "/settings"),
            (harness.app.page, "media", '{"padding": {"top": 1.0}}', {"padding": {"top": 1.0}}),
        ]
        for control, wire, text, value in cases:
            with self.subTest(wire=wire, text=text):
                harness.message("updateControlProps", {"props": [{"i": control.id, wire: text}]})
                self.assertEqual(getattr(control, wire), value)
                self.assertIs(type(getattr(control, wire)), type(value))
        # Taken, not echoed back.
        self.assertEqual(harness.flush(), [])

    def test_event_data_arrives_parsed_for_json_and_boolean_events(self):
        seen = []
        box = zarn.Container(on_hover=lambda e: seen.append(e.data),
                             on_tap_down=lambda e: seen.append(e.data))
        item = zarn.PopupMenuItem("One")
        menu = zarn.PopupMenuButton([item], on_select=lambda e: seen.append(e.data))
        harness = self.harness(lambda page: page.add(box, menu))
        harness.app.page.on_keyboard_event = lambda e: seen.append(e.data)
        harness.flush()
        cases = [
            (box, "hover", "true", True),
            (box, "hover", "false", False),
            (box, "tap_down", '{"lx":1.5,"ly":2,"gx":3,"gy":4}', {"lx": 1.5, "ly": 2, "gx": 3,
                                                                   "gy": 4}),
            (harness.app.page, "keyboard_event", '{"key":"A","shift":true,"ctrl":false,'
             '"alt":false,"meta":false}', {"key": "A", "shift": True, "ctrl": False,
                                           "alt": False, "meta": False}),
            (menu, "select", item.id, item.id),
            (box, "tap_down", "not json", "not json"),
        ]
        for control, name, data, value in cases:
            with self.subTest(name=name, data=data):
                seen.clear()
                harness.event(control, name, data)
                self.assertEqual(seen, [value])


class TwiceAddedTest(HarnessTest):
    def test_adding_a_control_that_has_a_place_raises_at_that_call(self):
        def cases(text, row, box):
            return [
                ("page.add again", lambda page: page.add(text)),
                ("append to another list", lambda page: row.controls.append(text)),
                ("extend with it", lambda page: row.controls.extend([zarn.Icon("a"), text])),
                ("insert", lambda page: row.controls.insert(0, text)),
                ("slot keyword", lambda page: zarn.Container(text)),
                ("slot attribute", lambda page: setattr(box, "content", text)),
                ("list assignment", lambda page: setattr(row, "controls", [text])),
                ("item assignment", lambda page: row.controls.__setitem__(0, text)),
                ("twice in one list", lambda page: zarn.Column([zarn.Icon("b")] * 2)),
            ]

        for name, _ in cases(None, None, None):
            with self.subTest(case=name):
                text, row, box = zarn.Text("t"), zarn.Row([zarn.Icon("x")]), zarn.Container()
                harness = self.harness(lambda page: page.add(text, row, box))
                before = harness.app._collect()[0]
                change = dict(cases(text, row, box))[name]
                with self.assertRaisesRegex(ValueError, "is already in .*: a control can be in "
                                                        "one place only"):
                    change(harness.app.page)
                self.assertEqual(harness.app._collect()[0], before)
                self.assertEqual(harness.flush(), [])

    def test_a_removed_control_can_be_added_elsewhere(self):
        text, row = zarn.Text("t"), zarn.Row()
        harness = self.harness(lambda page: page.add(text, row))
        harness.app.page.remove(text)
        row.controls.append(text)
        harness.flush()
        self.assertEqual(harness.app._synced[text.id]["p"], row.id)


class ConcurrencyTest(HarnessTest):
    def test_two_slow_handlers_run_at_the_same_time(self):
        # Each handler waits until the other has started: run one after the other, they would
        # both wait for the guard to run out.
        for kind in ("async", "plain"):
            with self.subTest(kind=kind):
                finished = []
                if kind == "async":
                    started = {"a": asyncio.Event(), "b": asyncio.Event()}

                    def make(me, other):
                        async def handler(event):
                            started[me].set()
                            await asyncio.wait_for(started[other].wait(), 5)
                            event.control.content.value = "done " + me
                            finished.append(me)
                        return handler
                else:
                    started = {"a": threading.Event(), "b": threading.Event()}

                    def make(me, other):
                        def handler(event):
                            started[me].set()
                            if not started[other].wait(5):
                                raise TimeoutError("the other handler did not start")
                            event.control.content.value = "done " + me
                            finished.append(me)
                        return handler

                a = zarn.Container(on_click=make("a", "b"))
                b = zarn.Container(on_click=make("b", "a"))
                labels = [zarn.Text("", id="label-a"), zarn.Text("", id="label-b")]
                a.content, b.content = labels
                harness = self.harness(lambda page: page.add(a, b))
                for control in (a, b):
                    harness.event(control, "click", settle=False)
                # Both events are taken before either handler ends.
                harness.settle()
                self.assertEqual(sorted(finished), ["a", "b"])
                self.assertFalse(harness.app.errors.shown, harness.app.errors.text)

    def test_one_controls_events_are_handled_in_the_order_they_happened(self):
        seen = []

        def slow_hover(event):
            time.sleep(0.2)
            seen.append("hover")

        box = zarn.Container(on_hover=slow_hover, on_click=lambda e: seen.append("click"))
        harness = self.harness(lambda page: page.add(box))
        harness.event(box, "hover", "true", settle=False)
        harness.event(box, "click", settle=False)
        harness.settle()
        self.assertEqual(seen, ["hover", "click"])

    def test_page_update_from_another_thread_sends_the_change(self):
        text = zarn.Text("before")
        harness = self.harness(lambda page: page.add(text))

        def work():
            text.value = "from a thread"
            harness.app.page.update()

        async def run():
            thread = threading.Thread(target=work)
            thread.start()
            await asyncio.get_running_loop().run_in_executor(None, thread.join)
            while not harness.app._peer.sent:
                await asyncio.sleep(0.01)

        harness.run(run())
        self.assertEqual(props_sent(harness.take()), {(text.id, "value"): "from a thread"})


class ErrorTest(HarnessTest):
    def test_a_raising_handler_changes_nothing_and_shows_the_banner(self):
        for kind in ("async", "plain"):
            with self.subTest(kind=kind):
                count = zarn.Text("0")
                row = zarn.Row([zarn.Icon("a")])

                def change():
                    count.value = "1"
                    row.controls.append(zarn.Text("new"))
                    row.controls[0].name = "b"
                    raise RuntimeError("the handler broke")

                if kind == "async":
                    async def handler(event):
                        change()
                else:
                    def handler(event):
                        change()
                button = zarn.FilledButton("Go", on_click=handler)
                harness = self.harness(lambda page: page.add(count, row, button))
                before = harness.app._synced
                harness.event(button, "click")
                sent = harness.take()
                tree = before
                for message in sent:
                    tree = apply(tree, message)
                self.assertEqual(tree, harness.app._collect()[0])
                # Only the banner arrives; the count, the row and the icon are as before.
                self.assertEqual(count.value, "0")
                self.assertEqual([c.type for c in row.controls], ["icon"])
                self.assertEqual(row.controls[0].name, "a")
                for record_id in (count.id, row.id):
                    self.assertEqual(tree[record_id], before[record_id])
                banner = harness.app.errors
                self.assertTrue(banner.shown)
                self.assertIn("_zarn_error", tree)
                self.assertIn("RuntimeError in", tree["_zarn_error_heading"]["value"])
                text = "\n".join(tree[i]["value"] for i in tree["_zarn_error_text"]["c"])
                self.assertIn('File "test_zarn_layer.py"', text)
                self.assertIn('raise RuntimeError("the handler broke")', text)
                self.assertIn("RuntimeError: the handler broke", text)
                # The close button takes it away.
                harness.event(banner.close_button, "click")
                self.assertFalse(banner.shown)
                self.assertNotIn("_zarn_error", apply(tree, harness.take()[0]))

    def test_changes_sent_by_page_update_before_the_raise_stay(self):
        text = zarn.Text("0")

        def handler(event):
            text.value = "sent"
            event.page.update()
            text.value = "not sent"
            raise ValueError("late")

        button = zarn.TextButton("Go", on_click=handler)
        harness = self.harness(lambda page: page.add(text, button))
        harness.event(button, "click")
        self.assertEqual(text.value, "sent")
        self.assertEqual(props_sent(harness.take()).get((text.id, "value")), "sent")

    def test_an_exception_in_main_shows_over_an_empty_page(self):
        def main(page):
            page.add(zarn.Text("half"))
            {}["missing"]

        harness = self.harness(main)
        self.assertEqual(harness.app.page.controls, [])
        self.assertTrue(harness.app.errors.shown)
        self.assertIn("KeyError: 'missing'", harness.app.errors.text)
        self.assertIn("{}[\"missing\"]", harness.app.errors.text)


class DiffTest(HarnessTest):
    def check(self, harness, change):
        """Makes `change`, flushes, and checks the client tree ends up equal to the page."""
        before = harness.app._synced
        change()
        sent = harness.flush()
        tree = before
        for message in sent:
            tree = apply(tree, message)
        self.assertEqual(tree, harness.app._collect()[0])
        return sent

    def test_attribute_changes_and_removals_are_one_update(self):
        text = zarn.Text("0", size=10)
        harness = self.harness(lambda page: page.add(text))
        sent = self.check(harness, lambda: (setattr(text, "value", "5"),
                                            setattr(text, "size", None)))
        self.assertEqual(sent, [{"action": "updateControlProps",
                                 "payload": {"props": [{"i": text.id, "value": "5",
                                                        "size": ""}]}}])

    def test_inserted_control_goes_to_its_place_with_its_subtree(self):
        row = zarn.Row([zarn.Text("a"), zarn.Text("b")])
        harness = self.harness(lambda page: page.add(row))
        box = zarn.Container(zarn.Text("inner"))
        sent = self.check(harness, lambda: row.controls.insert(1, box))
        added = sent[0]["payload"]["controls"]
        self.assertEqual([r["i"] for r in added], [box.id, box.content.id])
        self.assertEqual(added[0]["at"], "1")
        self.assertEqual(added[1]["n"], "content")

    def test_removed_moved_reordered_and_overlaid_controls(self):
        a, b, c = zarn.Text("a"), zarn.Text("b"), zarn.Text("c")
        left, right = zarn.Column([a, b, c]), zarn.Column()
        harness = self.harness(lambda page: page.add(zarn.Row([left, right])))
        page = harness.app.page
        self.check(harness, lambda: left.controls.remove(b))
        self.check(harness, lambda: (left.controls.remove(a), right.controls.append(a)))
        self.check(harness, lambda: right.controls.extend([zarn.Icon("add"), zarn.Icon("x")]))
        self.check(harness, lambda: right.controls.reverse())
        self.check(harness, lambda: page.overlay.append(zarn.Container(zarn.Text("over"),
                                                                       top=10, left=10)))
        self.check(harness, lambda: page.overlay.clear())


class MethodTest(HarnessTest):
    """Methods on the client: one invokeMethod per call, its answer as the call's value."""

    class Client(Recorder):
        """Answers every invokeMethod with `answer(name, arguments)`: (result, error)."""

        client_count = 1

        def __init__(self, app, answer):
            super().__init__()
            self.app, self.answer = app, answer

        async def send(self, message):
            self.sent.append(message)
            if message["action"] == "invokeMethod":
                payload = message["payload"]
                result, error = self.answer(payload["methodName"], payload["arguments"])
                reply = {"method_id": payload["methodId"], "result": result, "error": error}
                asyncio.get_running_loop().call_soon(lambda: asyncio.ensure_future(
                    self.app._on_message(None, {"action": "pageEventFromWeb", "payload": {
                        "eventTarget": "page", "eventName": "invoke_method_result",
                        "eventData": json.dumps(reply)}})))
            return 1

    def client(self, harness, answers):
        harness.app._peer = self.Client(harness.app, lambda name, args: answers[name](args))
        return harness.app._peer

    def calls(self, client):
        return [(m["payload"]["controlId"], m["payload"]["methodName"], m["payload"]["arguments"])
                for m in client.sent if m["action"] == "invokeMethod"]

    def test_page_methods_return_the_clients_answer_converted(self):
        harness = self.harness()
        page = harness.app.page
        store = {}
        client = self.client(harness, {
            "getClipboard": lambda args: ("pasted", None),
            "setClipboard": lambda args: (None, None),
            "canLaunchUrl": lambda args: ("true" if args["url"].startswith("https:") else "false",
                                          None),
            "launchUrl": lambda args: (None, "Cannot open " + args["url"]),
            "clientStorage:set": lambda args: (store.update({args["key"]: args["value"]})
                                               or "true", None),
            "clientStorage:get": lambda args: (json.dumps(store[args["key"]])
                                               if args["key"] in store else None, None),
            "clientStorage:getkeys": lambda args: (json.dumps(sorted(store)), None),
        })
        got = {}

        async def handler():
            got["clipboard"] = await page.get_clipboard()
            got["set"] = await page.set_clipboard("copied")
            got["can"] = (await page.can_launch_url("https://x"),
                          await page.can_launch_url("file:///bin/sh"))
            got["stored"] = await page.client_storage.set("note", "a \"quoted\" note")
            got["note"] = await page.client_storage.get("note")
            got["missing"] = await page.client_storage.get("missing")
            got["keys"] = await page.client_storage.get_keys()
            with self.assertRaises(zarn.MethodError) as refused:
                await page.launch_url("ssh://x", web_popup_window=True)
            got["refused"] = str(refused.exception)

        harness.run(handler())
        self.assertEqual(got, {"clipboard": "pasted", "set": None, "can": (True, False),
                               "stored": True, "note": 'a "quoted" note', "missing": None,
                               "keys": ["note"], "refused": "Cannot open ssh://x"})
        calls = self.calls(client)
        self.assertEqual(calls[1], ("", "setClipboard", {"data": "copied"}))
        self.assertEqual(calls[-1], ("", "launchUrl", {"url": "ssh://x",
                                                      "web_popup_window": "true"}))
        self.assertEqual(len({m["payload"]["methodId"] for m in client.sent
                              if m["action"] == "invokeMethod"}), len(calls))

    def test_plain_handlers_get_the_value_and_controls_call_their_own_methods(self):
        haptics = zarn.HapticFeedback(id="hf")
        announcer = zarn.SemanticsService(id="ss")
        harness = self.harness(lambda page: page.overlay.extend([haptics, announcer]))
        client = self.client(harness, {
            "heavy_impact": lambda args: (None, None),
            "announce_message": lambda args: (None, None),
            "getClipboard": lambda args: (None, None),
        })
        results = []

        def plain(event):  # runs in a worker thread
            results.append(event.page.get_clipboard())
            results.append(haptics.heavy_impact())
            results.append(announcer.announce_message("Saved", assertiveness="assertive"))

        button = zarn.FilledButton("Go", on_click=plain)
        harness.app.page.add(button)
        harness.flush()
        harness.event(button, "click")
        self.assertEqual(results, [None, None, None])
        self.assertEqual(self.calls(client), [
            ("", "getClipboard", {}), ("hf", "heavy_impact", {}),
            ("ss", "announce_message", {"message": "Saved", "rtl": "false",
                                        "assertiveness": "assertive"})])
        with self.assertRaises(RuntimeError):
            zarn.HapticFeedback().vibrate()  # on no page

    def test_viewer_and_dismissible_methods_send_their_text_arguments(self):
        viewer = zarn.InteractiveViewer(zarn.Text("map"), id="iv")
        item = zarn.Dismissible(zarn.Text("mail"), id="dm")
        harness = self.harness(lambda page: page.add(viewer, item))
        failing = {"zoom": "the viewer is gone"}
        client = self.client(harness, {name: (lambda name: lambda args: (None, failing.get(
            name) if args.get("factor") == "0" else None))(name) for name in (
                "zoom", "pan", "reset", "save_state", "restore_state", "confirm_dismiss")})

        async def handler(event):
            await viewer.zoom(2)
            await viewer.zoom(0.5)
            await viewer.pan(-12.5, 3)
            await viewer.save_state()
            await viewer.reset()
            await viewer.reset(duration=1000)
            await viewer.reset(duration={"seconds": 1})
            await viewer.restore_state()
            await event.control.confirm_dismiss(event.data == "endToStart")
            with self.assertRaises(zarn.MethodError):
                await viewer.zoom(0)
            with self.assertRaises(TypeError):
                viewer.pan("left", 0)

        item.on_confirm_dismiss = handler
        harness.flush()
        harness.event(item, "confirm_dismiss", "endToStart")
        harness.event(item, "confirm_dismiss", "startToEnd")
        calls = self.calls(client)
        moves = [("iv", "zoom", {"factor": "2"}), ("iv", "zoom", {"factor": "0.5"}),
                 ("iv", "pan", {"dx": "-12.5", "dy": "3"}), ("iv", "save_state", {}),
                 ("iv", "reset", {}), ("iv", "reset", {"duration": "1000"}),
                 ("iv", "reset", {"duration": '{"seconds": 1}'}), ("iv", "restore_state", {})]
        refused = ("iv", "zoom", {"factor": "0"})
        self.assertEqual(calls, moves + [("dm", "confirm_dismiss", {"dismiss": "true"}), refused]
                         + moves + [("dm", "confirm_dismiss", {"dismiss": "false"}), refused])

    def test_a_file_picker_opens_its_dialog_again_after_the_client_cleared_it(self):
        picker = zarn.FilePicker(id="fp")
        harness = self.harness(lambda page: page.overlay.append(picker))
        for _ in range(2):
            harness.run(harness.app._call(lambda page: picker.pick_files(
                allowed_extensions=["pdf"], allow_multiple=True), harness.app.page))
            harness.settle()
            self.assertEqual(props_sent(harness.take()).get(("fp", "state")), "pickFiles")
            # The client clears the state as soon as it opened the dialog.
            harness.message("updateControlProps", {"props": [{"i": "fp", "state": ""}]})
            self.assertIsNone(picker.state)
        harness.run(harness.app._call(lambda page: picker.upload(
            [zarn.FilePickerUploadFile("a.pdf", "/up?x=1")]), harness.app.page))
        harness.settle()
        upload = props_sent(harness.take()).get(("fp", "upload"))
        self.assertEqual(json.loads(upload),
                         [{"name": "a.pdf", "upload_url": "/up?x=1", "method": "PUT"}])


class ReferenceTest(unittest.TestCase):
    def test_the_committed_reference_is_the_one_the_table_gives(self):
        path = os.path.join(HERE, "..", "..", "docs", "reference.md")
        with open(path, encoding="utf-8") as committed:
            self.assertEqual(committed.read(), reference.render(),
                             "docs/reference.md is out of date: run "
                             "`PYTHONPATH=peer python3 -m zarn reference docs/reference.md`")

    def test_every_table_entry_documents_each_keyword(self):
        text = reference.render()
        for spec in zarn.schema.SPECS.values():
            with self.subTest(type=spec.type):
                self.assertIn("## %s" % spec.class_name, text)
                for keyword in spec.keywords():
                    self.assertIn("`%s`" % keyword, text)


class PackTest(unittest.TestCase):
    def test_the_packed_archive_names_its_app_after_the_folder(self):
        import json
        import tempfile
        import zipfile
        root = os.path.join(HERE, "..", "..")
        with tempfile.TemporaryDirectory() as scratch:
            app = os.path.join(scratch, "my_notes")
            os.makedirs(app)
            with open(os.path.join(app, "main.py"), "w") as main:
                main.write("print('hi')\n")
            subprocess.run(["bash", os.path.join(root, "scripts", "pack-app.sh"), app,
                            os.path.join(scratch, "out")], check=True, capture_output=True)
            with zipfile.ZipFile(os.path.join(scratch, "out", "app.zip")) as archive:
                self.assertEqual(json.loads(archive.read("app.json")), {"name": "my_notes"})


if __name__ == "__main__":
    unittest.main()
