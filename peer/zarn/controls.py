"""Controls: one class per control type, made from the table in schema.py.

A control keeps its attributes as Python values and its children by slot; `record()` gives the
wire form the client reads (every value as text). Changes made while an event handler runs are
written to that handler's journal, so that the app can take them back when the handler raises.
"""

import contextvars
import difflib
import itertools
import json
import threading

from . import schema
from .services import MIXINS, PageMethods

_ids = itertools.count(1)

# One lock for every change of the control tree and for reading it into records: handlers in
# worker threads change controls while the event loop's thread computes what to send.
tree_lock = threading.RLock()

# The journal of the handler running in this context (None outside handlers).
current_journal = contextvars.ContextVar("zarn_journal", default=None)


class Journal:
    """What one handler changed, as the values before its first change of each attribute or
    child list; `rollback()` puts them back."""

    def __init__(self):
        self.open = True
        self._before = {}   # (control, key) -> value before; key is ("a", wire) or ("s", slot)

    def note(self, control, key, before):
        if self.open and (control, key) not in self._before:
            self._before[(control, key)] = before

    def commit(self):
        """Forgets what was noted: the changes so far stay (they were sent)."""
        self._before.clear()

    def rollback(self):
        with tree_lock:
            for (control, (kind, name)), before in reversed(list(self._before.items())):
                if kind == "a":
                    if before is _MISSING:
                        control._attrs.pop(name, None)
                    else:
                        control._attrs[name] = before
                elif kind == "h":
                    control._handlers[name] = before
                else:
                    control._restore_slot(name, before)
            self._before.clear()

    def close(self):
        self.open = False


_MISSING = object()


def _note(control, key, before):
    journal = current_journal.get()
    if journal is not None:
        journal.note(control, key, before)


def wire_value(value):
    """An attribute value as the text the client reads ("" deletes the attribute)."""
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, float, str)):
        return str(value)
    if isinstance(value, tuple):
        value = list(value)
    return json.dumps(value, separators=(",", ":"))


def python_value(kind, text):
    """Attribute text written back by the client, as a value of the attribute's kind."""
    if text is None or text == "":
        return None
    try:
        if kind == "bool":
            return text.lower() == "true"
        if kind == "int":
            number = float(text)
            return int(number) if number.is_integer() else number
        if kind == "float":
            return float(text)
        if kind in ("str", "color", "icon", "choice", "token"):
            return text
        value = json.loads(text)
        return value
    except (ValueError, AttributeError):
        return text


def event_value(kind, data):
    """Event data as the Python value its event sends: parsed JSON, a bool, or the text."""
    if data is None or kind is None:
        return data
    if kind == "bool":
        if data in ("true", "false"):
            return data == "true"
        return data
    if kind == "json":
        try:
            return json.loads(data)
        except ValueError:
            return data
    return data


def _describe(control):
    return "%s %s" % (type(control).__name__, control.id)


def _twice(control, parent):
    return ("%s is already in %s: a control can be in one place only; remove it there first, "
            "or make a new control" % (_describe(control), _describe(parent)))


def _suggest(name, candidates):
    folded = {schema.fold(c): c for c in candidates}
    close = difflib.get_close_matches(schema.fold(name), list(folded), n=3, cutoff=0.6)
    close = [folded[c] for c in close]
    if not close:
        close = difflib.get_close_matches(name, candidates, n=3, cutoff=0.5)
    return close


