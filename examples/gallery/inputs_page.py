"""The gallery's page of text entry: a sign-up form that checks itself as you type, a password
with its reveal button, a multiline note, and fields in their states and looks."""

import re

import zarn

EMAIL = re.compile(r"^[^@\s]+@[^@\s]+\.[^@\s]+$")


def inputs_page(gallery):
    section = gallery.section

    def check_name(event):
        name.error_text = None if name.value.strip() else "Tell us your name"
        gallery.report("Name: " + name.value)

    def check_email(event):
        ok = EMAIL.match(email.value or "")
        email.error_text = None if ok or not email.value else "Not an e-mail address yet"
        gallery.report("E-mail: " + (email.value or ""))

    def check_password(event):
        text = password.value or ""
        password.error_text = (None if len(text) >= 8 or not text
                               else "%d more characters" % (8 - len(text)))
        gallery.report("Password: %d characters" % len(text))

    name = zarn.TextField(label="Name", id="inputs-name", capitalization="words", width=280,
                          on_change=check_name, on_submit=gallery.reporter("Name submitted"))
    email = zarn.TextField(label="E-mail", id="inputs-email", keyboard_type="email",
                           prefix_icon="mail", width=280, autofill_hints=["email"],
                           on_change=check_email)
    password = zarn.TextField(label="Password", id="inputs-password", password=True,
                              can_reveal_password=True, width=280,
                              helper_text="At least 8 characters", on_change=check_password)
    age = zarn.TextField(label="Age", id="inputs-age", width=120, keyboard_type="number",
                         input_filter={"regex_string": r"^[0-9]{0,3}$"}, suffix_text="years",
                         on_change=gallery.reporter("Age changed"))
    form = section("Sign up", [name, email, password, age],
                   "Checked as you type: errors show under the field.")

    note = zarn.TextField(label="Note", id="inputs-note", multiline=True, min_lines=3,
                          max_lines=6, max_length=500, width=420, filled=True,
                          strut_style={"height": 1.6},
                          on_change=gallery.reporter("Note edited"))
    chat = zarn.TextField(hint_text="Message (Enter sends, Shift+Enter breaks the line)",
                          id="inputs-chat", shift_enter=True, width=420,
                          on_submit=gallery.reporter("Message sent"))
    notes = section("Several lines", [note, chat],
                    "Right-click a field, or press the Menu key, for its editing menu.")

    looks = []
    for filled in (False, True):
        kind = "Filled" if filled else "Outlined"
        looks += [
            zarn.TextField(label=kind, filled=filled, width=220,
                           on_focus=gallery.reporter(kind + " field focused"),
                           on_blur=gallery.reporter(kind + " field left")),
            zarn.TextField("With text", label=kind + " with helper", filled=filled, width=220,
                           helper_text="Supporting text"),
            zarn.TextField("Wrong", label=kind + " with error", filled=filled, width=220,
                           error_text="Error text"),
            zarn.TextField("Disabled", label=kind + " disabled", filled=filled, width=220,
                           disabled=True),
            zarn.TextField("42", label=kind + " with icons", filled=filled, width=220,
                           prefix_icon="search", suffix_icon="close", prefix_text="$",
                           max_length=10),
        ]
    states = section("Looks", looks, "Enabled, with helper, with error, disabled, with icons.")

    def fruits():
        return [zarn.DropdownOption("Apple", key="apple", leading_icon="eco"),
                zarn.DropdownOption("Banana", key="banana"),
                zarn.DropdownOption(key="cherry", content=zarn.Text("Cherry (in season)", italic=True),
                                    style={"bgcolor": {"hovered": "errorContainer"}}),
                zarn.DropdownOption("Durian (out of season)", key="durian", disabled=True)]

    def chosen(event):
        gallery.report("Chose " + event.data)

    menus = section("Drop-downs", [
        zarn.Dropdown(fruits(), label="Fruit", id="inputs-fruit", width=220, value="apple",
                      on_change=chosen, on_focus=gallery.reporter("Fruit focused")),
        zarn.Dropdown(fruits(), label="Type to filter", editable=True, enable_filter=True,
                      width=220, filled=True, border="underline", on_change=chosen),
        zarn.Dropdown(fruits(), label="Disabled", width=220, value="banana", disabled=True),
        zarn.DropdownM2([zarn.Text("Small", key="s"), zarn.Text("Medium", key="m"),
                         zarn.Text("Large", key="l")], label="Classic", value="m", width=180,
                        item_height=40, select_icon_size=28, select_icon_enabled_color="primary",
                        on_change=chosen, on_click=gallery.reporter("Classic drop-down clicked")),
    ])

    def picked(event):
        gallery.report("Picked %s (%s)" % (event.data["key"], event.data["value"]))

    countries = [{"key": name, "value": code} for name, code in [
        ("Argentina", "AR"), ("Austria", "AT"), ("Brazil", "BR"), ("Canada", "CA"),
        ("Denmark", "DK"), ("Germany", "DE"), ("Japan", "JP"), ("Portugal", "PT")]]
    complete = section("Autocomplete", [
        zarn.AutofillGroup(zarn.Column([
            zarn.AutoComplete(countries, label="Country", id="inputs-country", width=280,
                              on_select=picked),
        ], tight=True)),
    ], "Type a few letters of a country; Down moves into the list.")

    fruit_names = ["Apple", "Apricot", "Banana", "Cherry", "Grape", "Mango", "Pear"]

    def searched(event):
        gallery.report("Searching for " + (event.data or ""))

    def picked_fruit(name):
        def picked(event):
            search.close_view(name)
            gallery.report("Picked " + name)
        return picked

    search = zarn.SearchBar(
        [zarn.TextButton(name, on_click=picked_fruit(name)) for name in fruit_names],
        id="inputs-search", bar_hint_text="Search fruit", width=360,
        bar_leading=zarn.Icon("search"), on_change=searched,
        bar_elevation={"focused": 1, "hovered": 3, "default": 2},
        on_submit=gallery.reporter("Search submitted"), on_tap=gallery.reporter("Search opened"))
    searching = section("Search", [search], "A tap opens the view; pick a suggestion.")
    return [form, notes, states, menus, complete, searching]
