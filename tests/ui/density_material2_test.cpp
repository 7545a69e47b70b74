// Visual density and Material 2: the theme's density, a component theme's and a control's own
// change button and chip heights by 4 pixels a step; a theme with "use_material3" false gives the
// buttons, cards and dividers their Material 2 shapes, sizes and colours; a sheet of them in light
// and dark.
#include <gtest/gtest.h>

#include "button_fixture.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/floating_action_button_control.h"
#include "ui/controls/buttons/icon_button_control.h"
#include "ui/controls/buttons/labelled_button.h"
#include "ui/controls/layout/card_control.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/layout/divider_control.h"
#include "theme/theme_decoder.h"
#include "ui/look/look.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::buttonOf;
using testing::control;
using testing::UiFixture;

// The page takes its theme as a JSON string, hence the dump. The mode is sent along in each call,
// so the colours a test expects do not hang on a default.
ordered_json themeAttrs(ordered_json theme, const char* mode = "light")
{
    return {{"theme", theme.dump()}, {"thememode", mode}};
}

TEST(VisualDensity, ButtonAndChipHeightsFollowTheDensityInEffect)
{
    struct Case {
        const char* what;
        ordered_json theme;
        ordered_json control;
        QSizeF size; // empty width: only the height is checked
    };
    // The templates share the id "c", so the loop can measure whichever control a case holds.
    const ordered_json elevated = control("c", "elevatedbutton", "v", {{"text", "OK"}});
    const ordered_json icon = control("c", "iconbutton", "v", {{"icon", "home"}});
    const ordered_json chip = control("c", "chip", "v", {}, {"c.l"});
    // Takes the record by value and returns the changed copy, so the templates stay as they are
    // for the cases after it. An attribute already present is overwritten.
    const auto with = [](ordered_json record, ordered_json attrs) {
        record.update(attrs);
        return record;
    };
    // A step takes off 4 pixels: comfortable is one step, 40 to 36, and compact is two, 40 to 32;
    // a chip starts lower and goes from 32 to 24. The nearest setting wins and the steps do not
    // add up: a comfortable component theme under a compact page theme gives 36, and a control's
    // own standard restores 40.
    const std::vector<Case> cases = {
        {"standard theme", ordered_json::object(), elevated, {0, 40}},
        {"comfortable theme", {{"visual_density", "comfortable"}}, elevated, {0, 36}},
        {"compact theme", {{"visual_density", "compact"}}, elevated, {0, 32}},
        {"the desktop's density", {{"visual_density", "adaptivePlatformDensity"}}, elevated, {0, 32}},
        {"unknown name keeps the base", {{"visual_density", "roomy"}}, elevated, {0, 40}},
        {"style over theme", {{"visual_density", "compact"}},
         with(elevated, {{"style", R"({"visual_density": "standard"})"}}), {0, 40}},
        {"component theme over theme",
         {{"visual_density", "compact"},
          {"elevated_button_theme", {{"visual_density", "comfortable"}}}},
         elevated, {0, 36}},
        {"outlined, compact", {{"visual_density", "compact"}},
         control("c", "outlinedbutton", "v", {{"text", "OK"}}), {0, 32}},
        {"icon button, standard", ordered_json::object(), icon, {40, 40}},
        // Only the height gives way: the width keeps the icon and its side padding.
        {"icon button, own compact", ordered_json::object(),
         with(icon, {{"visualdensity", "compact"}}), {40, 32}},
        {"icon button, theme comfortable", {{"visual_density", "comfortable"}}, icon, {40, 36}},
        {"icon button, own over theme", {{"visual_density", "compact"}},
         with(icon, {{"visualdensity", "standard"}}), {40, 40}},
        {"chip, standard", ordered_json::object(), chip, {0, 32}},
        {"chip, compact theme", {{"visual_density", "compact"}}, chip, {0, 24}},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ordered_json row = control("row", "row", "v", {}, {"c"});
        ordered_json record = c.control;
        // The templates name the view as their parent; the copy is moved into the row, whose child
        // list already holds "c".
        record["p"] = "row";
        ordered_json label = control("c.l", "text", "c", {{"value", "Chip"}});
        // The text fills the chip's "label" slot; the chip template lists "c.l" as its child.
        label["n"] = "label";
        std::vector<ordered_json> records = {row, record};
        // The other controls list no such child, so the label's record is added for chips alone.
        if (record["t"] == "chip")
            records.push_back(label);
        ui.loadView(records, themeAttrs(c.theme));
        const QSizeF size = ui.rectOf("c").size();
        EXPECT_EQ(size.height(), c.size.height()) << c.what;
        // A width of 0 marks cases whose width depends on the text, and thus on the font. The icon
        // buttons have a fixed width and are checked in both directions.
        if (c.size.width() > 0)
            EXPECT_EQ(size.width(), c.size.width()) << c.what;
    }
}