class ControlList(list):
    """The children of one list slot. Adding a control that already has a parent raises
    ValueError at once; every change is journalled like an attribute change."""

    __slots__ = ("_owner", "_slot")

    def __init__(self, owner, slot, items=()):
        super().__init__()
        self._owner, self._slot = owner, slot
        self._adopt(list(items))
        super().extend(items)

    # -- bookkeeping --------------------------------------------------------------------------

    def _adopt(self, items):
        seen = set()
        for item in items:
            if not isinstance(item, Control):
                raise TypeError("%s.%s takes controls, not %r" % (
                    type(self._owner).__name__, self._slot, item))
            if id(item) in seen or item._parent is not None:
                where = self._owner if id(item) in seen else item._parent[0]
                raise ValueError(_twice(item, where))
            seen.add(id(item))

    def _before_change(self):
        _note(self._owner, ("s", self._slot), list(self))

    def _attach(self, items):
        for item in items:
            item._parent = (self._owner, self._slot)

    @staticmethod
    def _detach(items):
        for item in items:
            item._parent = None

    # -- list operations ----------------------------------------------------------------------

    def append(self, item):
        with tree_lock:
            self._adopt([item])
            self._before_change()
            super().append(item)
            self._attach([item])

    def extend(self, items):
        items = list(items)
        with tree_lock:
            self._adopt(items)
            self._before_change()
            super().extend(items)
            self._attach(items)

    def __iadd__(self, items):
        self.extend(items)
        return self

    def insert(self, index, item):
        with tree_lock:
            self._adopt([item])
            self._before_change()
            super().insert(index, item)
            self._attach([item])

    def remove(self, item):
        with tree_lock:
            self._before_change()
            super().remove(item)
            self._detach([item])

    def pop(self, index=-1):
        with tree_lock:
            self._before_change()
            item = super().pop(index)
            self._detach([item])
            return item

    def clear(self):
        with tree_lock:
            self._before_change()
            self._detach(list(self))
            super().clear()

    def __setitem__(self, index, value):
        with tree_lock:
            old = self[index] if isinstance(index, slice) else [self[index]]
            new = list(value) if isinstance(index, slice) else [value]
            self._detach(old)
            try:
                self._adopt([v for v in new])
            except (TypeError, ValueError):
                self._attach(old)
                raise
            self._before_change()
            super().__setitem__(index, value)
            self._attach(new)

    def __delitem__(self, index):
        with tree_lock:
            self._before_change()
            old = self[index] if isinstance(index, slice) else [self[index]]
            super().__delitem__(index)
            self._detach(old)

    def reverse(self):
        with tree_lock:
            self._before_change()
            super().reverse()

    def sort(self, *args, **kwargs):
        with tree_lock:
            self._before_change()
            super().sort(*args, **kwargs)

    def _replace(self, items):
        """Sets the contents without checks (rollback)."""
        for item in self:
            if item._parent == (self._owner, self._slot):
                item._parent = None
        list.clear(self)
        list.extend(self, items)
        self._attach(items)


