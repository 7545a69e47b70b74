"""Counter: the smallest Zarn app. A number, three real buttons and the theme's colours.

Run it with a live edit loop: `PYTHONPATH=peer python3 -m zarn run examples/counter`, then the
client command it prints. Pack it for the embedded runner: `bash scripts/pack-app.sh
examples/counter`.
"""

import zarn


def main(page):
    page.title = "Counter"
    page.theme = {"color_scheme_seed": "teal"}
    count = zarn.Text(0, theme_style="displayMedium", color="primary")

    def change(by):
        def handler(event):
            count.value = 0 if by is None else count.value + by
        return handler

    page.add(zarn.Column([
        zarn.Text("Counter", theme_style="titleLarge", color="onSurface"),
        count,
        zarn.Row([
            zarn.OutlinedButton("Less", icon="remove", on_click=change(-1)),
            zarn.FilledButton("More", icon="add", on_click=change(1)),
            zarn.TextButton("Reset", icon="restart_alt", on_click=change(None)),
        ], spacing=12, tight=True),
    ], spacing=16, horizontal_alignment="center", tight=True))


if __name__ == "__main__":
    zarn.run(main)
