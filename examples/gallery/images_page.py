"""The "Images" page of the gallery: pictures from Base64 and SVG made here (no network), each fit
and repeat, avatars, progress indicators, the animated switcher, the semantics wrappers, the
placeholder and the pointer-transparent wrapper."""

import base64
import struct
import zlib

import zarn


def _png(width, height, pixel):
    """A PNG of `width` x `height` whose pixel (x, y) is the (r, g, b) that `pixel` gives."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


def _landscape(x, y):
    """Sky, sun and hills in 96 x 64."""
    if (x - 68) ** 2 + (y - 18) ** 2 < 100:
        return (255, 193, 7)
    if y > 44 + 6 * ((x // 12) % 2):
        return (56, 142, 60)
    return (100 + y, 170 + y, 240)


PHOTO = base64.b64encode(_png(96, 64, _landscape)).decode()
TILE = base64.b64encode(_png(16, 16, lambda x, y: (0, 121, 107) if (x < 8) == (y < 8)
                              else (178, 223, 219))).decode()
LOGO = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48" width="48" height="48">'
        '<circle cx="24" cy="24" r="20" fill="#6750A4"/>'
        '<path d="M14 26l7 7 13-16" stroke="#ffffff" stroke-width="4" fill="none"/></svg>')


def images_page(gallery):
    """The page's sections."""
    report = gallery.reporter

    fits = [zarn.Column([
        zarn.Image(src_base64=PHOTO, fit=fit, width=120, height=80, border_radius=8,
                   semantics_label="Landscape, " + fit, id="images-fit-" + fit.lower()),
        zarn.Text(fit, theme_style="labelMedium", color="onSurfaceVariant"),
    ], spacing=4, tight=True) for fit in ("fill", "contain", "cover", "fitWidth", "none")]

    sources = [
        zarn.Image(src=LOGO, width=64, height=64, semantics_label="Inline SVG"),
        zarn.Image(src=LOGO, width=64, height=64, color="tertiary", semantics_label="Tinted SVG"),
        zarn.Image(src_base64=TILE, width=120, height=64, repeat="repeat", fit="none",
                   semantics_label="Repeated tile"),
        zarn.Image(src="missing/picture.png", width=120, height=64,
                   error_content=zarn.Container(
                       zarn.Text("Could not load", theme_style="labelMedium",
                                 color="onErrorContainer"),
                       bg_color="errorContainer", alignment={"x": 0, "y": 0},
                       border_radius=8)),
    ]

    avatars = [
        zarn.CircleAvatar(zarn.Text("AB"), id="images-avatar-initials"),
        zarn.CircleAvatar(zarn.Icon("person"), bg_color="tertiaryContainer",
                          color="onTertiaryContainer"),
        zarn.CircleAvatar(background_image_src="missing/face.png", radius=28,
                          content=zarn.Text("NF"),
                          on_image_error=lambda e: gallery.report("Avatar image failed: "
                                                                  + str(e.data))),
        zarn.CircleAvatar(zarn.Text("ZR"), radius=16, disabled=True),
    ]

    gallery.progress = 0.3
    bar = zarn.ProgressBar(value=gallery.progress, width=220, id="images-bar",
                           semantics_label="Upload")
    ring = zarn.ProgressRing(value=gallery.progress, id="images-ring", semantics_label="Upload")

    def step(event):
        gallery.progress = round((gallery.progress + 0.2) % 1.2, 1)
        bar.value = ring.value = min(1.0, gallery.progress)
        gallery.report("Progress %d %%" % round(100 * bar.value))

    indicators = [
        zarn.Column([bar, zarn.ProgressBar(width=220, border_radius=2)], spacing=16, tight=True),
        ring, zarn.ProgressRing(), zarn.ProgressRing(stroke_width=6, stroke_cap="round",
                                                     color="tertiary"),
        zarn.FilledTonalButton("Step", icon="add", on_click=step, id="images-step"),
    ]

    faces = [("sentiment_satisfied", "primaryContainer"), ("sentiment_neutral", "secondaryContainer"),
             ("sentiment_dissatisfied", "tertiaryContainer")]
    gallery.face = 0

    def face(index):
        icon, bg = faces[index]
        return zarn.Container(zarn.Icon(icon, size=40), bg_color=bg, width=72, height=72,
                              border_radius=16, alignment={"x": 0, "y": 0})

    switcher = zarn.AnimatedSwitcher(face(0), transition="scale", duration=400,
                                     reverse_duration=200, switch_in_curve="easeOutBack",
                                     id="images-switcher")

    def switch(event):
        gallery.face = (gallery.face + 1) % len(faces)
        switcher.content = face(gallery.face)
        gallery.report("Switched to " + faces[gallery.face][0].replace("_", " "))

    def transition(name):
        def chosen(event):
            switcher.transition = name
            gallery.report("Transition " + name)
        return chosen

    switching = [
        switcher,
        zarn.Column([
            zarn.FilledButton("Switch", icon="swap_horiz", on_click=switch, id="images-switch"),
            zarn.Row([zarn.TextButton(name, on_click=transition(name))
                      for name in ("fade", "scale", "rotation")], spacing=4),
        ], spacing=8, tight=True),
    ]

    semantics = [
        zarn.Semantics(
            zarn.Container(zarn.Icon("thumb_up"), padding=12, border_radius=24,
                           bg_color="secondaryContainer", on_click=report("Liked")),
            label="Like", hint="Likes the post", button=True,
            on_click=report("A screen reader liked the post")),
        zarn.MergeSemantics(zarn.Row([zarn.Icon("schedule"), zarn.Text("Due at 5 pm")],
                                     spacing=6)),
        zarn.Stack([
            zarn.Container(bg_color="surfaceVariant", width=160, height=64, border_radius=8,
                           on_click=report("The card under the badge was clicked")),
            zarn.TransparentPointer(zarn.Container(
                zarn.Text("Click me", theme_style="labelMedium", color="onPrimary"),
                bg_color="primary", padding=8, border_radius=8,
                on_click=report("The badge was clicked (the card gets it too)")),
                left=8, top=8),
        ], width=160, height=64),
        zarn.Placeholder(fallback_width=120, fallback_height=64, color="outline"),
    ]

    masks = [
        zarn.ShaderMask(
            zarn.Image(src_base64=PHOTO, width=160, height=80, fit="cover"),
            shader={"type": "linear", "colors": ["#ffffffff", "#00ffffff"],
                    "begin": {"x": 0, "y": 0}, "end": {"x": 1, "y": 0}},
            blend_mode="dstIn", border_radius=12),
        zarn.ShaderMask(
            zarn.Text("Gradient text", theme_style="headlineSmall", weight="bold"),
            shader={"type": "linear", "colors": ["#6750A4", "#E8175D", "#FF9800"]},
            blend_mode="srcIn"),
    ]

    def selected(event):
        gallery.report("Selected: " + event.data if event.data else "Selection cleared")

    selection = [zarn.SelectionArea(zarn.Column([
        zarn.Text("Drag across these lines to select them together;",
                  theme_style="bodyMedium", color="onSurface"),
        zarn.Text("Ctrl+A selects everything, Ctrl+C copies.", theme_style="bodyMedium",
                  color="onSurface"),
    ], spacing=4, tight=True), on_change=selected)]

    return [
        gallery.section("Image: fit", fits, "One picture, made here as a PNG, in each fit; "
                        "rounded corners clip it."),
        gallery.section("Image: sources", sources,
                        "Inline SVG, SVG tinted with a theme colour, a repeated tile, and the "
                        "content shown when a picture cannot load."),
        gallery.section("CircleAvatar", avatars,
                        "Initials, an icon, a picture that fails (reported), disabled."),
        gallery.section("ProgressBar and ProgressRing", indicators,
                        "Determinate ones animate to a new value; the others run without end."),
        gallery.section("AnimatedSwitcher", switching),
        gallery.section("ShaderMask", masks, "A fade to transparent, and text coloured by a "
                        "gradient."),
        gallery.section("SelectionArea", selection),
        gallery.section("Semantics, MergeSemantics, TransparentPointer, Placeholder", semantics,
                        "What screen readers hear; a badge that lets clicks through."),
    ]