// A Material 2 page: a swatch without "use_material3", or a seed with it false.
TEST(Material2, ButtonsCardsAndDividersTakeTheirMaterial2Looks)
{
    // Two ways into Material 2. The first theme does not mention "use_material3" at all, the
    // second switches it off explicitly; the same looks are expected from both.
    for (const ordered_json& theme :
         {ordered_json{{"primary_swatch", "indigo"}},
          ordered_json{{"color_scheme_seed", "green"}, {"use_material3", false}}}) {
        UiFixture ui({500, 400});
        ui.loadView({control("col", "column", "v", {{"width", "300"}},
                             {"e", "t", "o", "f", "i", "fab", "card", "d"}),
                     control("e", "elevatedbutton", "col", {{"text", "Elevated"}}),
                     control("t", "textbutton", "col", {{"text", "Text"}}),
                     control("o", "outlinedbutton", "col", {{"text", "Outlined"}}),
                     control("f", "filledbutton", "col", {{"text", "Filled"}}),
                     control("i", "iconbutton", "col", {{"icon", "home"}}),
                     control("fab", "floatingactionbutton", "col", {{"icon", "add"}}),
                     control("card", "card", "col", {{"height", "40"}}),
                     control("d", "divider", "col")},
                    themeAttrs(theme));
        // The expected colours come from the same decoder the page uses, with the light brightness
        // that themeAttrs sends by default. The test therefore checks which colour role a control
        // picks, not how the roles are computed.
        const Theme expected = themeFromJson(theme, Brightness::light, nullptr);
        // If either theme decoded as Material 3, the numbers below would make no sense, so the
        // test stops here.
        ASSERT_FALSE(expected.useMaterial3) << theme.dump();
        const ColorScheme& scheme = expected.colorScheme;

        ButtonBox* e = buttonOf<LabelledButton>(ui, "e");
        ButtonBox* t = buttonOf<LabelledButton>(ui, "t");
        ButtonBox* o = buttonOf<LabelledButton>(ui, "o");
        ButtonBox* f = buttonOf<LabelledButton>(ui, "f");
        ButtonBox* i = buttonOf<IconButtonControl>(ui, "i");
        ButtonBox* fab = buttonOf<FloatingActionButtonControl>(ui, "fab");
        // The looks are read through these pointers from here on, so a button of an unexpected
        // type has to end the test first.
        ASSERT_TRUE(e && t && o && f && i && fab) << theme.dump();
        for (const char* id : {"e", "t", "o"})
            EXPECT_EQ(ui.rectOf(id).height(), 36) << id << theme.dump();
        // The floating action button is left out because its radius follows its height and is
        // checked further down.
        for (ButtonBox* b : {e, t, o, f, i})
            EXPECT_EQ(b->look().radius, 4) << theme.dump();
        EXPECT_EQ(e->look().container, scheme.primary) << theme.dump();
        EXPECT_EQ(e->look().content, scheme.onPrimary) << theme.dump();
        // A raised button rests at elevation 2, and its shadow is compared as the complete list
        // for that elevation in the scheme's shadow colour.
        EXPECT_EQ(e->look().shadows, look::elevationShadows(2, *scheme.shadow)) << theme.dump();
        // A text button has no fill at all, which is different from a transparent or surface
        // coloured one.
        EXPECT_FALSE(t->look().container) << theme.dump();
        EXPECT_EQ(t->look().content, scheme.primary) << theme.dump();
        EXPECT_EQ(t->look().leading, 8) << theme.dump();
        ASSERT_TRUE(o->look().outline) << theme.dump();
        // The outline is the content colour of the surface at 12 percent opacity, not the scheme's
        // outline role.
        EXPECT_EQ(o->look().outline->color, look::withOpacity(*scheme.onSurface, 0.12));
        // The filled button exists only in Material 3: its height stays.
        EXPECT_EQ(ui.rectOf("f").height(), 40) << theme.dump();
        // Larger than the 40 by 40 of the standard icon button in the density cases above.
        EXPECT_EQ(ui.rectOf("i").size(), QSizeF(48, 48)) << theme.dump();
        // Half the height as radius makes the button a circle, whatever its size is.
        EXPECT_EQ(fab->look().radius, ui.rectOf("fab").height() / 2) << theme.dump();
        EXPECT_EQ(fab->look().container, scheme.secondary) << theme.dump();
        EXPECT_EQ(fab->look().content, scheme.onSecondary) << theme.dump();
        EXPECT_EQ(i->look().splashRadius, 35) << theme.dump();

        const ContainerLook card =
            dynamic_cast<CardControl*>(ui.host("card")->element())->containerBox()->look();
        // The card's fill comes from the theme's own card colour, not from a role of the colour
        // scheme.
        EXPECT_EQ(card.decoration->color, expected.colors.card) << theme.dump();
        EXPECT_EQ(card.decoration->borderRadius, BorderRadius::circular(4)) << theme.dump();
        auto* divider = dynamic_cast<DividerControl*>(ui.host("d")->element());
        // The value is in ARGB order: black with an alpha of 0x1F, 31 of 255, which is about 12
        // percent.
        EXPECT_EQ(divider->dividerBox()->look().color.rgba(), 0x1F000000u) << theme.dump();
    }
}

