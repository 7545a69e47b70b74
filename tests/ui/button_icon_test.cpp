// The standard icon button: its 40-pixel round target around a 24-pixel icon, token colours in
// the selected and unselected states, the state layer per interaction, the selected icon, clicks
// and keyboard activation, the missing-face error, and a screenshot sheet.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "decode/icons.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/icon_button_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

ordered_json control(const std::string& id, const std::string& type, const std::string& parent,
                     ordered_json attrs = ordered_json::object(),
                     std::vector<std::string> children = {})
{
    ordered_json out = {{"i", id}, {"t", type}, {"p", parent}, {"c", children}};
    for (auto it = attrs.begin(); it != attrs.end(); ++it)
        out[it.key()] = it.value();
    return out;
}

ButtonBox* iconButtonOf(UiFixture& ui, const std::string& id)
{
    auto* element = dynamic_cast<IconButtonControl*>(ui.host(id)->element());
    return element ? element->buttonBox() : nullptr;
}

TEST(ButtonIcon, SizesColoursAndStatesFollowTheTokens)
{
    const ColorScheme& s = defaultTheme(Brightness::light)->colorScheme;
    UiFixture ui({400, 200});
    ui.loadView({control("r", "row", "v", {}, {"plain", "sel", "off"}),
                 control("plain", "iconbutton", "r", {{"icon", "favorite_border"}}),
                 control("sel", "iconbutton", "r",
                         {{"icon", "favorite_border"}, {"selectedicon", "favorite"},
                          {"selected", "true"}}),
                 control("off", "iconbutton", "r", {{"icon", "add"}, {"disabled", "true"}})});
    ButtonBox* plain = iconButtonOf(ui, "plain");
    ButtonBox* sel = iconButtonOf(ui, "sel");
    ButtonBox* off = iconButtonOf(ui, "off");
    ASSERT_TRUE(plain && sel && off);
    EXPECT_EQ(ui.rectOf("plain").size(), QSizeF(40, 40));
    EXPECT_EQ(plain->iconBox()->iconSize(), 24);
    EXPECT_EQ(plain->look().content, *s.onSurfaceVariant);
    EXPECT_EQ(sel->look().content, *s.primary);
    EXPECT_EQ(sel->iconBox()->icon(), parseIcon("favorite"));
    EXPECT_EQ(off->look().content, look::withOpacity(*s.onSurface, 0.38));

    QTest::mouseMove(ui.window.get(), QPoint(390, 190));
    QTest::mouseMove(ui.window.get(), ui.centerOf("plain"));
    ui.settle();
    EXPECT_EQ(plain->look().stateLayer, look::withOpacity(*s.onSurfaceVariant, 0.08));
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("plain"));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("plain", "click", std::nullopt));
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("off"));
    ui.settle();
    EXPECT_FALSE(ui.hasEvent("off", "click", std::nullopt));

    // Keyboard: focus with a token, activate with Space.
    ui.updateProps(ordered_json::array({{{"i", "sel"}, {"focus", "x"}}}));
    EXPECT_TRUE(sel->hasActiveFocus());
    EXPECT_TRUE(sel->look().focusRing.has_value());
    QTest::keyClick(ui.window.get(), Qt::Key_Space);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("sel", "click", std::nullopt));

    // Unselecting brings back the plain icon and colour.
    ui.updateProps(ordered_json::array({{{"i", "sel"}, {"selected", "false"}}}));
    EXPECT_EQ(sel->iconBox()->icon(), parseIcon("favorite_border"));
    EXPECT_EQ(sel->look().content, *s.onSurfaceVariant);
}

TEST(ButtonIcon, WithoutIconOrContentShowsTheError)
{
    UiFixture ui({200, 100});
    ui.loadView({control("x", "iconbutton", "v")});
    EXPECT_EQ(ui.shownError("x").first,
              "IconButton must have either icon or a visible content specified.");
}

TEST(ButtonIcon, ScreenshotSheet)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({260, 60});
        ui.loadView({control("r", "row", "v", {}, {"a", "b", "c", "d", "e"}),
                     control("a", "iconbutton", "r", {{"icon", "favorite_border"}}),
                     control("b", "iconbutton", "r", {{"icon", "favorite_border"}}),
                     control("c", "iconbutton", "r",
                             {{"icon", "favorite_border"}, {"selectedicon", "favorite"},
                              {"selected", "true"}}),
                     control("d", "iconbutton", "r", {{"icon", "settings"}, {"autofocus", "true"}}),
                     control("e", "iconbutton", "r", {{"icon", "delete"}, {"disabled", "true"}})});
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", mode}}}));
        ui.updateProps(ordered_json::array({{{"i", "d"}, {"focus", "1"}}}));
        QTest::mouseMove(ui.window.get(), QPoint(250, 55));
        QTest::mouseMove(ui.window.get(), ui.centerOf("b"));
        EXPECT_FALSE(ui.screenshot(QString("buttons_icon_") + mode).isNull());
    }
}

} // namespace
} // namespace zarn
