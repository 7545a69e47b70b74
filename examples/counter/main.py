"""Counter: a number with buttons to change it, built on the zarn layer.

Runs inside the client (the default app of `bash scripts/run.sh`) or, for development, on its
own: `PYTHONPATH=peer python3 examples/counter/main.py` and then `build/bin/zarn tcp://...` with
the address it prints.
"""

import zarn

PRIMARY = "#6750a4"
PRIMARY_HOVER = "#7965af"
ON_PRIMARY = "#ffffff"
SURFACE_TINT = "#e8def8"
SURFACE_TINT_HOVER = "#d9cbef"
ON_SURFACE = "#1d1b20"
ON_SURFACE_VARIANT = "#49454f"
IDLE = "Click a button; hover one to see what it does"


def main(page):
    page.title = "Counter"
    count = zarn.Text("0", size=64, weight="bold", color=ON_SURFACE)
    status = zarn.Text(IDLE, size=14, color=ON_SURFACE_VARIANT)
    heart = zarn.Icon("favorite_border", size=28, color=PRIMARY)

    def show(value):
        count.value = value
        heart.name = "favorite" if value and value % 10 == 0 else "favorite_border"

    def button(icon, label, on_click, filled=True):
        idle, hover = (PRIMARY, PRIMARY_HOVER) if filled else (SURFACE_TINT, SURFACE_TINT_HOVER)
        ink = ON_PRIMARY if filled else PRIMARY
        box = zarn.Container(
            zarn.Row([zarn.Icon(icon, size=20, color=ink), zarn.Text(label, size=14, weight="w500", color=ink)],
                     spacing=8, tight=True),
            bgcolor=idle, padding={"l": 16, "t": 10, "r": 24, "b": 10}, borderRadius=20)

        @box.on("click")
        def clicked(event):
            on_click()

        @box.on("hover")
        def hovered(event):
            inside = event.data == "true"
            box.bgcolor = hover if inside else idle
            status.value = label if inside else IDLE

        return box

    page.add(
        zarn.Container(
            zarn.Column([
                zarn.Row([heart, zarn.Text("Counter", size=22, weight="w500", color=ON_SURFACE)],
                         spacing=12, alignment="center"),
                count,
                zarn.Row([
                    button("remove", "Less", lambda: show(int(count.value) - 1), filled=False),
                    button("add", "More", lambda: show(int(count.value) + 1)),
                    button("restart_alt", "Reset", lambda: show(0), filled=False),
                ], spacing=12, alignment="center"),
                status,
            ], spacing=16, horizontalAlignment="center"),
            padding=24, bgcolor="#fef7ff", borderRadius=16))


zarn.run(main)
