"""Writes the control reference (docs/reference.md) from the control table.

    PYTHONPATH=peer python3 -m zarn reference docs/reference.md
"""

import inspect

from . import schema
from .services import MIXINS, PageMethods

_DATA = {None: "none", "json": "parsed JSON (dict)", "bool": "True / False", "str": "text"}

_METHODS = [
    ("on(event, handler=None)", "adds a handler (plain or async); without a handler a decorator"),
    ("off(event)", "removes the event's handlers"),
    ("handlers(event)", "the event's handlers"),
    ("invoke_method(name, arguments=None, convert=None, timeout=10.0)",
     "calls a method of the control on the client: awaitable in async code, the result in "
     "plain handlers; an error answer raises `zarn.MethodError`"),
]
_PAGE_METHODS = [
    ("add(*controls)", "appends controls to the top view"),
    ("insert(index, *controls)", "inserts controls into the top view"),
    ("remove(*controls)", "removes controls from the top view"),
    ("clean()", "removes every control of the top view"),
    ("update()", "sends what changed now (from any thread); after a handler this happens "
                 "anyway"),
    ("controls", "the controls of the top view (a list)"),
    ("overlay", "controls shown over the views; they place themselves with left, top, right, "
                "bottom"),
]


def _mixin_methods(cls):
    """(signature, first line of the docstring) of the methods and properties `cls` adds."""
    out = []
    for name, member in cls.__dict__.items():
        if name.startswith("_"):
            continue
        doc = (inspect.getdoc(member) or "").split("\n\n")[0].replace("\n", " ")
        if isinstance(member, property):
            out.append((name, doc))
        elif callable(member):
            parameters = list(inspect.signature(member).parameters.values())[1:]
            out.append(("%s(%s)" % (name, ", ".join(str(p) for p in parameters)), doc))
    return out


def _cell(text):
    return text.replace("|", "\\|").replace("\n", " ")


def _default(attribute):
    if attribute.default is None:
        return ""
    return "`%r`" % (attribute.default,)


def _control(spec):
    out = ["## %s" % spec.class_name, "",
           "`zarn.%s` &middot; control type `%s` &middot; %s" % (spec.class_name, spec.wire_type,
                                                                  spec.family), "",
           spec.doc, ""]
    if spec.positional:
        out += ["Positional argument: `%s`." % schema.snake(spec.positional), ""]
    own = spec.own_attributes
    if own:
        out += ["| attribute | type | default | |", "|---|---|---|---|"]
        for a in own:
            names = "`%s`" % a.name + "".join(" `%s`" % alias for alias in a.aliases)
            out.append("| %s | %s | %s | %s |" % (names, schema.KINDS[a.kind][1],
                                                  _default(a), _cell(a.doc)))
        out.append("")
    if spec.common:
        out += ["And the [common attributes](#common-attributes).", ""]
    if spec.slots:
        out += ["| slot | holds | |", "|---|---|---|"]
        for s in spec.slots:
            holds = "list of controls" if s.many else "control"
            if s.required:
                holds += ", required"
            out.append("| `%s` | %s | %s |" % (s.name, holds, _cell(s.doc)))
        out.append("")
    events = [e for e in spec.events if e.name not in ("animation_end",)]
    if events:
        out += ["| event | keyword | data | sent | |", "|---|---|---|---|---|"]
        for e in events:
            sent = "when a handler is set" if e.gate else "always"
            out.append("| `%s` | `%s` | %s | %s | %s |" % (e.name, e.keyword, _DATA[e.data],
                                                           sent, _cell(e.doc)))
        out.append("")
    methods = []
    if spec.type == "page":
        methods = _PAGE_METHODS + _mixin_methods(PageMethods)
    elif spec.type in MIXINS:
        methods = _mixin_methods(MIXINS[spec.type])
    if methods:
        out += ["| method or property | |", "|---|---|"]
        out += ["| `%s` | %s |" % (name, _cell(doc)) for name, doc in methods]
        out.append("")
    return out


def render():
    """The whole reference as Markdown text."""
    specs = sorted(schema.SPECS.values(),
                   key=lambda s: (schema.FAMILY_ORDER.index(s.family), s.class_name))
    out = ["# Control reference", "",
           "Generated from the control table in `peer/zarn/schema.py` by "
           "`PYTHONPATH=peer python3 -m zarn reference docs/reference.md`; do not edit by hand.",
           "",
           "Every class takes its attributes as keyword arguments in snake_case "
           "(`border_radius=8`), a control or a list of controls by slot name "
           "(`leading=zarn.Icon(\"star\")`), and `on_<event>=handler` for its events. The same "
           "names read and write the attributes afterwards (`button.text = \"Save\"`). `id=` fixes "
           "the control's id; `data=` keeps any value of yours on the control (never sent). "
           "Setting an attribute to `None` removes it. An unknown keyword raises `TypeError` "
           "naming the closest known ones.", "",
           "Handlers receive a `zarn.Event` with `control`, `name`, `data` (the event's data as "
           "the column says) and `page`. Values the client changes itself (a chip's `selected`, "
           "the page's `width`) arrive converted to the attribute's type.", "",
           "Every control also has these methods:", ""]
    out += ["- `%s`: %s" % (name, doc) for name, doc in _METHODS]
    out += ["", "## Contents", ""]
    for family in schema.FAMILY_ORDER:
        members = [s for s in specs if s.family == family]
        out.append("- %s: %s" % (family, ", ".join("[%s](#%s)" % (s.class_name,
                                                                   s.class_name.lower())
                                                   for s in members)))
    out += ["- [Common attributes](#common-attributes), [Types](#types)", ""]
    for spec in specs:
        out += _control(spec)
    out += ["## Common attributes", "",
            "Every visual control (all but Page, View and TextSpan) takes these.", "",
            "| attribute | type | default | |", "|---|---|---|---|"]
    for text in schema.COMMON_ATTRIBUTES:
        a = schema.Attribute(text)
        out.append("| `%s` | %s | %s | %s |" % (a.name, schema.KINDS[a.kind][1], _default(a),
                                                _cell(a.doc)))
    out += ["", "| event | keyword | data | sent | |", "|---|---|---|---|---|"]
    for text in schema.COMMON_EVENTS:
        e = schema.EventSpec(text)
        out.append("| `%s` | `%s` | %s | when a handler is set | %s |" % (
            e.name, e.keyword, _DATA[e.data], _cell(e.doc)))
    out += ["", "## Types", "", "| type | Python values |", "|---|---|"]
    for _kind, (types, short, long) in schema.KINDS.items():
        out.append("| %s | %s (%s) |" % (short, _cell(long),
                                         ", ".join(t.__name__ for t in types)))
    out.append("")
    return "\n".join(out)


def write(path):
    with open(path, "w", encoding="utf-8") as out:
        out.write(render())