class Control:
    """One control of the page. The classes of this module (Text, Row, FilledButton, ...) are
    made from the control table; `Control("sometype", ...)` makes a control of a type the table
    does not know, with its keywords passed on lower-cased and unchecked.

    Keywords: attributes in snake_case (`border_radius=8` is the attribute "borderRadius"),
    controls or lists of controls for the slots of those names (`leading=Icon("star")`),
    `on_<event>=handler` for events. `id=` fixes the control's id, `data=` holds anything of
    yours (never sent).
    """

    _spec = None

    def __init__(self, *args, id=None, data=None, **keywords):
        object.__setattr__(self, "_attrs", {})
        object.__setattr__(self, "_handlers", {})
        object.__setattr__(self, "_children", {})
        object.__setattr__(self, "_parent", None)
        object.__setattr__(self, "data", data)
        spec = self._spec
        if spec is None:
            if not args or not isinstance(args[0], str):
                raise TypeError("Control() needs a type name: Control(\"divider\", ...)")
            object.__setattr__(self, "_type", args[0].lower())
            args = args[1:]
            if args:
                raise TypeError("Control(type, **keywords) takes keywords only")
        else:
            object.__setattr__(self, "_type", spec.wire_type)
            if len(args) > 1 or (args and not spec.positional):
                raise TypeError("%s() takes %s positional argument%s (%d given)" % (
                    type(self).__name__, "one" if spec.positional else "no",
                    "" if spec.positional else "s", len(args)))
            if args:
                if spec.positional in keywords:
                    raise TypeError("%s() got %s twice" % (type(self).__name__, spec.positional))
                keywords[spec.positional] = args[0]
        object.__setattr__(self, "id", id or "_%d" % next(_ids))
        for slot in (spec.slots if spec else ()):
            if slot.many:
                self._children[slot.name] = ControlList(self, slot.name)
        for name, value in keywords.items():
            self._set(name, value, constructing=True)

    # -- keywords and attributes ---------------------------------------------------------------

    def _set(self, name, value, constructing=False):
        spec = self._spec
        if spec is None:
            return self._set_raw(name, value)
        folded = schema.fold(name)
        if name.startswith("on_") and schema.fold(name[3:]) in spec.event_by_fold:
            event = spec.event_by_fold[schema.fold(name[3:])]
            with tree_lock:
                self.off(event.name)
                if value is not None:
                    if not callable(value):
                        raise TypeError("%s.%s takes a function, not %r" % (
                            type(self).__name__, name, value))
                    self.on(event.name, value)
            return
        slot = spec.slot_by_fold.get(folded)
        if slot is not None:
            return self._set_slot(slot, value)
        attribute = spec.by_fold.get(folded)
        if attribute is not None:
            return self._set_attribute(attribute, value)
        close = _suggest(name, spec.keywords())
        message = "%s() got an unexpected keyword argument %r" % (type(self).__name__, name)
        if close:
            message += "; did you mean %s?" % " or ".join(close)
        if constructing:
            raise TypeError(message)
        raise AttributeError(message.replace("keyword argument", "attribute"))

    def _set_raw(self, name, value):
        if name.startswith("on_") and (callable(value) or value is None):
            self.off(name[3:])
            if value is not None:
                self.on(name[3:], value)
        elif isinstance(value, Control) or (isinstance(value, (list, tuple)) and value
                                            and all(isinstance(v, Control) for v in value)):
            self._set_slot(schema.Slot(self._type, name + ("*" if isinstance(value, (list, tuple))
                                                            else "")), value)
        else:
            key = name.lower()
            with tree_lock:
                _note(self, ("a", key), self._attrs.get(key, _MISSING))
                if value is None:
                    self._attrs.pop(key, None)
                else:
                    self._attrs[key] = value

    def _set_attribute(self, attribute, value):
        if value is not None:
            types = attribute.types
            bad = not isinstance(value, types) or (
                isinstance(value, bool) and bool not in types)
            if bad:
                raise TypeError("%s.%s takes %s, not %r" % (
                    type(self).__name__, attribute.name, schema.KINDS[attribute.kind][2], value))
            if attribute.kind == "flex" and isinstance(value, bool):
                value = 1 if value else None
        key = attribute.wire.lower()
        with tree_lock:
            _note(self, ("a", key), self._attrs.get(key, _MISSING))
            if value is None:
                self._attrs.pop(key, None)
            else:
                self._attrs[key] = value

    def _set_slot(self, slot, value):
        if slot.from_text and isinstance(value, str):
            value = Text(value) if slot.from_text == "text" else Icon(value)
        with tree_lock:
            if slot.many:
                items = [] if value is None else list(value) if not isinstance(
                    value, Control) else [value]
                current = self._children.get(slot.name)
                if current is None:
                    current = self._children[slot.name] = ControlList(self, slot.name)
                    object.__setattr__(self, "_slot_specs", getattr(self, "_slot_specs", {}))
                    self._slot_specs[slot.name] = slot
                current_items = list(current)
                ControlList._detach(current_items)
                try:
                    current._adopt(items)
                except (TypeError, ValueError):
                    current._attach(current_items)
                    raise
                current._before_change()
                list.clear(current)
                list.extend(current, items)
                current._attach(items)
            else:
                if value is not None and not isinstance(value, Control):
                    raise TypeError("%s.%s takes a control, not %r" % (
                        type(self).__name__, slot.name, value))
                old = self._children.get(slot.name)
                if value is not None and value is not old and value._parent is not None:
                    raise ValueError(_twice(value, value._parent[0]))
                _note(self, ("s", slot.name), old)
                if old is not None and old is not value:
                    old._parent = None
                if value is None:
                    self._children.pop(slot.name, None)
                else:
                    self._children[slot.name] = value
                    value._parent = (self, slot.name)
                if self._spec is None:
                    object.__setattr__(self, "_slot_specs", getattr(self, "_slot_specs", {}))
                    self._slot_specs[slot.name] = slot

    def _restore_slot(self, name, before):
        current = self._children.get(name)
        if isinstance(current, ControlList):
            current._replace(before)
            return
        if current is not None and current._parent == (self, name):
            current._parent = None
        if before is None:
            self._children.pop(name, None)
        else:
            self._children[name] = before
            before._parent = (self, name)

    def __setattr__(self, name, value):
        if name.startswith("_") or name in ("id", "data") or hasattr(type(self), name):
            object.__setattr__(self, name, value)
        else:
            self._set(name, value)

    def __getattr__(self, name):
        # Only called for names that are not real attributes.
        if name.startswith("_"):
            raise AttributeError(name)
        spec = self._spec
        if spec is None:
            if name in self._children:
                return self._children[name]
            return self._attrs.get(name.lower())
        folded = schema.fold(name)
        slot = spec.slot_by_fold.get(folded)
        if slot is not None:
            return self._children.get(slot.name)
        attribute = spec.by_fold.get(folded)
        if attribute is not None:
            return self._attrs.get(attribute.wire.lower(), attribute.default)
        if name.startswith("on_") and schema.fold(name[3:]) in spec.event_by_fold:
            handlers = self._handlers.get(spec.event_by_fold[schema.fold(name[3:])].name)
            return handlers[-1] if handlers else None
        close = _suggest(name, spec.keywords())
        raise AttributeError("%s has no attribute %r%s" % (
            type(self).__name__, name, "; did you mean %s?" % " or ".join(close) if close else ""))

    def __delattr__(self, name):
        self._set(name, None)

    @property
    def type(self):
        return self._type

    # -- events --------------------------------------------------------------------------------

    def _event(self, event_name):
        spec = self._spec
        return spec.event_by_fold.get(schema.fold(event_name)) if spec else None

    def on(self, event_name, handler=None):
        """Adds `handler(event)` (plain or async) for `event_name`; without a handler, a
        decorator. Sets the attribute that tells the client a handler waits ("onclick")."""
        if handler is None:
            return lambda function: self.on(event_name, function)
        event = self._event(event_name)
        if self._spec is not None and event is None:
            close = _suggest(event_name, [e.name for e in self._spec.events])
            raise TypeError("%s has no event %r%s" % (
                type(self).__name__, event_name,
                "; did you mean %s?" % " or ".join(close) if close else ""))
        name = event.name if event else event_name
        with tree_lock:
            handlers = self._handlers.get(name, [])
            _note(self, ("h", name), list(handlers))
            self._handlers[name] = handlers + [handler]
            gate = event.gate if event else "on" + event_name.replace("_", "")
            if gate:
                key = gate.lower()
                _note(self, ("a", key), self._attrs.get(key, _MISSING))
                self._attrs[key] = True
        return handler

    def off(self, event_name):
        """Removes the handlers of `event_name`."""
        event = self._event(event_name)
        name = event.name if event else event_name
        with tree_lock:
            _note(self, ("h", name), list(self._handlers.get(name, [])))
            self._handlers.pop(name, None)
            gate = event.gate if event else "on" + event_name.replace("_", "")
            if gate:
                key = gate.lower()
                _note(self, ("a", key), self._attrs.get(key, _MISSING))
                self._attrs.pop(key, None)

    def handlers(self, event_name):
        return list(self._handlers.get(event_name, ()))

    # -- records -------------------------------------------------------------------------------

    def _slots(self):
        spec = self._spec
        if spec is not None:
            slots = list(spec.slots)
            extra = getattr(self, "_slot_specs", {})
            return slots + [s for n, s in extra.items() if n not in spec.slot_by_name]
        return list(getattr(self, "_slot_specs", {}).values())

    def children(self):
        """(slot name on the wire, child) in the order the client receives them: the single
        slots first, then the lists."""
        result = []
        slots = self._slots()
        for slot in slots:
            if not slot.many:
                child = self._children.get(slot.name)
                if child is not None:
                    result.append((slot.wire, child))
        for slot in slots:
            if slot.many:
                result.extend((slot.wire, child) for child in list(self._children.get(
                    slot.name, ())))
        return result

    def record(self, parent_id, slot=None):
        """The control's wire record ("i", "p", "t", "n", "c" and the attributes)."""
        children = self.children()
        record = {"i": self.id, "p": parent_id, "t": self._type}
        if slot is not None:
            record["n"] = slot
        record["c"] = [child.id for _, child in children]
        for name, value in dict(self._attrs).items():
            text = wire_value(value)
            if text != "":
                record[name] = text
        return record

    def take_client_value(self, wire_name, text):
        """A value the client changed itself, converted to the attribute's Python type."""
        spec = self._spec
        attribute = spec.by_fold.get(schema.fold(wire_name)) if spec else None
        key = attribute.wire.lower() if attribute else wire_name
        value = python_value(attribute.kind if attribute else "str", text)
        with tree_lock:
            if value is None:
                self._attrs.pop(key, None)
            else:
                self._attrs[key] = value
        return key

    def event_data(self, event_name, data):
        event = self._event(event_name) if event_name else None
        return event_value(event.data if event else None, data)

    # -- methods -------------------------------------------------------------------------------

    def _page(self):
        """The page this control is on, or None."""
        control = self
        while control._parent is not None:
            control = control._parent[0]
        if isinstance(control, Page):
            return control
        return getattr(control, "_on_page", None)

    def _update(self):
        page = self._page()
        if page is not None:
            page.update()

    def invoke_method(self, name, arguments=None, convert=None, timeout=10.0):
        """Calls the client-side method `name` of this control (of the page: a page method)
        with text arguments, and gives its result text (`convert` turns it into a value): an
        awaitable on the app's event loop, the value itself in other threads. See
        zarn.services."""
        page = self._page()
        app = page._app if page is not None else None
        if app is None:
            raise RuntimeError("%s is not on a running page" % _describe(self))
        return app.call_method("" if self is page else self.id, name, arguments or {},
                               convert, timeout)

    def __repr__(self):
        return "<%s %s>" % (type(self).__name__, self.id)


