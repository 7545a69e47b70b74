"""The gallery's page of navigation controls: app bars, a navigation bar with badges, rails
collapsed and extended, tabs of both styles with pages, a bottom app bar, and the view's drawer."""

import zarn

DESTINATIONS = [("explore", "Explore"), ("commute", "Commute"), ("bookmark", "Saved")]


def navigation_page(gallery):
    section = gallery.section

    def chose(kind):
        return lambda event: gallery.report("%s: destination %s" % (kind, event.data))

    def bar_destinations(badges=True):
        return [zarn.NavigationBarDestination(label, icon=icon + "_outlined", selected_icon=icon,
                                              badge=("3" if badges and i == 0 else None))
                for i, (icon, label) in enumerate(DESTINATIONS)]

    app_bars = [
        zarn.AppBar(zarn.Text("Inbox"), id="navigation-appbar", width=420,
                    leading=zarn.IconButton("menu", tooltip="Menu",
                                            on_click=gallery.reporter("App bar menu")),
                    actions=[zarn.IconButton("search", tooltip="Search",
                                             on_click=gallery.reporter("App bar search")),
                             zarn.IconButton("more_vert", tooltip="More",
                                             on_click=gallery.reporter("App bar more"))]),
        zarn.AppBar(zarn.Text("Centred title"), center_title=True, width=420,
                    bgcolor="surfaceContainer",
                    actions=[zarn.IconButton("account_circle", tooltip="Account")]),
        zarn.AppBar(zarn.Text("Disabled"), width=420, disabled=True,
                    leading=zarn.IconButton("arrow_back", tooltip="Back")),
    ]
    bars = [
        zarn.Container(zarn.NavigationBar(bar_destinations(), id="navigation-bar",
                                          on_change=chose("Navigation bar")), width=420),
        zarn.Container(zarn.NavigationBar(bar_destinations(False), selected_index=1,
                                          label_behavior="onlyShowSelected",
                                          on_change=chose("Navigation bar")), width=420),
        zarn.Container(zarn.NavigationBar(bar_destinations(False), disabled=True), width=420),
    ]

    def rail(extended):
        return zarn.NavigationRail(
            [zarn.NavigationRailDestination(label, icon=icon + "_outlined", selected_icon=icon)
             for icon, label in DESTINATIONS]
            + [zarn.NavigationRailDestination("Off", icon="block", disabled=True)],
            selected_index=0, extended=extended, height=320,
            leading=zarn.FloatingActionButton(icon="create", tooltip="Compose",
                                              on_click=gallery.reporter("Rail compose")),
            on_change=chose("Extended rail" if extended else "Rail"))

    rails = [rail(False), zarn.VerticalDivider(width=1, height=320), rail(True)]

    def tab_page(text):
        return zarn.Container(zarn.Text(text, color="onSurface"), padding=16)

    tabs = [
        zarn.Container(zarn.Tabs([
            zarn.Tab("Flights", icon="flight", content=tab_page("Flights: swipe or click")),
            zarn.Tab("Trips", icon="luggage", content=tab_page("Trips")),
            zarn.Tab("Explore", icon="explore", content=tab_page("Explore")),
        ], id="navigation-tabs", scrollable=False, on_change=chose("Tabs"),
            on_click=chose("Tab clicked")), width=420, height=220),
        zarn.Container(zarn.Tabs([
            zarn.Tab("Overview", content=tab_page("Overview")),
            zarn.Tab("Specifications", content=tab_page("Specifications")),
        ], is_secondary=True, scrollable=False, on_change=chose("Secondary tabs")),
            width=420, height=180),
        zarn.Container(zarn.Tabs([zarn.Tab("Scrollable %d" % i) for i in range(8)],
                                 on_change=chose("Scrollable tabs")), width=420),
    ]
    bottom = zarn.Container(zarn.BottomAppBar(zarn.Row([
        zarn.IconButton("menu", tooltip="Menu", on_click=gallery.reporter("Bottom bar menu")),
        zarn.IconButton("search", tooltip="Search", on_click=gallery.reporter("Bottom bar search")),
        zarn.IconButton("share", tooltip="Share", disabled=True),
    ])), width=420)

    view = gallery.page.views[-1]
    if view.drawer is None:
        view.drawer = zarn.NavigationDrawer([
            zarn.Container(zarn.Text("Mail", theme_style="titleSmall", color="onSurfaceVariant"),
                           padding={"l": 28, "t": 16, "r": 16, "b": 10}),
            zarn.NavigationDrawerDestination("Inbox", icon="inbox", badge="24"),
            zarn.NavigationDrawerDestination("Outbox", icon="send"),
            zarn.Divider(),
            zarn.NavigationDrawerDestination("Trash", icon="delete", disabled=True),
        ], id="navigation-drawer", on_change=chose("Drawer"),
            on_dismiss=gallery.reporter("Drawer dismissed"))

    def open_drawer(event):
        view.drawer.open = True
        gallery.report("Drawer opened")

    return [
        section("AppBar", app_bars, "Leading control, title and actions; the view's own app bar "
                "adds a back button when it can go back and goes tinted while content scrolls "
                "under it."),
        section("NavigationBar", bars, "Badges, selected icons, labels only on the selected "
                "destination, and a disabled bar. Arrows move along a bar; Enter or Space "
                "chooses."),
        section("NavigationRail", rails, "Collapsed and extended, with a leading button."),
        section("Tabs", tabs, "Primary tabs with icons and pages that swipe, secondary tabs, "
                "and scrollable tabs."),
        section("BottomAppBar", [bottom]),
        section("NavigationDrawer", [zarn.FilledButton("Open the drawer", icon="menu_open",
                                                       id="navigation-open-drawer",
                                                       on_click=open_drawer)],
                "The view's start drawer: destinations among a heading and a divider."),
    ]
