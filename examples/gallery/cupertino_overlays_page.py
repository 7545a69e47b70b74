"""The iOS-style overlays, wheels and bars of the gallery: an alert, an action sheet in a modal
popup, a context menu, the picker, the date and timer pickers (inline and in a popup), and the
tab and navigation bars. The overlays live in `page.overlay`; what they report shows in the
status line."""

import zarn


def cupertino_overlays_page(gallery):
    page = gallery.page
    report = gallery.report

    def opener(control, text):
        def open_it(event):
            control.open = True
            report(text)
        return open_it

    def closer(control, text):
        def close(event):
            control.open = False
            report(text)
        return close

    alert = zarn.CupertinoAlertDialog(
        title=zarn.Text("Allow “Gallery” to use your location?"),
        content=zarn.Text("Your location shows where you are on the map."),
        id="ios-alert", on_dismiss=lambda e: report("iOS alert dismissed"))
    alert.action = [
        zarn.TextButton("Don’t Allow", on_click=closer(alert, "iOS alert: Don’t Allow")),
        zarn.TextButton("Allow", on_click=closer(alert, "iOS alert: Allow")),
    ]
    sheet = zarn.CupertinoBottomSheet(id="ios-sheet",
                                      on_dismiss=lambda e: report("Action sheet dismissed"))
    sheet.content = zarn.CupertinoActionSheet(
        title=zarn.Text("Share the photo"), message=zarn.Text("Choose where it goes"),
        cancel=zarn.CupertinoActionSheetAction("Cancel", is_default_action=True,
                                               on_click=closer(sheet, "Action sheet: Cancel")),
        action=[
            zarn.CupertinoActionSheetAction("Messages", on_click=closer(sheet, "Shared: Messages")),
            zarn.CupertinoActionSheetAction("Mail", on_click=closer(sheet, "Shared: Mail")),
            zarn.CupertinoActionSheetAction("Delete", is_destructive_action=True,
                                            on_click=closer(sheet, "Photo deleted")),
            zarn.CupertinoActionSheetAction("Print (disabled)", disabled=True),
        ])
    date_sheet = zarn.CupertinoBottomSheet(id="ios-date-sheet",
                                           on_dismiss=lambda e: report("Date popup closed"))
    popup_date = zarn.CupertinoDatePicker(value="2024-05-01T09:41:00", id="ios-popup-date")
    popup_date.on_change = lambda e: report("Popup date: " + str(popup_date.value))
    date_sheet.content = popup_date
    for overlay in (alert, sheet, date_sheet):
        if overlay not in page.overlay:
            page.overlay.append(overlay)

    fruits = ["Apple", "Mango", "Banana", "Orange", "Pineapple", "Strawberry", "Cherry"]
    picker = zarn.CupertinoPicker([zarn.Text(name) for name in fruits], selected_index=2,
                                  looping=True, height=180, width=220, id="ios-picker")
    picker.on_change = lambda e: report("Picker: " + fruits[int(e.data)])
    timer = zarn.CupertinoTimerPicker(value=90, height=180, width=320, id="ios-timer")
    timer.on_change = lambda e: report("Timer: %s seconds" % timer.value)
    date = zarn.CupertinoDatePicker(value="2024-05-01", date_picker_mode="date",
                                    first_date="2024-01-01", last_date="2025-12-31",
                                    height=180, width=320, id="ios-date")
    date.on_change = lambda e: report("Date: " + str(date.value))
    time = zarn.CupertinoDatePicker(value="2024-05-01T13:30:00", date_picker_mode="time",
                                    minute_interval=5, use24h_format=True, height=180,
                                    width=200, id="ios-time")
    time.on_change = lambda e: report("Time: " + str(time.value))

    menu = zarn.CupertinoContextMenu(
        content=zarn.Container(zarn.Text("Press and hold me", color="onPrimaryContainer"),
                               bgcolor="primaryContainer", padding=24, border_radius=12),
        action=[
            zarn.CupertinoContextMenuAction("Copy", trailing_icon="cupertino_doc_on_clipboard",
                                            on_click=gallery.reporter("Menu: Copy")),
            zarn.CupertinoContextMenuAction("Share", trailing_icon="cupertino_share",
                                            on_click=gallery.reporter("Menu: Share")),
            zarn.CupertinoContextMenuAction("Delete", trailing_icon="cupertino_delete",
                                            is_destructive_action=True,
                                            on_click=gallery.reporter("Menu: Delete")),
        ], id="ios-menu")

    tabs = zarn.CupertinoNavigationBar(
        [zarn.NavigationBarDestination(label="Home", icon="cupertino_home"),
         zarn.NavigationBarDestination(label="Search", icon="cupertino_search"),
         zarn.NavigationBarDestination(label="Settings", icon="cupertino_settings"),
         zarn.NavigationBarDestination(label="Locked", icon="cupertino_lock", disabled=True)],
        selected_index=0, width=420, id="ios-tabs")
    tabs.on_change = lambda e: report("Tab: %s" % e.data)

    return [
        gallery.section("CupertinoAlertDialog", [
            zarn.FilledTonalButton("Open iOS alert", id="ios-open-alert",
                                   on_click=opener(alert, "iOS alert opened")),
        ], "A press outside it or Escape closes it."),
        gallery.section("CupertinoActionSheet in a CupertinoBottomSheet", [
            zarn.OutlinedButton("Share…", id="ios-open-sheet",
                                on_click=opener(sheet, "Action sheet opened")),
            zarn.OutlinedButton("Pick a date in a popup", id="ios-open-date-sheet",
                                on_click=opener(date_sheet, "Date popup opened")),
        ]),
        gallery.section("CupertinoPicker, CupertinoTimerPicker, CupertinoDatePicker",
                        [picker, timer, date, time],
                        "Drag, turn the mouse wheel, press a row, or use the arrow keys."),
        gallery.section("CupertinoContextMenu", [menu],
                        "Press and hold, or press the Menu key while it has the focus."),
        gallery.section("CupertinoNavigationBar", [tabs]),
    ]
