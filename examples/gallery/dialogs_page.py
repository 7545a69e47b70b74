"""The Dialogs page of the gallery: alert dialogs (plain, modal, with an icon), a bottom sheet,
the date and time pickers, snack bars (fixed and floating, with an action) and a banner. The overlays live in
`page.overlay`; the buttons open them and their events show in the status line."""

import zarn


def dialogs_page(gallery):
    page = gallery.page
    report = gallery.report

    def closer(control, text):
        def close(event):
            control.open = False
            report(text)
        return close

    def dismissed(name, control):
        # The client has written "open" back by the time the event arrives.
        return lambda event: report("%s dismissed (open: %s)" % (name, control.open))

    plain = zarn.AlertDialog(
        title=zarn.Text("Discard draft?"),
        content=zarn.Text("The message you were writing goes for good."),
        id="dialogs-alert")
    plain.on_dismiss = dismissed("Dialog", plain)
    plain.action = [
        zarn.TextButton("Cancel", on_click=closer(plain, "Dialog: Cancel")),
        zarn.TextButton("Discard", on_click=closer(plain, "Dialog: Discard")),
    ]
    modal = zarn.AlertDialog(
        icon=zarn.Icon("delete"), title=zarn.Text("Delete the file?"),
        content=zarn.Text("A modal dialog: only its buttons close it."), modal=True,
        id="dialogs-modal")
    modal.on_dismiss = dismissed("Modal dialog", modal)
    modal.action = [
        zarn.TextButton("Keep", on_click=closer(modal, "Modal: Keep")),
        zarn.FilledButton("Delete", on_click=closer(modal, "Modal: Delete")),
    ]
    sheet = zarn.BottomSheet(
        zarn.Container(zarn.Column([
            zarn.Text("A bottom sheet", theme_style="titleLarge", color="onSurface"),
            zarn.Text("Drag it down, press outside it or press Escape to close it.",
                      color="onSurfaceVariant"),
        ], spacing=8, tight=True), padding={"l": 24, "t": 0, "r": 24, "b": 32}),
        show_drag_handle=True, enable_drag=True, id="dialogs-sheet")
    sheet.on_dismiss = dismissed("Sheet", sheet)
    snack = zarn.SnackBar(
        zarn.Text("Photo archived"), action="Undo", id="dialogs-snack",
        on_action=gallery.reporter("Snack bar: Undo"),
        on_visible=gallery.reporter("Snack bar shown"))
    floating = zarn.SnackBar(
        zarn.Text("A floating snack bar with a close button"), behavior="floating",
        show_close_icon=True, width=420, id="dialogs-floating",
        on_visible=gallery.reporter("Floating snack bar shown"))
    banner = zarn.Banner(
        zarn.Text("You are offline. Some features are not available."),
        leading=zarn.Icon("wifi_off", color="primary"), id="dialogs-banner",
        on_visible=gallery.reporter("Banner shown"))
    banner.action = [zarn.TextButton("Dismiss", on_click=closer(banner, "Banner closed"))]
    date = zarn.DatePicker(id="dialogs-date", current_date="2024-05-08", value="2024-05-17",
                           first_date="2024-01-01", last_date="2025-12-31")
    date.on_change = lambda event: report("Date chosen: " + str(date.value))
    date.on_dismiss = lambda event: report("Date picker cancelled")
    date.on_entry_mode_change = lambda event: report("Date entry: " + str(event.data))
    time = zarn.TimePicker(id="dialogs-time", value="9:30")
    time.on_change = lambda event: report("Time chosen: " + str(time.value))
    time.on_dismiss = lambda event: report("Time picker cancelled")
    for overlay in (plain, modal, sheet, snack, floating, banner, date, time):
        if overlay not in page.overlay:
            page.overlay.append(overlay)

    def opener(control, text):
        def open_it(event):
            control.open = True
            report(text)
        return open_it

    return [
        gallery.section("AlertDialog", [
            zarn.FilledTonalButton("Open dialog", id="dialogs-open-alert",
                                   on_click=opener(plain, "Dialog opened")),
            zarn.FilledTonalButton("Open modal dialog", icon="delete", id="dialogs-open-modal",
                                   on_click=opener(modal, "Modal dialog opened")),
            zarn.FilledTonalButton("Disabled", disabled=True),
        ], "A press outside the plain dialog or Escape closes it; the modal one waits for a "
           "button."),
        gallery.section("BottomSheet", [
            zarn.OutlinedButton("Open sheet", id="dialogs-open-sheet",
                                on_click=opener(sheet, "Sheet opened")),
        ]),
        gallery.section("DatePicker and TimePicker", [
            zarn.OutlinedButton("Pick a date", icon="calendar_today", id="dialogs-open-date",
                                on_click=opener(date, "Date picker opened")),
            zarn.OutlinedButton("Pick a time", icon="schedule", id="dialogs-open-time",
                                on_click=opener(time, "Time picker opened")),
        ], "Choose with the pointer, or switch to the field and type the date or time."),
        gallery.section("SnackBar and Banner", [
            zarn.OutlinedButton("Show snack bar", id="dialogs-open-snack",
                                on_click=opener(snack, "Snack bar asked for")),
            zarn.OutlinedButton("Floating snack bar", id="dialogs-open-floating",
                                on_click=opener(floating, "Floating snack bar asked for")),
            zarn.OutlinedButton("Show banner", id="dialogs-open-banner",
                                on_click=opener(banner, "Banner opened")),
        ]),
    ]
