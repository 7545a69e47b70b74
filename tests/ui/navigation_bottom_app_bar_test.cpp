// The bottom app bar: its content padded on the surface at the bottom of the view, and the notch
// cut around a floating action button docked on it, with screenshots in light and dark.
#include <gtest/gtest.h>

#include <QtGui/QPainterPath>

#include "ui/controls/layout/card_control.h"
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

// Raised, the bar takes the tint over its colour and, in a shadow colour, casts a shadow above
// it that leaves the notch cut around the docked button.
TEST(BottomAppBar, ElevationTintsAndCastsAShadow)
{
    const ColorScheme& scheme = defaultTheme(Brightness::light)->colorScheme;
    const Color container = *look::tokenColor(scheme, "bottom-app-bar", "container-color");
    struct Case {
        ordered_json attrs;
        Color color;
        bool shadow;
    };
    const Case cases[] = {
        {{{"elevation", "3"}}, container, false},
        {{{"elevation", "3"}, {"surfacetintcolor", "#ff0000"}}, tintedSurface(container, 0xFFFF0000, 3), false},
        {{{"elevation", "3"}, {"shadowcolor", "#000000"}}, container, true},
        {{{"shadowcolor", "#000000"}}, container, false},
    };
    for (const Case& c : cases) {
        UiFixture ui({400, 300});
        ordered_json attrs = c.attrs;
        attrs["shape"] = "circular";
        ui.loadView(barView(attrs));
        ui.updateProps(ordered_json::array({{{"i", "v"}, {"floatingactionbuttonlocation", "centerDocked"}}}));
        NotchedSurfaceItem* surface = barOf(ui)->barBox()->surface();
        EXPECT_EQ(surface->color().rgba(), c.color) << c.attrs.dump();
        EXPECT_EQ(!surface->shadows().empty(), c.shadow) << c.attrs.dump();
        const QImage image = ui.window->grabWindow();
        const QRectF bar = ui.rectOf("bab");
        const QColor page = image.pixelColor(20, 20);
        const QColor above = image.pixelColor(20, int(bar.top()) - 2);
        if (c.shadow)
            EXPECT_LT(above.lightness(), page.lightness()) << c.attrs.dump();
        else
            EXPECT_EQ(above, page) << c.attrs.dump();
        // The notch still holds the button.
        const QRectF button = ui.rectOf("f").translated(-surface->mapToScene(QPointF(0, 0)));
        EXPECT_NEAR(surface->notch().boundingRect().center().x(), button.center().x(), 0.5);
    }
}

TEST(BottomAppBar, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({400, 300});
        ui.loadView(barView({{"shape", "circular"}, {"elevation", "3"}, {"shadowcolor", "shadow"}}),
                    {{"thememode", mode}});
        ui.updateProps(ordered_json::array({{{"i", "v"}, {"floatingactionbuttonlocation", "centerDocked"}}}));
        ui.waitForPageTheme();
        ui.screenshot(QString("bottomappbar-%1").arg(mode));
    }
}

} // namespace
} // namespace zarn
