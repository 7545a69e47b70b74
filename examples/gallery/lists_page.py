"""The Lists family of the gallery: list tiles in their states, a list of 100,000 rows that opens
at once, a grid of cards, a reorderable list, expansion tiles, an expansion panel list and a
sortable data table with selection."""

import zarn

LONG_LIST = 100_000


def lists_page(gallery):
    report = gallery.report

    def tile_clicked(name):
        return lambda event: report(name + " clicked")

    tiles = zarn.Column([
        zarn.ListTile(title="One line", leading="inbox", on_click=tile_clicked("One line")),
        zarn.ListTile(title="Two lines", subtitle="With a supporting line", leading="person",
                      trailing="chevron_right", on_click=tile_clicked("Two lines")),
        zarn.ListTile(title="Three lines",
                      subtitle="A supporting text long enough to need the room of two lines "
                               "below the title",
                      is_three_line=True, leading="article", trailing="more_vert",
                      on_click=tile_clicked("Three lines"),
                      on_long_press=lambda e: report("Three lines held")),
        zarn.ListTile(title="Selected", subtitle="Drawn in the selected colours",
                      leading="star", selected=True, on_click=tile_clicked("Selected")),
        zarn.ListTile(title="Disabled", leading="block", disabled=True, on_click=tile_clicked("x")),
        zarn.ListTile(title="Dense", leading="density_small", dense=True,
                      on_click=tile_clicked("Dense")),
    ], spacing=0, tight=True, width=420)

    def row_clicked(event):
        report("Row " + event.control.id.split("-")[-1] + " clicked")

    long_list = zarn.ListView(
        [zarn.ListTile(title="Row " + str(i), id="lists-row-" + str(i), on_click=row_clicked)
         for i in range(LONG_LIST)],
        id="lists-long", item_extent=56, height=360, width=420, scroll="always")

    grid = zarn.GridView(
        [zarn.Card(zarn.Container(
            zarn.Column([zarn.Icon("image", color="primary"),
                         zarn.Text("Card " + str(i), theme_style="labelLarge")],
                        tight=True, horizontal_alignment="center", spacing=4),
            alignment={"x": 0, "y": 0}), variant="filled")
         for i in range(200)],
        id="lists-grid", max_extent=140, spacing=8, run_spacing=8, height=320, width=640,
        padding=8)

    expansion = zarn.Column([
        zarn.ExpansionTile(title="Details", subtitle="Opens and closes", leading="info_outline",
                           controls=[zarn.ListTile(title="First detail"),
                                     zarn.ListTile(title="Second detail")],
                           on_change=lambda e: report("Details " + ("opened" if e.data
                                                                      else "closed"))),
        zarn.ExpansionTile(title="Open at start", initially_expanded=True,
                           controls=[zarn.Text("Shown from the start", color="onSurface")]),
    ], spacing=0, tight=True, width=420)

    def panel_changed(event):
        report("Panel " + str(event.data) + " toggled")

    panels = zarn.ExpansionPanelList([
        zarn.ExpansionPanel(header=zarn.ListTile(title="Panel " + str(i)),
                            content=zarn.ListTile(title="Content of panel " + str(i),
                                                  subtitle="Shown while open"),
                            can_tap_header=True)
        for i in range(3)
    ], on_change=panel_changed, width=420)

    def reordered(event):
        old, new = event.data["old"], event.data["new"]
        chores.controls.insert(new, chores.controls.pop(old))
        report("Moved from %d to %d" % (old, new))

    chores = zarn.ReorderableListView(
        [zarn.ListTile(title=name, leading="task_alt")
         for name in ("Water the plants", "Buy bread", "Call the bank", "Fix the bike",
                      "Write to Mia", "Book the tickets")],
        header=zarn.Text("Chores", theme_style="titleSmall", color="onSurface"),
        on_reorder=reordered, height=300, width=420)

    people = [("Ann", 31, "Engineer"), ("Bob", 7, "Pupil"), ("Cleo", 54, "Pilot"),
              ("Dev", 23, "Designer"), ("Eve", 42, "Chemist")]

    values = {}

    def make_row(name, age, job):
        def selected(event):
            row.selected = bool(event.data)
            report(name + (" selected" if row.selected else " unselected"))

        row = zarn.DataRow(cells=[zarn.DataCell(name),
                                  zarn.DataCell(str(age)),
                                  zarn.DataCell(job, show_edit_icon=True,
                                                on_tap=lambda e: report("Edit " + name))],
                           on_select_changed=selected,
                           on_long_press=lambda e: report(name + " held"))
        values[row.id] = (name, age, job)
        return row

    def sort(event):
        index, ascending = event.data["i"], event.data["a"]
        table.rows.sort(key=lambda r: values[r.id][index], reverse=not ascending)
        table.sort_column_index, table.sort_ascending = index, ascending
        report("Sorted by column %d, %s" % (index, "ascending" if ascending else "descending"))

    def select_all(event):
        for row in table.rows:
            row.selected = bool(event.data)
        report("All selected" if event.data else "None selected")

    table = zarn.DataTable(
        columns=[zarn.DataColumn("Name", on_sort=sort),
                 zarn.DataColumn("Age", numeric=True, on_sort=sort, tooltip="Age in years"),
                 zarn.DataColumn("Job", on_sort=sort)],
        rows=[make_row(*person) for person in people],
        show_checkbox_column=True, on_select_all=select_all, sort_column_index=0,
        sort_ascending=True)

    return [
        gallery.section("ListTile", [tiles],
                        "One, two and three lines with leading and trailing icons; selected, "
                        "disabled and dense tiles. Hover and click them."),
        gallery.section("ListView of 100,000 rows", [long_list],
                        "Only the rows in view are built: it opens at once and scrolls at "
                        "frame rate. Drag the scroll bar to the end."),
        gallery.section("GridView", [grid], "Tiles at most 140 wide, as many as fit."),
        gallery.section("ExpansionTile and ExpansionPanelList", [expansion, panels],
                        "Tiles that open their controls; panels that open their content."),
        gallery.section("ReorderableListView", [chores],
                        "Drag an item by its handle, or anywhere after a long press; Ctrl+Up "
                        "and Ctrl+Down move the item whose handle has the focus."),
        gallery.section("DataTable", [table],
                        "Tap a heading to sort, a row or its box to select it, the heading's "
                        "box to select all; tap a job to edit it."),
    ]
