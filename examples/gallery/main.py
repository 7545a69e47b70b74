"""The Zarn gallery: every control the client builds, a page per family, in its states (enabled,
hovered, selected, disabled), in light and dark, on a seed colour of your choice.

Runs inside the client (the default app of `bash scripts/run.sh`) or, with a live edit loop,
`PYTHONPATH=peer python3 -m zarn run examples/gallery` and the client command it prints.

A control type the client learns to build gets its place on the page of its family here.

Every colour comes from the theme: no control here names a colour of its own, except the seed
swatches, which are the palette colours the theme is made from.
"""

import zarn
from inputs_page import inputs_page
from gestures_page import gestures_page
from toggles_page import toggles_page
from dialogs_page import dialogs_page
from navigation_page import navigation_page
from services_page import services_page
from markdown_page import markdown_page
from lists_page import lists_page
from images_page import images_page
from cupertino_page import cupertino_page
from charts_page import charts_page
from cupertino_overlays_page import cupertino_overlays_page

SEEDS = ["deeppurple", "indigo", "blue", "teal", "green", "amber", "deeporange", "pink"]
IDLE = "Use any control: what it reports shows here."


class Gallery:
    def __init__(self, page):
        self.page = page
        self.seed = "deeppurple"
        self.dark = False
        self.status = zarn.Text(IDLE, id="gallery-status", theme_style="bodyMedium",
                                color="onSurfaceVariant", expand=True)
        self.families = {
            "Layout": self.layout_page,
            "Text": self.text_page,
            "Buttons": self.buttons_page,
            "Toggles": lambda: toggles_page(self),
            "Menus": self.menus_page,
            "Navigation": lambda: navigation_page(self),
            "Inputs": lambda: inputs_page(self),
            "Gestures": lambda: gestures_page(self),
            "Dialogs": lambda: dialogs_page(self),
            "Services": lambda: services_page(self),
            "Markdown": lambda: markdown_page(self),
            "Lists": lambda: lists_page(self),
            "Images": lambda: images_page(self),
            "Cupertino": lambda: cupertino_page(self),
            "Charts": lambda: charts_page(self),
            "iOS": lambda: cupertino_overlays_page(self),
        }
        self.built = {}
        self.body = zarn.Column(spacing=16, scroll="auto", expand=True, id="gallery-body",
                                horizontal_alignment="stretch")
        self.tabs = {name: zarn.TextButton(name, id="gallery-family-" + name.lower(),
                                           on_click=lambda e, name=name: self.show(name))
                     for name in self.families}

    # -- reporting -------------------------------------------------------------------------

    def report(self, text):
        self.status.value = text
        print("gallery: " + text, flush=True)

    def reporter(self, text):
        return lambda event: self.report(text)

    def hover_reporter(self, name):
        def hovered(event):
            self.report(("Hovering " if event.data else "Left ") + name)
        return hovered

    # -- frame -----------------------------------------------------------------------------

    def build(self):
        page = self.page
        page.title = "Zarn gallery"
        page.window_width, page.window_height = 1100, 800
        page.window_min_width, page.window_min_height = 640, 480
        page.theme_mode = "light"
        self.apply_theme()
        self.theme_button = zarn.IconButton(
            "dark_mode", id="gallery-theme", selected_icon="light_mode", selected=False,
            tooltip="Dark or light", on_click=self.toggle_theme)
        self.seed_menu = zarn.PopupMenuButton(
            [zarn.PopupMenuItem(seed, id="gallery-seed-" + seed, checked=seed == self.seed,
                                on_click=lambda e, seed=seed: self.set_seed(seed))
             for seed in SEEDS],
            id="gallery-seed", icon="palette", tooltip="Seed colour")
        header = zarn.Row([
            zarn.Icon("widgets", color="primary", size=28),
            zarn.Text("Zarn gallery", theme_style="titleLarge", color="onSurface"),
            # The tabs wrap onto a second line when the window is too narrow for them all.
            zarn.Row(list(self.tabs.values()), spacing=4, expand=True, wrap=True, run_spacing=4,
                     alignment="center"),
            self.seed_menu,
            zarn.SegmentedButton(
                [zarn.Segment("material", label="Material"), zarn.Segment("ios", label="iOS-style")],
                id="gallery-platform", selected=["material"], show_selected_icon=False,
                on_change=self.set_platform),
            self.theme_button,
        ], spacing=12)
        footer = zarn.Container(
            zarn.Row([zarn.Icon("info_outline", color="onSurfaceVariant", size=18),
                      self.status], spacing=8),
            padding={"l": 12, "t": 8, "r": 12, "b": 8}, border_radius=8,
            bg_color="surfaceVariant")
        page.add(header, zarn.Divider(height=1), self.body, footer)
        page.views[-1].spacing = 8
        self.show("Layout")

    def show(self, name):
        for family, button in self.tabs.items():
            # The chosen family's tab is the filled one.
            button.style = ({"bgcolor": "secondaryContainer", "color": "onSecondaryContainer"}
                            if family == name else None)
        if name not in self.built:
            self.built[name] = self.families[name]()
        self.body.controls = self.built[name]
        self.report("Showing " + name)

    def apply_theme(self):
        theme = {"color_scheme_seed": self.seed}
        self.page.theme = theme
        self.page.dark_theme = theme

    def toggle_theme(self, event):
        self.dark = not self.dark
        self.page.theme_mode = "dark" if self.dark else "light"
        self.theme_button.selected = self.dark
        self.report("Dark theme" if self.dark else "Light theme")

    def set_platform(self, event):
        # Every page goes through the adaptive rule: on the iOS platform the material controls
        # with an iOS-style twin show as it.
        ios = "ios" in (event.data or [])
        self.page.adaptive = True
        self.page.platform = "ios" if ios else ""
        self.report("iOS-style platform" if ios else "Material platform")

    def set_seed(self, seed):
        self.seed = seed
        for item in self.seed_menu.items:
            item.checked = item.text == seed
        self.apply_theme()
        self.report("Seed colour " + seed)

    # -- helpers ---------------------------------------------------------------------------

    @staticmethod
    def section(title, controls, note=None):
        rows = [zarn.Text(title, theme_style="titleMedium", color="onSurface")]
        if note:
            rows.append(zarn.Text(note, theme_style="bodySmall", color="onSurfaceVariant"))
        rows.append(zarn.Row(controls, wrap=True, spacing=12, run_spacing=12,
                             vertical_alignment="center"))
        return zarn.Card(zarn.Container(zarn.Column(rows, spacing=10, tight=True), padding=16),
                         variant="outlined")

    @staticmethod
    def swatch(label, role, on_role):
        return zarn.Container(
            zarn.Text(label, color=on_role, theme_style="labelMedium"),
            bg_color=role, padding=12, border_radius=8, width=140)

    # -- Layout ----------------------------------------------------------------------------

    def layout_page(self):
        boxes = [
            zarn.Container(zarn.Text("Plain box", color="onSurface"), padding=16,
                           bg_color="surfaceVariant", border_radius=8),
            zarn.Container(zarn.Text("Click me", color="onPrimaryContainer"),
                           id="layout-click-box", padding=16, bg_color="primaryContainer",
                           border_radius=8, ink=True,
                           on_click=self.reporter("Container clicked"),
                           on_hover=self.hover_reporter("the ink box"),
                           on_long_press=self.reporter("Container long-pressed")),
            zarn.Container(zarn.Text("Hover me", color="onSecondaryContainer"), padding=16,
                           bg_color="secondaryContainer", border_radius=8,
                           on_hover=self.hover_reporter("the hover box")),
            zarn.Container(zarn.Text("Disabled", color="onSurfaceVariant"), padding=16,
                           bg_color="surfaceVariant", border_radius=8, disabled=True, ink=True,
                           opacity=0.6, on_click=self.reporter("never")),
            zarn.Container(zarn.Text("Outlined", color="onSurface"), padding=16,
                           border={"t": {"c": "outline"}, "r": {"c": "outline"},
                                   "b": {"c": "outline"}, "l": {"c": "outline"}},
                           border_radius=8),
            zarn.Container(zarn.Text("Gradient", color="onPrimary"), padding=16, border_radius=8,
                           gradient={"type": "linear", "colors": ["primary", "tertiary"]}),
            zarn.Container(zarn.Icon("star", color="onTertiaryContainer"), width=56, height=56,
                           shape="circle", bg_color="tertiaryContainer", alignment={"x": 0, "y": 0}),
        ]
        stack = zarn.Stack([
            zarn.Container(width=220, height=110, bg_color="surfaceVariant", border_radius=12),
            zarn.Container(zarn.Text("top left", color="onPrimary", theme_style="labelSmall"),
                           left=8, top=8, padding=6, bg_color="primary", border_radius=6),
            zarn.Container(zarn.Text("bottom right", color="onTertiary", theme_style="labelSmall"),
                           right=8, bottom=8, padding=6, bg_color="tertiary", border_radius=6),
        ], width=220, height=110)
        flex = zarn.Row([
            zarn.Container(zarn.Text("expand=1", color="onSecondaryContainer"), expand=1,
                           padding=8, bg_color="secondaryContainer", border_radius=6),
            zarn.Container(zarn.Text("expand=2", color="onPrimaryContainer"), expand=2,
                           padding=8, bg_color="primaryContainer", border_radius=6),
        ], width=420)
        responsive = zarn.ResponsiveRow([
            zarn.Container(zarn.Text("col %s" % label, color="onSurface"), col=col, padding=8,
                           bg_color="surfaceVariant", border_radius=6)
            for label, col in (("6 / md 3", {"": 6, "md": 3}), ("6 / md 3", {"": 6, "md": 3}),
                               ("12 / md 6", {"": 12, "md": 6}))
        ], width=560)
        cards = [
            zarn.Card(zarn.Container(zarn.Text("Elevated card", color="onSurface"), padding=20),
                      variant="elevated"),
            zarn.Card(zarn.Container(zarn.Text("Filled card", color="onSurface"), padding=20),
                      variant="filled"),
            zarn.Card(zarn.Container(zarn.Text("Outlined card", color="onSurface"), padding=20),
                      variant="outlined"),
        ]
        dividers = zarn.Row([
            zarn.Column([zarn.Text("above", color="onSurface"), zarn.Divider(),
                         zarn.Text("below", color="onSurface")], width=160, tight=True),
            zarn.VerticalDivider(width=24, thickness=2, height=60),
            zarn.SafeArea(zarn.Text("Safe area content", color="onSurface")),
        ], spacing=12, tight=True)
        return [
            self.section("Container", boxes, "Boxes with padding, colour, border, gradient and "
                         "shape; the ink box reports click, hover and long press."),
            self.section("Stack, Row with expand, ResponsiveRow", [stack, flex, responsive]),
            self.section("Card", cards),
            self.section("Divider, VerticalDivider, SafeArea", [dividers]),
            self.section("Theme colours", [
                self.swatch("primary", "primary", "onPrimary"),
                self.swatch("secondary", "secondary", "onSecondary"),
                self.swatch("tertiary", "tertiary", "onTertiary"),
                self.swatch("error", "error", "onError"),
                self.swatch("surfaceVariant", "surfaceVariant", "onSurfaceVariant"),
                self.swatch("inverseSurface", "inverseSurface", "onInverseSurface"),
            ]),
        ]

    # -- Text ------------------------------------------------------------------------------

    def text_page(self):
        styles = ["displaySmall", "headlineMedium", "titleLarge", "titleMedium", "bodyLarge",
                  "bodyMedium", "labelLarge", "labelSmall"]
        return [
            self.section("Theme text styles", [
                zarn.Column([zarn.Text(style, theme_style=style, color="onSurface")
                             for style in styles], spacing=4, tight=True)]),
            self.section("Weight, italic, size, colour", [
                zarn.Text("normal", weight="normal", color="onSurface"),
                zarn.Text("w500", weight="w500", color="onSurface"),
                zarn.Text("bold", weight="bold", color="onSurface"),
                zarn.Text("italic", italic=True, color="onSurface"),
                zarn.Text("size 24", size=24, color="primary"),
                zarn.Text("tertiary", color="tertiary"),
                zarn.Text("on a highlight", color="onTertiaryContainer",
                          bgcolor="tertiaryContainer"),
                zarn.Text("disabled", color="onSurface,0.38"),
            ]),
            self.section("Spans and selection", [
                zarn.Text("Rich text with ", id="text-rich", color="onSurface", spans=[
                    zarn.TextSpan("a clickable span", id="text-span-link",
                                  style={"color": "primary", "decoration": 1},
                                  on_click=self.reporter("TextSpan clicked"),
                                  on_enter=self.reporter("Entered the span")),
                    zarn.TextSpan(" and a bold one.", style={"weight": "bold"}),
                ]),
                zarn.Text("Selectable: drag over this line to select it.", selectable=True,
                          color="onSurface", on_selection_change=self.selected_text),
                zarn.Text("A long line that stops after one line with an ellipsis when it "
                          "runs out of room, however wide the window is.", max_lines=1,
                          overflow="ellipsis", width=260, color="onSurfaceVariant"),
            ]),
            self.section("Icons", [
                zarn.Icon("home", color="onSurface"),
                zarn.Icon("favorite", color="error", size=32),
                zarn.Icon("settings_outlined", color="primary", size=32),
                zarn.Icon("star_border", color="tertiary", size=40),
                zarn.Icon("cloud", color="secondary", size=48),
                zarn.Icon("delete", color="onSurface,0.38", size=32),
            ]),
        ]

    def selected_text(self, event):
        if isinstance(event.data, dict):
            self.report("Selected characters %d to %d" % (event.data.get("start", 0),
                                                            event.data.get("end", 0)))

    # -- Buttons ---------------------------------------------------------------------------

    def buttons_page(self):
        kinds = [("ElevatedButton", zarn.ElevatedButton), ("FilledButton", zarn.FilledButton),
                 ("FilledTonalButton", zarn.FilledTonalButton),
                 ("OutlinedButton", zarn.OutlinedButton), ("TextButton", zarn.TextButton)]
        rows = []
        for name, kind in kinds:
            ident = "buttons-" + name.lower()
            rows.append(zarn.Row([
                zarn.Text(name, theme_style="labelLarge", color="onSurfaceVariant", width=150),
                kind(name.replace("Button", ""), id=ident,
                     on_click=self.reporter(name + " clicked"),
                     on_hover=self.hover_reporter(name),
                     on_long_press=self.reporter(name + " long-pressed")),
                kind("With icon", icon="add", on_click=self.reporter(name + " with icon clicked")),
                kind("Disabled", icon="block", disabled=True),
            ], spacing=12))
        self.favorite = zarn.IconButton("favorite_border", id="buttons-icon-toggle",
                                        selected_icon="favorite", selected=True,
                                        on_click=self.toggle_favorite, tooltip="Toggle")
        icons = [
            zarn.IconButton("edit", on_click=self.reporter("IconButton clicked"), tooltip="Edit"),
            self.favorite,
            zarn.IconButton("add", bg_color="primaryContainer", icon_color="onPrimaryContainer",
                            on_click=self.reporter("Filled IconButton clicked")),
            zarn.IconButton("delete", disabled=True),
        ]
        fabs = [
            zarn.FloatingActionButton(icon="add", on_click=self.reporter("FAB clicked")),
            zarn.FloatingActionButton(icon="edit", mini=True,
                                      on_click=self.reporter("Mini FAB clicked")),
            zarn.FloatingActionButton("Compose", icon="create",
                                      on_click=self.reporter("Extended FAB clicked")),
        ]
        self.filter_chips = [
            zarn.Chip(label, id="buttons-chip-" + label.lower(), selected=label == "Bread",
                      on_select=self.filter_changed)
            for label in ("Bread", "Cheese", "Olives")
        ]
        chips = self.filter_chips + [
            zarn.Chip("Action", leading="bolt", on_click=self.reporter("Action chip clicked")),
            zarn.Chip("Removable", on_delete=self.remove_chip, delete_button_tooltip="Remove"),
            zarn.Chip("Disabled", disabled=True, on_click=self.reporter("never")),
        ]
        self.chip_row = zarn.Row(chips, wrap=True, spacing=8, run_spacing=8)
        return [
            self.section("Labelled buttons", [zarn.Column(rows, spacing=8, tight=True)],
                         "Enabled, with an icon and disabled; the first of each row reports "
                         "hover and long press."),
            self.section("IconButton (plain, selected toggle, filled, disabled)", icons),
            self.section("FloatingActionButton", fabs),
            self.section("Chip (filter, action, input, disabled)", [self.chip_row]),
        ]

    def toggle_favorite(self, event):
        self.favorite.selected = not self.favorite.selected
        self.report("Favourite " + ("on" if self.favorite.selected else "off"))

    def filter_changed(self, event):
        chosen = [chip.label.value for chip in self.filter_chips if chip.selected]
        self.report("Chip %s %s; chosen: %s" % (
            event.control.label.value, "selected" if event.data else "unselected",
            ", ".join(chosen) or "none"))

    def remove_chip(self, event):
        self.chip_row.controls.remove(event.control)
        self.report("Chip removed")

    # -- Menus -----------------------------------------------------------------------------

    def menus_page(self):
        self.wrap_item = zarn.PopupMenuItem("Word wrap", icon="wrap_text", checked=True,
                                            on_click=self.toggle_wrap)
        popup = zarn.PopupMenuButton([
            zarn.PopupMenuItem("Copy", icon="content_copy", on_click=self.reporter("Copy chosen")),
            zarn.PopupMenuItem("Paste", icon="content_paste",
                               on_click=self.reporter("Paste chosen")),
            zarn.PopupMenuItem(),
            self.wrap_item,
            zarn.PopupMenuItem("Disabled", icon="block", disabled=True),
        ], id="menus-popup", tooltip="More", on_open=self.reporter("Menu opened"),
            on_cancel=self.reporter("Menu closed without a choice"))
        popup_with_face = zarn.PopupMenuButton(
            [zarn.PopupMenuItem("Small"), zarn.PopupMenuItem("Medium"),
             zarn.PopupMenuItem("Large")],
            content=zarn.Container(
                zarn.Row([zarn.Icon("text_fields", color="onSecondaryContainer"),
                          zarn.Text("Size", color="onSecondaryContainer")], spacing=6,
                         tight=True),
                padding={"l": 12, "t": 6, "r": 12, "b": 6}, border_radius=16,
                bg_color="secondaryContainer"),
            on_select=self.menu_selected)
        menubar = zarn.MenuBar([
            zarn.SubmenuButton("File", id="menus-file", on_open=self.reporter("File menu opened"),
                               controls=[
                zarn.MenuItemButton("New", leading="add", trailing=zarn.Text(
                    "Ctrl+N", theme_style="labelSmall", color="onSurfaceVariant"),
                    on_click=self.reporter("New chosen")),
                zarn.MenuItemButton("Open", leading="folder_open",
                                    on_click=self.reporter("Open chosen")),
                zarn.SubmenuButton("Recent", leading="history", controls=[
                    zarn.MenuItemButton("notes.txt", on_click=self.reporter("notes.txt chosen")),
                    zarn.MenuItemButton("plan.md", on_click=self.reporter("plan.md chosen")),
                ]),
                zarn.MenuItemButton("Save (disabled)", leading="save", disabled=True),
            ]),
            zarn.SubmenuButton("Edit", controls=[
                zarn.MenuItemButton("Undo", leading="undo", on_click=self.reporter("Undo chosen")),
                zarn.MenuItemButton("Redo", leading="redo", on_click=self.reporter("Redo chosen"),
                                    on_hover=self.hover_reporter("Redo")),
            ]),
            zarn.SubmenuButton("Disabled", disabled=True, controls=[zarn.MenuItemButton("x")]),
        ])
        return [
            self.section("MenuBar with submenus", [menubar],
                         "Entries with leading icons and shortcuts, a nested submenu and "
                         "disabled entries."),
            self.section("PopupMenuButton", [popup, popup_with_face],
                         "Items with icons, a divider, a checked item and a disabled one; "
                         "a button whose face is a control."),
        ]

    def toggle_wrap(self, event):
        self.wrap_item.checked = event.data
        self.report("Word wrap " + ("on" if event.data else "off"))

    def menu_selected(self, event):
        chosen = next((item for item in event.control.items if item.id == event.data), None)
        self.report("Chose " + (chosen.text if chosen else str(event.data)))


def main(page):
    Gallery(page).build()


if __name__ == "__main__":
    zarn.run(main)
