// The bottom app bar: its content padded on the surface at the bottom of the view, and the notch
// cut around a floating action button docked on it, with screenshots in light and dark.
#include <gtest/gtest.h>

#include <QtGui/QPainterPath>

#include "ui/controls/navigation/bottom_app_bar_control.h"
#include "ui/look/material_tokens.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;
using testing::control;
using testing::slotted;

BottomAppBarControl* barOf(UiFixture& ui)
{
    ControlHost* h = ui.host("bab");
    return h ? dynamic_cast<BottomAppBarControl*>(h->element()) : nullptr;
}

std::vector<ordered_json> barView(ordered_json attrs, const char* location = "endDocked")
{
    return {control("bab", "bottomappbar", "v", attrs, {"row"}),
            slotted(control("row", "row", "bab", {}, {"b1", "b2"}), "content"),
            control("b1", "iconbutton", "row", {{"icon", "menu"}}),
            control("b2", "iconbutton", "row", {{"icon", "search"}}),
            slotted(control("f", "floatingactionbutton", "v", {{"icon", "add"}}), "fab")};
}

TEST(BottomAppBar, ContentSitsPaddedAtTheBottom)
{
    UiFixture ui({400, 300});
    std::vector<ordered_json> records = barView({{"padding", "8"}});
    ui.loadView(records);
    const QRectF bar = ui.rectOf("bab");
    EXPECT_EQ(bar.height(), look::tokenNumber("bottom-app-bar", "container-height", 0));
    EXPECT_EQ(bar.bottom(), 300);
    EXPECT_EQ(ui.rectOf("b1").left(), 8);
    EXPECT_NEAR(ui.rectOf("b1").center().y(), bar.center().y(), 0.5);
    // Without a shape there is no notch.
    EXPECT_TRUE(barOf(ui)->barBox()->surface()->notch().isEmpty());
}

TEST(BottomAppBar, NotchAroundTheDockedButton)
{
    struct Case {
        const char* shape;
        bool notch;
    };
    const Case cases[] = {{"circular", true}, {"auto", true}, {"bogus", false}};
    for (const Case& c : cases) {
        UiFixture ui({400, 300});
        std::vector<ordered_json> records = barView({{"shape", c.shape}, {"notchmargin", "8"}});
        ui.loadView(records);
        ui.updateProps(ordered_json::array({{{"i", "v"}, {"floatingactionbuttonlocation", "endDocked"}}}));
        const QPainterPath notch = barOf(ui)->barBox()->surface()->notch();
        EXPECT_EQ(!notch.isEmpty(), c.notch) << c.shape;
        if (notch.isEmpty())
            continue;
        // The notch holds the button with the margin around it.
        const QRectF button = ui.rectOf("f").translated(-ui.rectOf("bab").topLeft());
        const QRectF cut = notch.boundingRect();
        EXPECT_NEAR(cut.center().x(), button.center().x(), 0.5) << c.shape;
        EXPECT_GE(cut.width(), button.width() + 16 - 0.5) << c.shape;
        // A floating (not docked) button leaves the bar whole.
        ui.updateProps(ordered_json::array({{{"i", "v"}, {"floatingactionbuttonlocation", "endFloat"}}}));
        EXPECT_TRUE(barOf(ui)->barBox()->surface()->notch().isEmpty()) << c.shape;
    }
}

TEST(BottomAppBar, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({400, 300});
        ui.loadView(barView({{"shape", "circular"}}), {{"thememode", mode}});
        ui.updateProps(ordered_json::array({{{"i", "v"}, {"floatingactionbuttonlocation", "centerDocked"}}}));
        ui.waitForPageTheme();
        ui.screenshot(QString("bottomappbar-%1").arg(mode));
    }
}

} // namespace
} // namespace zarn