def _docstring(spec):
    lines = [spec.doc, ""]
    if spec.positional:
        lines += ["Positional argument: `%s`." % schema.snake(spec.positional), ""]
    lines.append("Attributes:")
    for a in spec.attributes:
        default = "" if a.default is None else " = %r" % (a.default,)
        lines.append("    %s: %s%s  %s" % (a.name, schema.KINDS[a.kind][1],
                                           default, a.doc))
    if spec.slots:
        lines += ["", "Slots (controls):"]
        for s in spec.slots:
            lines.append("    %s: %s%s  %s" % (s.name, "list of controls" if s.many else "control",
                                               ", required" if s.required else "", s.doc))
    if spec.events:
        lines += ["", "Events (on_<name>=handler):"]
        for e in spec.events:
            lines.append("    %s: %s  %s" % (e.keyword, {None: "no data", "json": "data parsed",
                                                         "bool": "data bool", "str": "data text"}
                                             [e.data], e.doc))
    return "\n".join(lines)


def _make_class(spec):
    bases = (MIXINS[spec.type], Control) if spec.type in MIXINS else (Control,)
    return type(spec.class_name, bases, {"_spec": spec, "__doc__": _docstring(spec),
                                         "__module__": __name__})


CLASSES = {}
for _type_name, _spec in schema.SPECS.items():
    if _type_name == "page":
        continue
    CLASSES[_type_name] = globals()[_spec.class_name] = _make_class(_spec)



