"""The Cupertino page of the gallery: the iOS-style controls by their own names, in their states,
each event shown in the status line. The platform switch in the header shows every other page
through the adaptive rule: the material controls with an iOS-style twin turn into it."""

import zarn


def cupertino_page(gallery):
    buttons = [
        zarn.CupertinoButton("Plain", id="cupertino-button",
                             on_click=gallery.reporter("CupertinoButton clicked"),
                             on_long_press=gallery.reporter("CupertinoButton long-pressed")),
        zarn.CupertinoButton("Share", icon="cupertino_share",
                             on_click=gallery.reporter("Share clicked")),
        zarn.CupertinoButton("Filled", bg_color="primary",
                             on_click=gallery.reporter("Filled CupertinoButton clicked")),
        zarn.CupertinoButton("Delete", bg_color="systemRed", border_radius=22,
                             on_click=gallery.reporter("Delete clicked")),
        zarn.CupertinoButton(icon="cupertino_star", selected_icon="cupertino_star_fill",
                             selected=True, on_click=gallery.reporter("Star clicked")),
        zarn.CupertinoButton("Disabled", disabled=True),
        zarn.CupertinoButton("Disabled, filled", bg_color="primary", disabled=True),
    ]
    adaptive = [
        zarn.FilledButton("Filled", adaptive=True,
                          on_click=gallery.reporter("Adaptive FilledButton clicked")),
        zarn.TextButton("Text", adaptive=True,
                        on_click=gallery.reporter("Adaptive TextButton clicked")),
        zarn.IconButton("cupertino_heart", adaptive=True,
                        on_click=gallery.reporter("Adaptive IconButton clicked")),
    ]
    def changed(name):
        return lambda e: gallery.report("%s changed: %s" % (name, e.control.value))

    toggles = [
        zarn.CupertinoSwitch("Wi-Fi", id="cupertino-switch", on_change=changed("CupertinoSwitch")),
        zarn.CupertinoSwitch("Bluetooth", value=True, on_change=changed("CupertinoSwitch")),
        zarn.CupertinoSwitch("Disabled, on", value=True, disabled=True),
        zarn.CupertinoCheckbox("Remember me", id="cupertino-checkbox",
                               on_change=changed("CupertinoCheckbox")),
        zarn.CupertinoCheckbox("Tristate", tristate=True, on_change=changed("CupertinoCheckbox")),
        zarn.CupertinoCheckbox("Disabled, on", value=True, disabled=True),
    ]
    radios = zarn.RadioGroup(
        zarn.Row([
            zarn.CupertinoRadio("Small", value="s"),
            zarn.CupertinoRadio("Large", value="l"),
            zarn.CupertinoRadio("Check", value="c", use_checkmark_style=True),
            zarn.CupertinoRadio("Disabled", value="d", disabled=True),
        ], spacing=4),
        id="cupertino-radios", value="s",
        on_change=lambda e: gallery.report("CupertinoRadio selected: %s" % (e.data or "none")))
    sliders = [
        zarn.CupertinoSlider(0.3, id="cupertino-slider", width=260,
                             on_change=lambda e: gallery.report("CupertinoSlider: %s"
                                                                % e.control.value)),
        zarn.CupertinoSlider(40, min=0, max=100, divisions=10, width=260,
                             on_change=lambda e: gallery.report("CupertinoSlider with divisions: %s"
                                                                % e.control.value)),
        zarn.CupertinoSlider(0.6, disabled=True, width=260),
    ]
    def chosen(name):
        return lambda e: gallery.report("%s: segment %s" % (name, e.data))

    segments = [
        zarn.CupertinoSlidingSegmentedButton(
            [zarn.Text("Day"), zarn.Text("Week"), zarn.Text("Month")], id="cupertino-sliding",
            on_change=chosen("CupertinoSlidingSegmentedButton")),
        zarn.CupertinoSegmentedButton(
            [zarn.Text("Map"), zarn.Text("Transit"), zarn.Text("Satellite")], selected_index=1,
            on_change=chosen("CupertinoSegmentedButton")),
        zarn.CupertinoSlidingSegmentedButton([zarn.Text("On"), zarn.Text("Off")],
                                             disabled=True),
    ]
    tiles = zarn.Column([
        zarn.CupertinoListTile(title="Wi-Fi", subtitle="Connected", additional_info="Home",
                               leading="cupertino_wifi", trailing="cupertino_right_chevron",
                               notched=True, bgcolor="surfaceContainerHighest",
                               on_click=gallery.reporter("Wi-Fi tile clicked")),
        zarn.CupertinoListTile(title="Airplane mode", leading="cupertino_airplane",
                               trailing=zarn.CupertinoSwitch(on_change=changed("Airplane mode")),
                               toggle_inputs=True, notched=True, bgcolor="surfaceContainerHighest"),
        zarn.CupertinoListTile(title="Disabled", leading="cupertino_nosign", disabled=True,
                               notched=True, bgcolor="surfaceContainerHighest",
                               on_click=gallery.reporter("never")),
    ], spacing=2, width=380)
    actions = [
        zarn.CupertinoDialogAction("Cancel", on_click=gallery.reporter("Cancel pressed")),
        zarn.CupertinoDialogAction("Save", is_default_action=True,
                                   on_click=gallery.reporter("Save pressed")),
        zarn.CupertinoDialogAction("Delete", is_destructive_action=True,
                                   on_click=gallery.reporter("Delete pressed")),
        zarn.CupertinoDialogAction("Disabled", disabled=True),
    ]
    indicators = [
        zarn.CupertinoActivityIndicator(),
        zarn.CupertinoActivityIndicator(radius=16, color="primary"),
        zarn.CupertinoActivityIndicator(animating=False),
    ]
    adaptive += [
        zarn.Switch("Adaptive switch", adaptive=True, on_change=changed("Adaptive Switch")),
        zarn.Checkbox("Adaptive checkbox", adaptive=True, on_change=changed("Adaptive Checkbox")),
        zarn.Slider(0.5, adaptive=True, width=200, on_change=changed("Adaptive Slider")),
    ]
    return [
        gallery.section("Switches and checkboxes", toggles),
        gallery.section("Radios", [radios], "The arrow keys move within the group."),
        gallery.section("Sliders", sliders),
        gallery.section("Segmented buttons", segments),
        gallery.section("List tiles", [tiles], "A tap on the Airplane mode row flips its switch."),
        gallery.section("Dialog actions", actions),
        gallery.section("Activity indicators", indicators),
        gallery.section("Buttons", buttons, "Pressed, an iOS-style button fades."),
        gallery.section("Adaptive material controls", adaptive,
                        "Material controls with adaptive on: iOS-style on the iOS platform."),
    ]