// Both modes share one page, so the two pictures differ in the theme mode alone. The sheet also
// holds a disabled button, an icon button with its own background and a button whose style asks
// for compact density.
void material2Sheet(const char* mode)
{
    UiFixture ui({460, 420});
    ui.loadView(
        {control("col", "column", "v", {{"spacing", "12"}}, {"r1", "r2", "card", "d", "r3"}),
         control("r1", "row", "col", {}, {"e", "t", "o", "f"}),
         control("e", "elevatedbutton", "r1", {{"text", "Elevated"}}),
         control("t", "textbutton", "r1", {{"text", "Text"}}),
         control("o", "outlinedbutton", "r1", {{"text", "Outlined"}}),
         control("f", "filledbutton", "r1", {{"text", "Filled"}}),
         control("r2", "row", "col", {}, {"ed", "i", "fab", "chip"}),
         control("ed", "elevatedbutton", "r2", {{"text", "Disabled"}, {"disabled", "true"}}),
         control("i", "iconbutton", "r2", {{"icon", "favorite"}, {"bgcolor", "primaryContainer"}}),
         control("fab", "floatingactionbutton", "r2", {{"icon", "add"}}),
         control("chip", "chip", "r2", {}, {"chip.l"}),
         [] {
             // The slot name is set on the finished record, and the lambda is called on the spot
             // so that the record can stand inside the initializer list next to its parent.
             ordered_json label = control("chip.l", "text", "chip", {{"value", "Chip"}});
             label["n"] = "label";
             return label;
         }(),
         control("card", "card", "col", {}, {"pad"}),
         [] {
             // The card takes the padded container as its "content", and the container takes the
             // text below under the same slot name.
             ordered_json pad = control("pad", "container", "card", {{"padding", "16"}}, {"pt"});
             pad["n"] = "content";
             return pad;
         }(),
         [] {
             ordered_json text = control("pt", "text", "pad", {{"value", "A Material 2 card"}});
             text["n"] = "content";
             return text;
         }(),
         control("d", "divider", "col"),
         control("r3", "row", "col", {}, {"cc"}),
         control("cc", "elevatedbutton", "r3",
                 {{"text", "Compact"}, {"style", R"({"visual_density": "compact"})"}})},
        themeAttrs({{"primary_swatch", "indigo"}}, mode));
    // The mode is part of the picture's name, so the light and dark sheets do not overwrite each
    // other.
    ui.screenshot(QString("material2_sheet_") + mode);
}

TEST(Material2, ScreenshotLight)
{
    material2Sheet("light");
}

TEST(Material2, ScreenshotDark)
{
    material2Sheet("dark");
}

} // namespace
} // namespace zarn