class SearchBar(CLASSES["searchbar"]):
    __doc__ = CLASSES["searchbar"].__doc__

    def open_view(self):
        """Opens the search view (the client clears "method" once it has)."""
        self.method = {"n": "openView"}

    def close_view(self, text=None):
        """Closes the search view, leaving `text` (when given) in the bar as the value."""
        self.method = {"n": "closeView", "p": {"text": "" if text is None else str(text)}}


CLASSES["searchbar"] = SearchBar

Text = CLASSES["text"]
Icon = CLASSES["icon"]
View = CLASSES["view"]
Container = CLASSES["container"]


class Page(PageMethods, _make_class(schema.SPECS["page"])):
    """The page: the window's content. One view at first; `page.add(...)` and
    `page.controls` work on the top view. `page.overlay` holds controls shown over the views
    (they place themselves with left, top, right, bottom)."""

    __doc__ = __doc__ + "\n\n" + _docstring(schema.SPECS["page"])

    def __init__(self, **keywords):
        super().__init__(id="page", **keywords)
        self.views = [View(route="/", id="_view")]
        self._overlay_holder = Control("offstage", id="_offstage")
        self._overlay_holder._set_slot(schema.Slot("offstage", "controls*^"), [])
        object.__setattr__(self._overlay_holder, "_on_page", self)
        object.__setattr__(self, "_app", None)

    @property
    def overlay(self):
        return self._overlay_holder._children["controls"]

    def children(self):
        result = super().children()
        if self._overlay_holder._children["controls"]:
            result.append((None, self._overlay_holder))
        return result

    @property
    def controls(self):
        """The controls of the top view."""
        return self.views[-1].controls

    @controls.setter
    def controls(self, value):
        self.views[-1].controls = value

    def add(self, *controls):
        self.views[-1].controls.extend(controls)

    def insert(self, index, *controls):
        for offset, control in enumerate(controls):
            self.views[-1].controls.insert(index + offset, control)

    def remove(self, *controls):
        for control in controls:
            self.views[-1].controls.remove(control)

    def clean(self):
        self.views[-1].controls.clear()

    def update(self):
        """Sends what changed; after event handlers this happens anyway. Callable from any
        thread and from tasks."""
        journal = current_journal.get()
        if journal is not None:
            journal.commit()
        if self._app is not None:
            self._app.update()
