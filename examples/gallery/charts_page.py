"""The "Charts" page of the gallery: a live line chart fed by a timer, a grouped and stacked bar
chart, and a pie chart whose hovered section is pulled out. Touches show in the status line."""

import math
import random
import threading
import time

import zarn

LIVE_POINTS = 40
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun"]


def _label(value, text):
    return zarn.ChartAxisLabel(value=value, content=zarn.Text(text, theme_style="labelSmall",
                                                              color="onSurfaceVariant"))


def _axis_title(text):
    return zarn.Text(text, theme_style="labelMedium", color="onSurfaceVariant")


def _live_chart(gallery):
    """A line chart of the last LIVE_POINTS readings, and the feed that adds one every half
    second while `shown()` says the page is on screen."""
    wave = [5 + 3 * math.sin(i / 4) for i in range(LIVE_POINTS)]
    points = [zarn.LineChartDataPoint(x=i, y=round(v, 2)) for i, v in enumerate(wave)]
    series = zarn.LineChartData(
        data_points=points, color="primary", stroke_width=3, curved=True,
        prevent_curve_over_shooting=True,
        below_line_gradient={"type": "linear", "begin": {"x": 0, "y": -1}, "end": {"x": 0, "y": 1},
                             "colors": ["primary,0.3", "primary,0.0"]},
        selected_point=True)
    chart = zarn.LineChart(
        id="charts-live", data_series=[series], miny=0, maxy=10, minx=0, maxx=LIVE_POINTS - 1,
        horizontal_grid_lines={"interval": 2.5}, animate=400, height=220, width=460,
        left_axis=zarn.ChartAxis(labels_size=32, labels_interval=2.5, title=_axis_title("Load"),
                                 title_size=20),
        bottom_axis=zarn.ChartAxis(title=_axis_title("Last 20 seconds"), title_size=20,
                                   show_labels=False),
        on_chart_event=lambda e: _report_spots(gallery, "Live", e))

    def feed(shown):
        step = LIVE_POINTS
        while True:
            time.sleep(0.5)
            if not shown():
                continue
            step += 1
            reading = 5 + 3 * math.sin(step / 4) + random.uniform(-1, 1)
            values = [p.y for p in points[1:]] + [round(min(10, max(0, reading)), 2)]
            for point, value in zip(points, values):
                point.y = value
            gallery.page.update()

    return chart, feed


def _report_spots(gallery, name, event):
    spots = event.data.get("spots", []) if isinstance(event.data, dict) else []
    if spots:
        gallery.report("%s chart %s: series %s, point %s" % (
            name, event.data["type"], spots[0]["bar_index"], spots[0]["spot_index"]))


def _sales_chart(gallery):
    """Two series with markers, a dashed one and a selected point shown without touching."""
    first = [3, 5, 4, 7.5, 6, 9]
    second = [1, 2, 2.5, 2, 4, 3]
    a = zarn.LineChartData(
        color="primary", stroke_width=3, point=True,
        data_points=[zarn.LineChartDataPoint(x=i, y=v, selected=i == 5, tooltip="Best: %s" % v)
                     for i, v in enumerate(first)])
    b = zarn.LineChartData(color="tertiary", dash_pattern=[6, 4],
                           data_points=[zarn.LineChartDataPoint(x=i, y=v)
                                        for i, v in enumerate(second)])
    return zarn.LineChart(
        id="charts-sales", data_series=[a, b], interactive=False, miny=0, maxy=10,
        height=220, width=360, horizontal_grid_lines={}, vertical_grid_lines={},
        border={"b": {"c": "outlineVariant", "w": 1}, "l": {"c": "outlineVariant", "w": 1}},
        left_axis=zarn.ChartAxis(labels_size=28),
        bottom_axis=zarn.ChartAxis(labels=[_label(i, m) for i, m in enumerate(MONTHS)]))


def _bar_chart(gallery):
    """Grouped rods per quarter, the second one stacked of two parts."""
    data = [(8, 5, 3), (12, 6, 4), (9, 7, 6), (15, 8, 5)]
    groups = []
    for x, (single, low, high) in enumerate(data):
        groups.append(zarn.BarChartGroup(x=x, bars_space=4, rods=[
            zarn.BarChartRod(to_y=single, width=16, color="primary", tooltip="Online %s" % single),
            zarn.BarChartRod(to_y=low + high, width=16, tooltip="Shops %s + %s" % (low, high),
                             rod_stack_items=[
                                 zarn.BarChartRodStackItem(from_y=0, to_y=low, color="tertiary"),
                                 zarn.BarChartRodStackItem(from_y=low, to_y=low + high,
                                                           color="tertiaryContainer")]),
        ]))

    def touched(event):
        data = event.data if isinstance(event.data, dict) else {}
        if data.get("group_index") is not None:
            gallery.report("Bar chart %s: quarter %d, rod %d, part %s" % (
                data["type"], data["group_index"] + 1, data["rod_index"] + 1,
                data["stack_item_index"]))

    return zarn.BarChart(
        id="charts-bars", bar_groups=groups, maxy=20, height=240, width=400,
        horizontal_grid_lines={"interval": 5},
        left_axis=zarn.ChartAxis(labels_size=28, labels_interval=5),
        bottom_axis=zarn.ChartAxis(labels=[_label(i, "Q%d" % (i + 1)) for i in range(4)],
                                   title=_axis_title("Quarter")),
        on_chart_event=touched)


def _pie_chart(gallery):
    """Sections whose radius grows while the pointer is over them."""
    shares = [("Rent", 40, "primary"), ("Food", 30, "tertiary"), ("Travel", 20, "secondary"),
              ("Other", 10, "error")]
    sections = [zarn.PieChartSection(value=v, title="%d%%" % v, color=c, radius=60,
                                     title_style={"weight": "bold"})
                for _, v, c in shares]

    def touched(event):
        data = event.data if isinstance(event.data, dict) else {}
        index = data.get("section_index")
        hovered = index if data.get("type") not in ("pointerExit", "panEnd") else None
        for i, section in enumerate(sections):
            section.radius = 72 if i == hovered else 60
        if hovered is not None and hovered >= 0:
            gallery.report("Pie chart: %s, %d%%" % (shares[hovered][0], shares[hovered][1]))

    return zarn.PieChart(id="charts-pie", sections=sections, center_space_radius=40,
                         sections_space=3, start_degree_offset=-90, animate=200,
                         height=240, width=260, on_chart_event=touched)


def charts_page(gallery):
    """The page's sections."""
    live, feed = _live_chart(gallery)
    sections = [
        gallery.section("LineChart: live", [live],
                        "A new reading every half second moves the curve along."),
        gallery.section("LineChart", [_sales_chart(gallery)],
                        "Markers, a dashed series, month labels and a selected point's tooltip "
                        "in a chart that is not interactive."),
        gallery.section("BarChart", [_bar_chart(gallery)],
                        "Grouped rods, the second stacked of two parts; hover for the tooltip."),
        gallery.section("PieChart", [_pie_chart(gallery)],
                        "Hover a section to pull it out."),
    ]
    threading.Thread(target=feed, args=(lambda: sections[0] in gallery.body.controls,),
                     daemon=True, name="charts-live").start()
    return sections
