#!/usr/bin/env python3
"""Turns the Material 3 design tokens of @material/web into a checked-in C++ table.

Usage: python3 scripts/gen_material_tokens.py > src/ui/look/material_tokens.inc

Each row is {component, token, number, text}: numbers (pixels, milliseconds, opacities,
elevation in dp, corner radii) go into `number`; colour roles and type scale roles into `text`
(colour roles in camel case as the colour scheme names them, type roles as "labellarge").
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TOKENS = ROOT / "build/npm/node_modules/@material/web/tokens/versions/v0_192"
COMPONENTS = [
    "elevated-button", "filled-button", "filled-tonal-button", "outlined-button", "text-button",
    "icon-button", "filled-icon-button", "filled-tonal-icon-button", "outlined-icon-button",
    "fab-primary", "fab-primary-small", "fab-primary-large", "extended-fab-primary",
    "assist-chip", "filter-chip", "input-chip", "suggestion-chip", "menu", "list",
    "checkbox", "switch", "radio-button", "slider", "outlined-segmented-button",
    "top-app-bar-small", "top-app-bar-small-centered", "bottom-app-bar", "navigation-bar",
    "navigation-rail", "navigation-drawer", "primary-navigation-tab", "secondary-navigation-tab",
    "filled-text-field", "outlined-text-field", "filled-select", "outlined-select", "search-bar",
    "search-view",
    "dialog", "full-screen-dialog", "sheet-bottom", "snackbar", "banner", "date-picker-modal",
    "date-input-modal", "time-picker", "time-input", "scrim",
    "linear-progress-indicator", "circular-progress-indicator",
    "data-table",
]
SYS = ["elevation", "shape", "state", "motion"]
FAB_STYLES = ROOT / "build/npm/node_modules/@material/web/fab/internal/_shared.scss"

ENTRY = re.compile(r"'([a-z0-9-]+)':\s*(.*?)(?=,\n\s*'|\n\s*\);)", re.S)


def entries(path):
    text = path.read_text()
    body = text[text.index("@return ("):]
    return ENTRY.findall(body)


def camel(name):
    head, *rest = name.split("-")
    return head + "".join(p.capitalize() for p in rest)


def hardcoded(value):
    m = re.search(r"if\(\$exclude-hardcoded-values,\s*null,\s*([^)]*?)\)\s*$", value.strip(), re.S)
    if not m:
        return None
    v = m.group(1).strip()
    m = re.fullmatch(r"(-?[0-9.]+)(px|ms)?", v)
    return float(m.group(1)) if m else None


def system_values():
    out = {}
    for name in SYS:
        for key, value in entries(TOKENS / f"_md-sys-{name}.scss"):
            number = hardcoded(value)
            if number is not None:
                out[(name, key)] = number
    return out


def extended_fab_spacing():
    """Padding before the icon and after the label, and the gap between them, of the extended
    floating action button, from @material/web's fab styles."""
    text = FAB_STYLES.read_text()
    block = re.search(r"&\.extended\s*\{([^}]*)\}", text).group(1)
    out = {}
    for key, prop in (("leading-space", "padding-inline-start"),
                      ("trailing-space", "padding-inline-end")):
        m = re.search(prop + r":\s*([0-9.]+)px", block)
        if m:
            out[key] = float(m.group(1))
    m = re.search(r"\.fab\.extended \.icon ::slotted\(\*\)\s*\{\s*margin-inline-end:\s*([0-9.]+)px",
                  text)
    if m:
        out["icon-label-space"] = float(m.group(1))
    return out


def main():
    sysv = system_values()
    rows = []
    for key, value in sorted(sysv.items()):
        rows.append(("sys-" + key[0], key[1], sysv[key], ""))
    for comp in COMPONENTS:
        for key, value in entries(TOKENS / f"_md-comp-{comp}.scss"):
            ref = re.fullmatch(r"\s*map\.get\(\$deps,\s*'md-sys-([a-z]+)',\s*'([a-z0-9-]+)'\)\s*",
                               value, re.S)
            if ref:
                group, name = ref.groups()
                if group == "color":
                    rows.append((comp, key, 0.0, camel(name)))
                elif group == "typescale":
                    role = re.sub(r"-(font|size|weight|line-height|tracking)$", "", name)
                    if key.endswith("-font"):
                        rows.append((comp, key, 0.0, role.replace("-", "")))
                elif (group, name) in sysv:
                    rows.append((comp, key, sysv[(group, name)], ""))
                continue
            number = hardcoded(value)
            if number is not None:
                rows.append((comp, key, number, ""))
        # Spacing the version set leaves out; the component's own token file adds it.
        extra = TOKENS.parent.parent / f"_md-comp-{comp}.scss"
        if extra.exists():
            known = {r[1] for r in rows if r[0] == comp}
            for key, value in re.findall(r"'([a-z0-9-]*space)':\s*(if\([^;]*?px\))", extra.read_text()):
                number = hardcoded(value)
                if number is not None and key not in known:
                    rows.append((comp, key, number, ""))
                    known.add(key)
    # The extended floating action button's spacing is no token: the component's styles set it.
    known = {r[1] for r in rows if r[0] == "extended-fab-primary"}
    for key, number in extended_fab_spacing().items():
        if key not in known:
            rows.append(("extended-fab-primary", key, number, ""))
    rows.sort(key=lambda r: (r[0], r[1]))
    w = sys.stdout.write
    w("// Generated by scripts/gen_material_tokens.py from @material/web tokens v0_192. "
      "Do not edit.\n")
    for comp, key, number, text in rows:
        w(f'{{"{comp}", "{key}", {number!r}, "{text}"}},\n')


if __name__ == "__main__":
    main()
