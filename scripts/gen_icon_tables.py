#!/usr/bin/env python3
"""Builds the icon name tables and the font resources from the installed icon fonts.

Usage: gen_icon_tables.py <node_modules dir> <roboto dir> <output dir>

Writes into the output dir:
  icon_tables.cpp          the sorted name tables (decode/icon_tables.h)
  Framework7Icons-PUA.ttf  the iOS-style icon font with a code point for every icon (the
                           shipped font reaches its glyphs through ligatures only)
  zarn_fonts.qrc           the fonts to embed: Roboto, the four Material Icons styles and the
                           iOS-style font
  cupertino_missing.txt    iOS-style names the font has no glyph for

Material names come from the ligatures of each style's font (the font's own list of names,
checked against the package's name list); a name that starts with a digit has the number spelled
out ("10k" -> "ten_k", "123" -> "onetwothree") and "class" becomes "class_". Style variants get
the endings "_outlined", "_rounded" and "_sharp".
"""

import os
import re
import sys

from fontTools.ttLib import TTFont

MATERIAL_STYLES = [
    # file, family, key ending, font index
    ("material-icons.woff2", "Material Icons", "", 0),
    ("material-icons-outlined.woff2", "Material Icons Outlined", "_outlined", 1),
    ("material-icons-round.woff2", "Material Icons Round", "_rounded", 2),
    ("material-icons-sharp.woff2", "Material Icons Sharp", "_sharp", 3),
]
CUPERTINO_FONT_INDEX = 4
CUPERTINO_FIRST_CODE_POINT = 0xE000

# Roboto faces embedded as the default family: weights 100 to 900 by the nearest face.
ROBOTO_FACES = [
    "Roboto-Thin", "Roboto-ThinItalic", "Roboto-Light", "Roboto-LightItalic",
    "Roboto-Regular", "Roboto-Italic", "Roboto-Medium", "Roboto-MediumItalic",
    "Roboto-Bold", "Roboto-BoldItalic", "Roboto-Black", "Roboto-BlackItalic",
]

# Icons drawn mirrored in right-to-left text: the ones that point along the reading direction.
MIRRORED = {
    "arrow_back", "arrow_back_ios", "arrow_back_ios_new", "arrow_forward", "arrow_forward_ios",
    "arrow_left", "arrow_right", "arrow_right_alt", "chevron_left", "chevron_right",
    "first_page", "last_page", "navigate_before", "navigate_next", "keyboard_arrow_left",
    "keyboard_arrow_right", "keyboard_backspace", "keyboard_tab", "keyboard_return", "redo",
    "undo", "reply", "reply_all", "forward", "send", "open_in_new", "exit_to_app", "logout",
    "login", "input", "format_indent_decrease", "format_indent_increase", "subdirectory_arrow_left",
    "subdirectory_arrow_right", "trending_flat", "trending_up", "trending_down", "read_more",
    "list", "short_text", "notes", "subject", "wrap_text", "toc", "view_list", "queue_music",
    "label", "label_important", "label_outline", "call_made", "call_received", "call_missed",
    "call_missed_outgoing", "call_split", "call_merge", "double_arrow", "east", "west",
    "north_east", "north_west", "south_east", "south_west", "launch", "assignment_return",
    "backspace", "chrome_reader_mode", "import_contacts", "next_plan", "redo", "rotate_left",
    "rotate_right", "sort", "start", "text_rotation_none", "unarchive", "view_sidebar",
    "volume_down", "volume_mute", "volume_off", "volume_up", "wysiwyg",
}
MIRRORED_CUPERTINO = {
    "chevron_left", "chevron_right", "chevron_back", "chevron_forward", "arrow_left",
    "arrow_right", "arrow_turn_up_left", "arrow_turn_up_right", "arrowshape_turn_up_left",
    "arrowshape_turn_up_right", "arrow_uturn_left", "arrow_uturn_right", "forward", "back",
    "reply", "reply_all",
}

