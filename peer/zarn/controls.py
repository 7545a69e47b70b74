"""Controls: a type name, attributes, children and event handlers."""

import itertools
import json

_ids = itertools.count(1)


def wire_value(value):
    """An attribute value as the text the client reads (None and "" delete the attribute)."""
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, float, str)):
        return str(value)
    return json.dumps(value, separators=(",", ":"))


def gate_attribute(event_name):
    """The attribute that tells the client a handler waits for the event: "long_press" -> "onlongpress"."""
    return "on" + event_name.replace("_", "").lower()


class Control:
    """One control of the page.

    `Control("divider", thickness=2)` makes any control type; the classes below add the usual
    positional arguments. Every public attribute that is set becomes an attribute of the control
    (names travel in lower case, values as text: booleans "true"/"false", numbers in decimal,
    lists and dicts as JSON, None removes it). `on_<event>=handler` keyword arguments and
    `control.on(event, handler)` register event handlers; registering one also sets the
    attribute announcing it ("onclick" for "click").

    Children: `controls` (a list, for layouts) and `content` (a single child, slot "content").
    `slot` names the slot this control fills in its parent.
    """

    type_name = None
    _child_lists = ("controls",)
    _child_slots = ("content",)

    def __init__(self, type_name=None, *, id=None, slot=None, **attributes):
        object.__setattr__(self, "_attrs", {})
        object.__setattr__(self, "_handlers", {})
        object.__setattr__(self, "_children", {})
        object.__setattr__(self, "_type", (type_name or self.type_name or "").lower())
        if not self._type:
            raise ValueError("a control needs a type name")
        object.__setattr__(self, "id", id or "_%d" % next(_ids))
        object.__setattr__(self, "slot", slot)
        for name, value in attributes.items():
            setattr(self, name, value)

    # -- attributes ------------------------------------------------------------------------

    def __setattr__(self, name, value):
        if name.startswith("_") or name in ("id", "slot") or isinstance(
                getattr(type(self), name, None), property):
            object.__setattr__(self, name, value)
        elif name.startswith("on_") and value is None:
            self.off(name[3:])
        elif name.startswith("on_") and callable(value):
            self.on(name[3:], value)
        elif name in self._child_lists:
            self._children[name] = list(value or [])
        elif name in self._child_slots:
            self._children[name] = value
        else:
            self._attrs[name.lower()] = value

    def __getattr__(self, name):
        # Only called for names that are not real attributes.
        if name.startswith("_"):
            raise AttributeError(name)
        if name in self._child_lists:
            return self._children.setdefault(name, [])
        if name in self._child_slots:
            return self._children.get(name)
        return self._attrs.get(name.lower())

    def __delattr__(self, name):
        self._attrs.pop(name.lower(), None)

    @property
    def type(self):
        return self._type

    # -- events ----------------------------------------------------------------------------

    def on(self, event_name, handler=None):
        """Adds `handler(event)` (plain or async) for `event_name`; without a handler, a decorator."""
        if handler is None:
            return lambda function: self.on(event_name, function)
        self._handlers.setdefault(event_name, []).append(handler)
        self._attrs[gate_attribute(event_name)] = True
        return handler

    def off(self, event_name):
        """Removes the handlers of `event_name`."""
        self._handlers.pop(event_name, None)
        self._attrs.pop(gate_attribute(event_name), None)

    def handlers(self, event_name):
        return list(self._handlers.get(event_name, ()))

    # -- the tree --------------------------------------------------------------------------

    def children(self):
        """The child controls in order: the single-child slots first, then the lists."""
        result = []
        for slot in self._child_slots:
            child = self._children.get(slot)
            if child is not None:
                result.append((slot, child))
        for name in self._child_lists:
            result.extend((None, child) for child in self._children.get(name, ()))
        return result

    def record(self, parent_id, slot=None):
        """The control's wire record ("i", "p", "t", "n", "c" and the attributes); `slot` is the
        slot of the parent it fills, if the parent gave it one."""
        children = self.children()
        record = {"i": self.id, "p": parent_id, "t": self._type}
        slot = slot if slot is not None else self.slot
        if slot is not None:
            record["n"] = slot
        record["c"] = [child.id for _, child in children]
        for name, value in self._attrs.items():
            text = wire_value(value)
            if text != "":
                record[name] = text
        return record

    def __repr__(self):
        return "<%s %s>" % (self._type, self.id)


class Text(Control):
    type_name = "text"

    def __init__(self, value="", **attributes):
        super().__init__(value=value, **attributes)


class Icon(Control):
    type_name = "icon"

    def __init__(self, name="", **attributes):
        super().__init__(name=name, **attributes)


class Container(Control):
    type_name = "container"

    def __init__(self, content=None, **attributes):
        super().__init__(content=content, **attributes)


class _Layout(Control):
    def __init__(self, controls=None, **attributes):
        super().__init__(controls=controls, **attributes)


class Row(_Layout):
    type_name = "row"


class Column(_Layout):
    type_name = "column"


class Stack(_Layout):
    type_name = "stack"


class View(_Layout):
    type_name = "view"


class Page(Control):
    """The page: one view by default; `add` puts controls on it."""

    type_name = "page"
    _child_lists = ("views",)
    _child_slots = ()

    def __init__(self, **attributes):
        super().__init__(id="page", **attributes)
        self.views = [View(route="/")]
        object.__setattr__(self, "_app", None)

    @property
    def controls(self):
        """The controls of the top view."""
        return self.views[-1].controls

    @controls.setter
    def controls(self, value):
        self.views[-1].controls = value

    def add(self, *controls):
        self.views[-1].controls.extend(controls)

    def remove(self, *controls):
        for control in controls:
            self.views[-1].controls.remove(control)

    def update(self):
        """Sends what changed since the last update; after event handlers this happens anyway."""
        if self._app is not None:
            self._app.update()
