"""The Toggles page of the gallery: checkboxes, switches, radios, sliders, range sliders and
segmented buttons in their states, each change shown in the status line with the new value."""

import zarn


def toggles_page(gallery):
    def changed(name):
        def report(event):
            control = event.control
            value = getattr(control, "value", None)
            gallery.report("%s changed: %s" % (name, "mixed" if value is None else value))
        return report

    checkboxes = [
        zarn.Checkbox("Off", id="toggles-checkbox", on_change=changed("Checkbox")),
        zarn.Checkbox("On", value=True, on_change=changed("Checkbox")),
        zarn.Checkbox("Tristate", tristate=True, on_change=changed("Tristate checkbox")),
        zarn.Checkbox("Error", is_error=True, on_change=changed("Checkbox")),
        zarn.Checkbox("Label on the left", label_position="left", on_change=changed("Checkbox")),
        zarn.Checkbox("Disabled", disabled=True),
        zarn.Checkbox("Disabled, on", value=True, disabled=True),
    ]
    switches = [
        zarn.Switch("Wi-Fi", id="toggles-switch", on_change=changed("Switch")),
        zarn.Switch("Bluetooth", value=True, on_change=changed("Switch")),
        zarn.Switch("With icons", value=True,
                    thumb_icon={"selected": "check", "default": "close"},
                    on_change=changed("Switch")),
        zarn.Switch("Disabled", disabled=True),
        zarn.Switch("Disabled, on", value=True, disabled=True),
    ]
    radios = zarn.RadioGroup(
        zarn.Row([
            zarn.Radio("Red", value="red"),
            zarn.Radio("Green", value="green"),
            zarn.Radio("Blue", value="blue", toggleable=True),
            zarn.Radio("Disabled", value="none", disabled=True),
        ], spacing=4),
        id="toggles-radios", value="green",
        on_change=lambda e: gallery.report("Radio selected: %s" % (e.data or "none")))

    def slid(name):
        return lambda e: gallery.report("%s: %s" % (name, e.control.value))

    sliders = [
        zarn.Slider(0.3, id="toggles-slider", width=260, on_change=slid("Slider"),
                    on_change_end=lambda e: gallery.report("Slider released at " + e.data)),
        zarn.Slider(40, min=0, max=100, divisions=10, label="{value}", width=260,
                    on_change=slid("Slider with divisions")),
        zarn.Slider(0.5, secondary_track_value=0.8, width=260, on_change=slid("Slider")),
        zarn.Slider(0.5, disabled=True, width=260),
    ]
    range_slider = zarn.RangeSlider(
        id="toggles-range", start_value=20, end_value=60, min=0, max=100, divisions=20,
        label="{value}", width=320,
        on_change=lambda e: gallery.report("Range: %s to %s" % (e.control.start_value,
                                                                e.control.end_value)))

    def segments(values, icons=()):
        out = []
        for i, value in enumerate(values):
            icon = icons[i] if i < len(icons) else None
            out.append(zarn.Segment(value, label=value.capitalize(), icon=icon))
        return out

    def selection(name):
        return lambda e: gallery.report("%s: %s" % (name, ", ".join(e.data) or "nothing"))

    single = zarn.SegmentedButton(
        segments(["day", "week", "month"], ["calendar_view_day", "calendar_view_week",
                                             "calendar_month"]),
        id="toggles-segments", selected=["week"], on_change=selection("Segment"))
    multiple = zarn.SegmentedButton(
        segments(["xs", "s", "m", "l", "xl"]), selected=["m", "l"],
        allow_multiple_selection=True, allow_empty_selection=True,
        on_change=selection("Sizes"))
    disabled = zarn.SegmentedButton(segments(["on", "off"]), selected=["on"], disabled=True)

    return [
        gallery.section("Checkboxes", checkboxes,
                        "Click the box or its label, or Space with keyboard focus."),
        gallery.section("Switches", switches),
        gallery.section("Radios", [radios], "The arrow keys move within the group."),
        gallery.section("Sliders", sliders,
                        "Drag, click the track, or use the arrows, Page Up/Down, Home and End."),
        gallery.section("Range slider", [range_slider]),
        gallery.section("Segmented buttons", [single, multiple, disabled],
                        "Single choice; multiple choice with an empty selection allowed; "
                        "disabled."),
    ]