# Older iOS-style names and the glyph of the iOS-style font that shows the same picture. A target
# of None: the font has no such picture.
CUPERTINO_ALIASES = {
    "left_chevron": "chevron_left", "right_chevron": "chevron_right",
    "back": "chevron_left", "forward": "chevron_right",
    "share": "square_arrow_up", "share_up": "square_arrow_up", "share_solid": "square_arrow_up_fill",
    "home": "house", "add": "plus", "add_circled": "plus_circle",
    "add_circled_solid": "plus_circle_fill", "minus_circled": "minus_circle",
    "delete": "trash", "delete_solid": "trash_fill", "delete_simple": "trash",
    "pen": "pencil", "create": "square_pencil", "create_solid": "square_pencil_fill",
    "padlock": "lock", "padlock_solid": "lock_fill", "settings": "gear",
    "settings_solid": "gear_alt_fill", "gear_big": "gear_alt", "gear_solid": "gear_alt_fill",
    "person_solid": "person_fill", "person_add": "person_badge_plus",
    "person_add_solid": "person_badge_plus_fill", "group": "person_2", "group_solid": "person_2_fill",
    "mail": "envelope", "mail_solid": "envelope_fill", "phone_solid": "phone_fill",
    "time": "clock", "time_solid": "clock_fill", "heart_solid": "heart_fill",
    "star_circle": "star_circle", "star_circle_solid": "star_circle_fill",
    "shopping_cart": "cart", "folder_solid": "folder_fill", "folder_open": "folder_open",
    "tag_solid": "tag_fill", "tags": "tag", "tags_solid": "tag_fill",
    "photo_camera": "camera", "photo_camera_solid": "camera_fill",
    "video_camera": "videocam", "video_camera_solid": "videocam_fill",
    "mic_solid": "mic_fill", "play_arrow": "play", "play_arrow_solid": "play_fill",
    "pause_solid": "pause_fill", "loop": "arrow_2_circlepath", "loop_thick": "arrow_2_circlepath",
    "refresh": "arrow_clockwise", "refresh_thin": "arrow_clockwise",
    "refresh_thick": "arrow_clockwise", "refresh_bold": "arrow_clockwise",
    "refresh_circled": "arrow_clockwise_circle", "refresh_circled_solid": "arrow_clockwise_circle_fill",
    "up_arrow": "arrow_up", "down_arrow": "arrow_down",
    "battery_full": "battery_100", "battery_empty": "battery_0", "battery_charging": "bolt_fill",
    "battery_75_percent": None, "battery_25_percent": "battery_25",
    "fullscreen": "arrow_up_left_arrow_down_right",
    "fullscreen_exit": "arrow_down_right_arrow_up_left", "restart": "arrow_counterclockwise",
    "clear_thick": "xmark", "clear_thick_circled": "xmark_circle_fill",
    "clear_circled": "xmark_circle", "clear_circled_solid": "xmark_circle_fill",
    "check_mark": "checkmark", "check_mark_circled": "checkmark_circle",
    "check_mark_circled_solid": "checkmark_circle_fill", "location_solid": "location_fill",
    "collections": "rectangle_stack", "collections_solid": "rectangle_stack_fill",
    "news": "news", "news_solid": "news_solid", "lab_flask": "lab_flask",
    "lab_flask_solid": "lab_flask_solid", "eye_solid": "eye_fill", "volume_up": "speaker_3",
    "volume_down": "speaker_1", "volume_mute": "speaker", "volume_off": "speaker_slash",
    "bell_solid": "bell_fill", "conversation_bubble": "chat_bubble",
    "profile_circled": "person_crop_circle", "double_music_note": "music_note_2",
    "shuffle": "shuffle", "shuffle_thick": "shuffle", "shuffle_medium": "shuffle",
    "paw": "paw", "paw_solid": "paw", "game_controller": "gamecontroller",
    "game_controller_solid": "gamecontroller_fill", "brightness": "sun_max",
    "brightness_solid": "sun_max_fill",
    "car": "car_fill", "bus": None,
    "train_style_one": "tram_fill", "train_style_two": "tram_fill", "book_solid": "book_fill",
    "bookmark_solid": "bookmark_fill", "info": "info", "search": "search", "wifi": "wifi",
    "bluetooth": "bluetooth", "reply_thick_solid": "arrowshape_turn_up_left_fill",
    "insert_drive_file": "doc", "lightbulb": "lightbulb", "ellipsis": "ellipsis",
    "flag": "flag", "globe": "globe", "heart": "heart", "star": "star", "mic": "mic",
    "music_note": "music_note", "eye": "eye", "tag": "tag", "location": "location",
    "pause": "pause", "clear": "clear", "person": "person", "phone": "phone",
    "folder": "folder", "book": "book", "bookmark": "bookmark", "minus": "minus",
    "bell": "bell", "gear": "gear", "repeat": "repeat", "repeat_1": "repeat_1",
}

