"""The Gestures family of the gallery: a drawing pad (a canvas whose strokes follow the pointer
through a gesture detector), a gesture pad reporting every pointer event, a canvas sheet of shapes
and paints, a dismissible list, drag and drop between columns, an interactive viewer and a custom
title bar that moves the window."""

import zarn

_BRUSH = {"color": "primary", "style": "stroke", "stroke_width": 3, "stroke_cap": "round"}


def gestures_page(gallery):
    report = gallery.report

    # -- drawing pad -------------------------------------------------------------------------
    strokes = zarn.Canvas([zarn.Color(color="surfaceVariant")], id="gestures-canvas",
                          width=420, height=220)
    last = {}

    def start(event):
        last["x"], last["y"] = event.data["lx"], event.data["ly"]

    def move(event):
        x, y = event.data["lx"], event.data["ly"]
        strokes.shapes.append(zarn.Line(x1=last.get("x", x), y1=last.get("y", y), x2=x, y2=y,
                                        paint=_BRUSH))
        last["x"], last["y"] = x, y

    def clear(event):
        del strokes.shapes[1:]
        report("Drawing cleared")

    pad = zarn.GestureDetector(strokes, id="gestures-draw", on_pan_start=start,
                               on_pan_update=move, drag_interval=10,
                               on_pan_end=lambda e: report("Stroke of %d segments so far"
                                                           % (len(strokes.shapes) - 1)),
                               mouse_cursor="precise")
    clear_button = zarn.OutlinedButton("Clear", icon="delete_outline", id="gestures-clear",
                                       on_click=clear)

    # -- every pointer event -----------------------------------------------------------------
    def said(name):
        return lambda event: report("%s %s" % (name, event.data if event.data else ""))

    events = zarn.GestureDetector(
        zarn.Container(zarn.Text("Tap, double tap, hold, right click, drag, scroll, hover or "
                                 "touch with two fingers",
                                 color="onSecondaryContainer", text_align="center"),
                       width=260, height=120, padding=12, border_radius=12,
                       bg_color="secondaryContainer", alignment={"x": 0, "y": 0}),
        id="gestures-pad", mouse_cursor="click", hover_interval=250,
        on_tap=said("tap"), on_double_tap=said("double tap"),
        on_long_press_start=said("long press at"), on_secondary_tap=said("right click"),
        on_pan_end=said("pan ended, velocity"), on_scroll=said("scroll"),
        on_enter=lambda e: report("Pointer entered the pad"),
        on_exit=lambda e: report("Pointer left the pad"),
        on_hover=said("hover"), multi_tap_touches=2,
        on_multi_tap=lambda e: e.data and report("Two fingers on the pad"),
        on_multi_long_press=lambda e: report("Two fingers held on the pad"))
    disabled = zarn.GestureDetector(
        zarn.Container(zarn.Text("Disabled content", color="onSurfaceVariant"), width=180,
                       height=120, padding=12, border_radius=12, bg_color="surfaceVariant",
                       opacity=0.6, alignment={"x": 0, "y": 0}),
        id="gestures-disabled", disabled=True, on_tap=said("tap on the disabled pad"))

    # -- canvas sheet ------------------------------------------------------------------------
    sheet = zarn.Canvas([
        zarn.Color(color="surface"),
        zarn.Circle(x=40, y=40, radius=30, paint={"gradient": {
            "type": "radial", "center": [40, 40], "radius": 30,
            "colors": ["tertiaryContainer", "tertiary"]}}),
        zarn.Circle(x=120, y=40, radius=28, paint={"color": "primary", "style": "stroke",
                                                    "stroke_width": 6}),
        zarn.Arc(x=170, y=10, width=60, height=60, start_angle=0, sweep_angle=4, use_center=True,
                 paint={"color": "secondary"}),
        zarn.Rect(x=250, y=10, width=90, height=60, border_radius={"tl": 16, "br": 16},
                  paint={"gradient": {"type": "linear", "begin": [250, 10], "end": [340, 70],
                                      "colors": ["primary", "tertiary"]}}),
        zarn.Line(x1=10, y1=95, x2=340, y2=95, paint={"color": "outline", "stroke_width": 2,
                                                        "stroke_dash_pattern": [10, 6]}),
        zarn.Points(points=[[20, 130], [60, 110], [100, 130], [140, 110], [180, 130]],
                    point_mode="polygon", paint={"color": "error", "stroke_width": 3}),
        zarn.Path(elements=[{"type": "moveto", "x": 200, "y": 130},
                            {"type": "cubicto", "cp1x": 240, "cp1y": 90, "cp2x": 280,
                             "cp2y": 170, "x": 330, "y": 120}],
                  paint={"color": "primary", "style": "stroke", "stroke_width": 4}),
        zarn.CanvasText(x=345, y=145, alignment={"x": 1, "y": 1}, text="Canvas ",
                        style={"size": 13, "color": "onSurfaceVariant"},
                        spans=[zarn.TextSpan("text", style={"weight": "bold",
                                                            "color": "primary"})]),
    ], id="gestures-sheet", width=350, height=150)

    # -- drag and drop between columns -------------------------------------------------------
    def card(label, group):
        face = zarn.Container(zarn.Text(label, color="onTertiaryContainer"), padding=10,
                              border_radius=8, bg_color="tertiaryContainer", width=120)
        return zarn.Draggable(face, group=group, id="gestures-drag-" + label.lower(),
                              content_when_dragging=zarn.Container(
                                  width=120, height=38, border_radius=8,
                                  bg_color="surfaceVariant"),
                              on_drag_complete=lambda e: report(label + " was dropped"))

    def column(title, group, items):
        body = zarn.Column([zarn.Text(title, theme_style="titleSmall", color="onSurface")]
                           + items, spacing=8, tight=True)
        holder = zarn.Container(body, padding=12, border_radius=12, width=160,
                                border={side: {"c": "outlineVariant"} for side in "trbl"})

        def accept(event):
            dragged = page_controls.get(event.data["src_id"])
            if dragged is not None and dragged not in body.controls:
                for other in columns:
                    if dragged in other.controls:
                        other.controls.remove(dragged)
                body.controls.append(dragged)
            report("%s accepted %s" % (title, event.data["src_id"]))

        columns.append(body)
        return zarn.DragTarget(holder, group=group, on_accept=accept,
                               on_will_accept=lambda e: report(
                                   "%s %s it" % (title, "accepts" if e.data else "refuses")),
                               on_leave=lambda e: report("Left " + title))

    columns = []
    cards = [card(name, "fruit") for name in ("Apple", "Pear", "Plum")]
    page_controls = {c.id: c for c in cards}
    board = [column("Basket", "fruit", cards), column("Bowl", "fruit", []),
             column("Toolbox", "tools", [])]

    # -- dismissible list --------------------------------------------------------------------
    mail = zarn.Column(spacing=6, tight=True, width=320)

    def letter(subject):
        def gone(event):
            mail.controls.remove(item)
            report("%s swiped away (%s)" % (subject, event.data))
        item = zarn.Dismissible(
            zarn.Container(zarn.Text(subject, color="onSurface"), padding=12, border_radius=8,
                           bg_color="surfaceVariant"),
            background=zarn.Container(zarn.Icon("archive", color="onPrimary"), padding=12,
                                      bg_color="primary", border_radius=8,
                                      alignment={"x": -1, "y": 0}),
            secondary_background=zarn.Container(zarn.Icon("delete", color="onError"),
                                                padding=12, bg_color="error", border_radius=8,
                                                alignment={"x": 1, "y": 0}),
            on_dismiss=gone, id="gestures-mail-" + subject.split()[0].lower())
        return item

    async def confirm(event):
        # Archiving (a swipe to the right) goes ahead; deleting springs back.
        keep = event.data != "startToEnd"
        await event.control.confirm_dismiss(not keep)
        report("%s: %s" % (event.data, "kept" if keep else "archived"))

    mail.controls = [letter(s) for s in ("Lunch on Friday?", "Invoice 2291", "Weekly report")]
    mail.controls[-1].on_confirm_dismiss = confirm

    # -- interactive viewer ------------------------------------------------------------------
    viewer = zarn.InteractiveViewer(
        zarn.Container(zarn.Icon("map", size=120, color="onSecondaryContainer"), width=300,
                       height=200, bg_color="secondaryContainer", alignment={"x": 0, "y": 0}),
        id="gestures-viewer", width=300, height=200, max_scale=4, boundary_margin=40,
        on_interaction_end=lambda e: report("Viewer moved"))

    async def zoom_in(event):
        await viewer.zoom(1.5)
        report("Viewer zoomed in")

    async def reset(event):
        await viewer.reset(duration=400)
        report("Viewer reset")

    viewer_buttons = zarn.Row([
        zarn.OutlinedButton("Zoom in", icon="zoom_in", id="gestures-viewer-zoom",
                            on_click=zoom_in),
        zarn.OutlinedButton("Save", icon="bookmark_add", id="gestures-viewer-save",
                            on_click=lambda e: viewer.save_state()),
        zarn.OutlinedButton("Restore", icon="bookmark", id="gestures-viewer-restore",
                            on_click=lambda e: viewer.restore_state()),
        zarn.OutlinedButton("Reset", icon="zoom_out_map", id="gestures-viewer-reset",
                            on_click=reset)], spacing=8)

    # -- custom title bar --------------------------------------------------------------------
    title_bar = zarn.WindowDragArea(
        zarn.Container(zarn.Row([zarn.Icon("drag_indicator", color="onPrimaryContainer"),
                                 zarn.Text("Drag me to move the window; double click to "
                                           "maximise", color="onPrimaryContainer")],
                                spacing=8),
                       padding=12, border_radius=8, bg_color="primaryContainer", width=420),
        id="gestures-title-bar")

    return [
        gallery.section("Drawing pad", [pad, clear_button],
                        "Strokes follow the pointer: pan updates through a gesture detector "
                        "add lines to a canvas."),
        gallery.section("GestureDetector", [events, disabled],
                        "Every event the pad reports shows in the status line."),
        gallery.section("Canvas", [sheet], "Shapes with fills, strokes, gradients and dashes."),
        gallery.section("Dismissible", [mail], "Swipe a letter left or right, or focus it and "
                        "press Delete; the last one asks the program first and is only "
                        "archived."),
        gallery.section("Draggable and DragTarget", board,
                        "Fruit goes into the basket or the bowl; the toolbox refuses it."),
        gallery.section("InteractiveViewer", [viewer, viewer_buttons], "Drag to pan, turn the "
                        "wheel to zoom, Ctrl with +, - or 0 from the keyboard; the buttons call "
                        "the viewer's methods."),
        gallery.section("WindowDragArea", [title_bar]),
    ]