ONES = ["", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
        "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
        "eighteen", "nineteen"]
TENS = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"]
# Whole leading numbers read as their digits.
DIGIT_NAMES = {"123": "onetwothree", "360": "threesixty", "3d": "threed", "2d": "twod"}


def number_words(n):
    if n < 20:
        return ONES[n]
    tens, ones = divmod(n, 10)
    return TENS[tens] + ("_" + ONES[ones] if ones else "")


def key_for(name):
    """The table key of a font's icon name."""
    if name == "class":
        return "class_"
    m = re.match(r"(\d+[a-z]?)(?=_|$)", name)
    if m and m.group(1) in DIGIT_NAMES:
        return DIGIT_NAMES[m.group(1)] + name[m.end():]
    m = re.match(r"\d+", name)
    if not m:
        return name
    rest = name[m.end():].lstrip("_")
    words = number_words(int(m.group(0)))
    return words + ("_" + rest if rest else "")


def ligatures(font):
    """Maps each ligature text of `font` to its glyph name."""
    cmap = font.getBestCmap()
    char_of = {glyph: chr(code) for code, glyph in cmap.items() if code < 0xE000}
    out = {}
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for sub in lookup.SubTable:
            if lookup.LookupType == 7:
                sub = sub.ExtSubTable
            for first, ligs in getattr(sub, "ligatures", {}).items():
                for lig in ligs:
                    try:
                        text = char_of[first] + "".join(char_of[c] for c in lig.Component)
                    except KeyError:
                        continue
                    if re.fullmatch(r"[a-z0-9_]+", text):
                        out[text] = lig.LigGlyph
    return out


def material_entries(font_dir):
    listed = set(re.findall(r'"([^"]+)"', open(os.path.join(font_dir, "index.d.ts")).read()))
    entries = {}
    plain_keys = set()
    for file_name, _family, ending, index in MATERIAL_STYLES:
        font = TTFont(os.path.join(font_dir, file_name))
        code_of = {}
        for code, glyph in font.getBestCmap().items():
            if code >= 0xE000:
                code_of.setdefault(glyph, code)
        names = ligatures(font)
        missing = sorted(n for n in listed if n not in names)
        if missing:
            print(f"{file_name}: {len(missing)} listed names without a glyph", file=sys.stderr)
        for name, glyph in names.items():
            if glyph in code_of:
                # "class" alone is "class_"; its variants are "class_outlined" and so on.
                key = ("class" + ending if ending else "class_") if name == "class" else key_for(name) + ending
                # A plain icon whose own name ends like a style ("insert_chart_outlined",
                # "pie_chart_outlined", "wifi_tethering_error_rounded") keeps its key; the style
                # variant of the shorter name does not take it over.
                if ending and key in plain_keys:
                    continue
                if not ending:
                    plain_keys.add(key)
                entries[key] = (code_of[glyph], index, name in MIRRORED)
    return entries


def cupertino_entries(f7_dir, out_dir):
    font = TTFont(os.path.join(f7_dir, "fonts", "Framework7Icons-Regular.woff2"))
    names = ligatures(font)
    # Glyphs that are reached through ligatures of several texts get one code point.
    code_of = {}
    next_code = CUPERTINO_FIRST_CODE_POINT
    for name in sorted(names):
        glyph = names[name]
        if glyph not in code_of:
            code_of[glyph] = next_code
            next_code += 1
    for table in font["cmap"].tables:
        if table.isUnicode():
            for glyph, code in code_of.items():
                table.cmap[code] = glyph
    font.flavor = None
    font.save(os.path.join(out_dir, "Framework7Icons-PUA.ttf"))

    entries = {}
    for name, glyph in names.items():
        if re.fullmatch(r"[a-z][a-z0-9_]*", name):
            entries["cupertino_" + name] = (code_of[glyph], CUPERTINO_FONT_INDEX,
                                            name in MIRRORED_CUPERTINO)
    missing = []
    for alias, target in sorted(CUPERTINO_ALIASES.items()):
        key = "cupertino_" + alias
        if key in entries:
            continue
        if target is None or target not in names:
            missing.append(alias)
            continue
        entries[key] = (code_of[names[target]], CUPERTINO_FONT_INDEX,
                        target in MIRRORED_CUPERTINO)
    with open(os.path.join(out_dir, "cupertino_missing.txt"), "w") as f:
        f.write("\n".join(missing) + "\n")
    return entries


def write_table(out, name, entries):
    out.write(f"const IconEntry {name}[] = {{\n")
    for key in sorted(entries):
        code, font, mirror = entries[key]
        out.write(f'    {{"{key}", 0x{code:X}, {font}, {"true" if mirror else "false"}}},\n')
    out.write("};\n")
    out.write(f"const std::size_t {name}Count = {len(entries)};\n\n")


def main():
    node_modules, roboto_dir, out_dir = sys.argv[1:4]
    os.makedirs(out_dir, exist_ok=True)
    material_dir = os.path.join(node_modules, "@material-design-icons", "font")
    material = material_entries(material_dir)
    cupertino = cupertino_entries(os.path.join(node_modules, "framework7-icons"), out_dir)

    with open(os.path.join(out_dir, "icon_tables.cpp.tmp"), "w") as out:
        out.write("// Generated by scripts/gen_icon_tables.py from the icon fonts; do not edit.\n")
        out.write('#include "decode/icon_tables.h"\n\nnamespace zarn::icon_tables {\n\n')
        write_table(out, "kMaterialIcons", material)
        write_table(out, "kCupertinoIcons", cupertino)
        out.write("} // namespace zarn::icon_tables\n")
    os.replace(os.path.join(out_dir, "icon_tables.cpp.tmp"), os.path.join(out_dir, "icon_tables.cpp"))

    # The icon fonts ship as WOFF2; the client embeds them as plain TrueType, which the text
    # engine opens without decompressing them on every start.
    files = []
    for file_name, _, _, _ in MATERIAL_STYLES:
        font = TTFont(os.path.join(material_dir, file_name))
        font.flavor = None
        ttf_name = os.path.splitext(file_name)[0] + ".ttf"
        font.save(os.path.join(out_dir, ttf_name))
        files.append((f"fonts/{ttf_name}", os.path.join(out_dir, ttf_name)))
    files.append(("fonts/Framework7Icons-PUA.ttf", os.path.join(out_dir, "Framework7Icons-PUA.ttf")))
    for face in ROBOTO_FACES:
        path = os.path.join(roboto_dir, face + ".ttf")
        if os.path.exists(path):
            files.append((f"fonts/{face}.ttf", path))
        else:
            print(f"missing Roboto face {path}", file=sys.stderr)
    with open(os.path.join(out_dir, "zarn_fonts.qrc"), "w") as qrc:
        qrc.write("<RCC>\n  <qresource prefix=\"/zarn\">\n")
        for alias, path in files:
            qrc.write(f'    <file alias="{alias}">{os.path.abspath(path)}</file>\n')
        qrc.write("  </qresource>\n</RCC>\n")
    print(f"icon tables: {len(material)} material, {len(cupertino)} iOS-style names")


if __name__ == "__main__":
    main()
