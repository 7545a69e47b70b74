// Circle avatars (size rules, colours, content, images and their failures) and the linear and
// circular progress indicators (value in pixels, value changes animated, the indeterminate
// animation stepped by hand, screen-reader value), in a real window.
#include <QtGui/QAccessible>

#include <gtest/gtest.h>

#include "animation_clock.h"
#include "images_fixture.h"
#include "ui/controls/images/circle_avatar_control.h"
#include "ui/controls/images/progress_bar_control.h"
#include "ui/controls/images/progress_ring_control.h"
#include "ui/paint/image_item.h"
#include "ui/paint/image_loader.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

const QColor kWhite(255, 255, 255);

// A colour of the theme in effect at control `id`.
QColor themeColor(UiFixture& ui, const std::string& id,
                  std::optional<Color> ColorScheme::*role)
{
    const ControlHost* h = ui.host(id);
    // The theme is resolved from the control's own context, so a theme scope around the control
    // counts, not just the page's theme.
    const Theme& theme = themeOf(h->context());
    // The role is a pointer to a member, which lets callers name any optional colour of the
    // scheme. A role that is not set gives 0, fully transparent black, instead of failing.
    return QColor::fromRgba((theme.colorScheme.*role).value_or(0));
}

// Null stands for both a missing control and one whose element has another type.
template <typename Element> Element* elementOf(UiFixture& ui, const std::string& id)
{
    ControlHost* h = ui.host(id);
    return h ? dynamic_cast<Element*>(h->element()) : nullptr;
}

// The diameter is twice the radius that wins. An explicit radius beats the bounds: 30 with a
// maxradius of 10 still gives 60. Without it the largest bound decides, so 10 to 25 gives 50; a
// lone minradius of 35 gives 70, and with nothing set the size is 40.
TEST(CircleAvatar, SizeFollowsTheRadiusRules)
{
    struct Case {
        ordered_json attrs;
        qreal diameter;
    };
    const std::vector<Case> cases = {
        {ordered_json::object(), 40},
        {{{"radius", "30"}}, 60},
        {{{"radius", "30"}, {"maxradius", "10"}}, 60},
        {{{"minradius", "10"}, {"maxradius", "25"}}, 50},
        {{{"minradius", "35"}}, 70}, // no largest, and no bound below: the smallest
        {{{"maxradius", "15"}}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs.dump());
        // Each case gets a new window, so no size is left over from the one before.
        UiFixture ui(QSize(300, 300));
        ui.loadView({control("a", "circleavatar", "v", c.attrs)});
        const QSizeF size = ui.rectOf("a").size();
        EXPECT_EQ(size.width(), size.height());
        EXPECT_EQ(size.width(), c.diameter);
    }
}

TEST(CircleAvatar, InitialsOnTheThemeColoursOrTheGivenOnes)
{
    // An invalid QColor in a row means that the theme's colour is expected. It can only be looked
    // up once the fixture exists, so the loop fills it in.
    struct Case {
        ordered_json attrs;
        QColor background;
        QColor text; // the darkest pixel of the initials comes near it
    };
    const std::vector<Case> cases = {
        {ordered_json::object(), QColor(), QColor()}, // the theme's primary container
        {{{"bgcolor", "#004d40"}}, QColor(0x00, 0x4d, 0x40), kWhite},
        {{{"bgcolor", "#ffe082"}, {"color", "#b71c1c"}}, QColor(0xff, 0xe0, 0x82),
         QColor(0xb7, 0x1c, 0x1c)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs.dump());
        UiFixture ui(QSize(200, 200));
        ordered_json attrs = c.attrs;
        // A radius of 40 fixes the sample points below: the circle is 80 across with its centre at
        // (40, 40). The point (3, 3) is about 52 from the centre and so outside, while (40, 4) is
        // 36 away, inside and above the initials.
        attrs["radius"] = "40";
        ui.loadView({control("a", "circleavatar", "v", attrs, {"t"}),
                     slotted(control("t", "text", "a", {{"value", "AB"}, {"size", "30"}}))});
        const QImage shot = ui.screenshot("avatar-initials");
        const QColor background = c.background.isValid()
                                      ? c.background
                                      : themeColor(ui, "a", &ColorScheme::primaryContainer);
        const QColor foreground = c.text.isValid()
                                      ? c.text
                                      : themeColor(ui, "a", &ColorScheme::onPrimaryContainer);
        EXPECT_EQ(pixelIn(ui, shot, "a", {3, 3}), ui.viewBackground()); // outside the circle
        EXPECT_LE(colorDistance(pixelIn(ui, shot, "a", {40, 4}), background), 3);
        // The initials are centred and drawn in the foreground colour.
        const QRectF text = ui.rectOf("t");
        EXPECT_NEAR(text.center().x(), ui.rectOf("a").center().x(), 1);
        // Walks along the middle row of the text and keeps the smallest distance to the foreground
        // colour. Thin strokes are blended with the background at their edges, so the limit is 40
        // and not the 3 used for flat areas. If no pixel is visited, the start value of 255 fails
        // the check.
        int best = 255;
        for (int x = int(text.left()); x < int(text.right()); ++x)
            best = std::min(best,
                            colorDistance(QColor(shot.pixel(x, int(text.center().y()))), foreground));
        EXPECT_LE(best, 40);
    }
}

TEST(CircleAvatar, EachImageLoadsFromItsOwnSourceAndReportsItsFailure)
{
    // The loader is shared by the whole process, so pictures kept from earlier tests are dropped
    // before the loads start.
    paint::ImageLoader::instance().clearCache();
    QTemporaryDir dir;
    // Both halves get the same colour, which makes the picture plain, so it does not matter which
    // part of it lands on the sampled pixel.
    const std::string red = writeFile(dir, "red.png", pngBytes(halves(QSize(8, 8), Qt::red, Qt::red)));
    const std::string blue =
        writeFile(dir, "blue.png", pngBytes(halves(QSize(8, 8), Qt::blue, Qt::blue)));
    const std::string missing = dir.filePath("missing.png").toStdString();
    // The centre is the colour expected in the middle of the avatar; an invalid one means the
    // theme's primary container. The errors list the images that must report a failure.
    struct Case {
        std::string background, foreground;
        QColor centre;
        std::vector<std::string> errors;
    };
    // The foreground covers the background once it has loaded. If it fails, the background shows
    // through, and if both fail the plain fill remains. A failure of one image never hides the
    // other.
    const std::vector<Case> cases = {
        {red, blue, Qt::blue, {}},
        {red, "", Qt::red, {}},
        {red, missing, Qt::red, {"foreground"}},
        {missing, blue, Qt::blue, {"background"}},
        {missing, missing, QColor(), {"background", "foreground"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background + " / " + c.foreground);
        UiFixture ui(QSize(200, 200));
        ordered_json attrs = {{"radius", "30"}, {"backgroundimagesrc", c.background}};
        // An empty name leaves the attribute out altogether. That case expects no error, so an
        // image that was not asked for must not count as a failed one.
        if (!c.foreground.empty())
            attrs["foregroundimagesrc"] = c.foreground;
        ui.loadView({control("a", "circleavatar", "v", attrs)});
        const QImage shot = ui.screenshot("avatar-images");
        const QColor centre =
            c.centre.isValid() ? c.centre : themeColor(ui, "a", &ColorScheme::primaryContainer);
        EXPECT_LE(colorDistance(pixelIn(ui, shot, "a", {30, 30}), centre), 3);
        // The images are cut to the circle as well: (2, 2) is about 40 from the centre at (30,
        // 30), beyond the radius of 30, so the view must show there.
        EXPECT_EQ(pixelIn(ui, shot, "a", {2, 2}), ui.viewBackground());
        // Both names are checked in every case, so an error too many fails the test just like a
        // missing one.
        for (const char* which : {"background", "foreground"}) {
            const bool expected =
                std::find(c.errors.begin(), c.errors.end(), which) != c.errors.end();
            EXPECT_EQ(ui.hasEvent("a", "imageError", std::string(which)), expected) << which;
        }
    }
}

TEST(ProgressIndicators, DeterminateOnesShowTheirValue)
{
    UiFixture ui(QSize(300, 200));
    // The bars have a set width, so a value turns into a pixel position: 0.5 of 200 ends at x =
    // 100, and the samples at 50 and 150 lie on either side of it.
    ui.loadView({control("col", "column", "v", {{"spacing", "20"}}, {"bar", "ring", "over", "nan"}),
                 control("bar", "progressbar", "col", {{"value", "0.5"}, {"width", "200"}}),
                 control("ring", "progressring", "col", {{"value", "0.25"}}),
                 control("over", "progressbar", "col", {{"value", "7"}, {"width", "200"}}),
                 control("nan", "progressbar", "col", {{"value", "-3"}, {"width", "200"}})});
    const QImage shot = ui.screenshot("progress-determinate");
    const QColor kPrimary = themeColor(ui, "bar", &ColorScheme::primary);
    const QColor kTrack = themeColor(ui, "bar", &ColorScheme::surfaceContainerHighest);
    EXPECT_EQ(ui.rectOf("bar").size(), QSizeF(200, 4));
    EXPECT_LE(colorDistance(pixelIn(ui, shot, "bar", {50, 2}), kPrimary), 3);
    EXPECT_LE(colorDistance(pixelIn(ui, shot, "bar", {150, 2}), kTrack), 3);
    // Out of range: clamped to full and to empty.
    EXPECT_LE(colorDistance(pixelIn(ui, shot, "over", {198, 2}), kPrimary), 3);
    // The control named "nan" carries -3, so this is the lower bound: nothing is filled, and even
    // the pixel at x = 2 shows the track. At the other end 7 counts as 1 and fills up to x = 198
    // and beyond.
    EXPECT_LE(colorDistance(pixelIn(ui, shot, "nan", {2, 2}), kTrack), 3);

    // The ring: 40 across, stroke 4 centred on its edge; a quarter runs from the top to the
    // right.
    EXPECT_EQ(ui.rectOf("ring").size(), QSizeF(40, 40));
    // The centre is (20, 20), and (34.1, 5.9) lies 14.1 right of it and 14.1 above, about 20 away:
    // on the stroke, halfway through the first quarter. The other two points mirror it to the
    // lower left and upper left, where the plain background shows that the ring draws no track.
    EXPECT_LE(colorDistance(pixelIn(ui, shot, "ring", {34.1, 5.9}), kPrimary), 40);
    EXPECT_EQ(pixelIn(ui, shot, "ring", {5.9, 34.1}), ui.viewBackground());
    EXPECT_EQ(pixelIn(ui, shot, "ring", {5.9, 5.9}), ui.viewBackground());
}

TEST(ProgressIndicators, ValueChangesAnimate)
{
    // Declared before the fixture, so the clock is in charge before any animation starts and is
    // removed only after the window is gone.
    ManualClock clock;
    UiFixture ui(QSize(300, 200));
    ui.loadView({control("bar", "progressbar", "v", {{"value", "0"}, {"width", "200"}})});
    auto* bar = elementOf<ProgressBarControl>(ui, "bar")->barBox()->bar();
    ui.updateProps(ordered_json::array({{{"i", "bar"}, {"value", "1"}}}));
    // A step of 0 runs the events posted by the update, so the animation starts at the current
    // time and the next step is measured in full.
    clock.advanceBy(ui, 0);
    clock.advanceBy(ui, 125);
    // After 125 ms the bar must be on its way, neither still at 0 nor already at 1. The bounds are
    // wide so that the check does not depend on the exact curve.
    EXPECT_GT(bar->shownValue(), 0.1);
    EXPECT_LT(bar->shownValue(), 0.9);
    clock.advanceBy(ui, 200);
    // 325 ms have passed in total, by which time the animation must have ended exactly on the new
    // value.
    EXPECT_DOUBLE_EQ(bar->shownValue(), 1.0);
}

TEST(ProgressIndicators, IndeterminateOnesAnimate)
{
    ManualClock clock;
    for (const char* type : {"progressbar", "progressring"}) {
        SCOPED_TRACE(type);
        UiFixture ui(QSize(300, 100));
        // No value is given, which is what makes the indicator indeterminate.
        ui.loadView({control("p", type, "v", {{"width", "200"}, {"height", "40"}})});
        const QImage first = ui.window->grabWindow();
        std::vector<QImage> later;
        for (int step : {300, 450, 600}) {
            // The steps add up, so the pictures are taken 300, 750 and 1350 ms after the first
            // one. The uneven gaps make it unlikely that two of them catch the same phase of a
            // repeating movement.
            clock.advanceBy(ui, step);
            later.push_back(ui.window->grabWindow());
        }
        for (const QImage& image : later)
            EXPECT_NE(image, first);
        // Being different from the first picture is not enough, since an indicator that moved once
        // and then stopped would pass. Two later pictures must differ as well.
        EXPECT_NE(later[0], later[1]);
    }
}

TEST(ProgressIndicators, ScreenReadersHearTheLabelAndValue)
{
    UiFixture ui(QSize(300, 200));
    // The bar has no spoken value of its own, so 0.42 is reported as 42 percent. The ring sets
    // semanticsvalue, and its 7 replaces the 50 that 0.5 would give.
    ui.loadView({control("col", "column", "v", {}, {"bar", "ring"}),
                 control("bar", "progressbar", "col",
                         {{"value", "0.42"}, {"width", "100"}, {"semanticslabel", "Upload"}}),
                 control("ring", "progressring", "col",
                         {{"value", "0.5"}, {"semanticslabel", "Sync"}, {"semanticsvalue", "7"}})});
    struct Case {
        // The item inside the box is the one asked, because the role, name and value are attached
        // to the drawn bar or ring.
        QQuickItem* item;
        QString name;
        double value;
    };
    const std::vector<Case> cases = {
        {elementOf<ProgressBarControl>(ui, "bar")->barBox()->bar(), "Upload", 42},
        {elementOf<ProgressRingControl>(ui, "ring")->ringBox()->ring(), "Sync", 7},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.item);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::ProgressBar);
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
        // An accessible item need not offer a value, and then this pointer is null, so it is
        // asserted before the number is read.
        ASSERT_NE(a->valueInterface(), nullptr);
        EXPECT_DOUBLE_EQ(a->valueInterface()->currentValue().toDouble(), c.value);
    }
}

TEST(ImagesScreens, LightAndDarkSheet)
{
    QTemporaryDir dir;
    // The photo is 60 by 40, a ratio of 3:2, and is shown in boxes of 90 by 70. As the ratios
    // differ, the fits give different pictures, and the two colours make stretching and cropping
    // visible.
    const std::string photo = base64Png(halves(QSize(60, 40), QColor(0xff, 0x98, 0x00),
                                               QColor(0x00, 0x96, 0x88)));
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui(QSize(560, 360));
        // The records form a tree through their ids, not their order: t1, for example, comes
        // before its parent a1. An id in a child list has to match a record, including those added
        // by the loops below.
        std::vector<ordered_json> records = {
            control("col", "column", "v", {{"spacing", "16"}}, {"fits", "people", "bars", "masks"}),
            control("masks", "row", "col", {{"spacing", "24"}}, {"fade", "tint"}),
            control("fade", "shadermask", "masks",
                    {{"shader", R"({"type":"linear","colors":["#ffffffff","#00ffffff"]})"},
                     {"blendmode", "dstIn"}, {"borderradius", "12"}},
                    {"fadeimg"}),
            slotted(control("fadeimg", "image", "fade",
                            {{"srcbase64", photo}, {"width", "160"}, {"height", "60"},
                             {"fit", "cover"}})),
            control("tint", "shadermask", "masks",
                    {{"shader", R"({"type":"linear","colors":["primary","tertiary"]})"},
                     {"blendmode", "srcIn"}},
                    {"tinttext"}),
            slotted(control("tinttext", "text", "tint",
                            {{"value", "Gradient text"}, {"size", "28"}, {"weight", "bold"}})),
            control("fits", "row", "col", {{"spacing", "12"}},
                    {"fill", "contain", "cover", "none", "round"}),
            control("people", "row", "col", {{"spacing", "12"}}, {"a1", "a2", "a3", "a4"}),
            control("bars", "row", "col", {{"spacing", "24"}}, {"b1", "b2", "r1", "r2"}),
            slotted(control("t1", "text", "a1", {{"value", "AB"}})),
            slotted(control("t2", "text", "a2", {{"value", "ZR"}})),
            control("a1", "circleavatar", "people", {}, {"t1"}),
            control("a2", "circleavatar", "people", {{"bgcolor", "tertiary"}}, {"t2"}),
            control("a3", "circleavatar", "people",
                    {{"backgroundimagesrc",
                      writeFile(dir, "p.png", QByteArray::fromBase64(QByteArray::fromStdString(photo)))}}),
            control("a4", "circleavatar", "people", {{"radius", "28"}}),
            control("b1", "progressbar", "bars", {{"value", "0.6"}, {"width", "120"}}),
            control("b2", "progressbar", "bars", {{"width", "120"}, {"borderradius", "2"}}),
            control("r1", "progressring", "bars", {{"value", "0.7"}}),
            control("r2", "progressring", "bars", ordered_json::object()),
        };
        // Each word serves both as the control's id and as its fit, so it must also appear in the
        // child list of the "fits" row.
        for (const char* fit : {"fill", "contain", "cover", "none"})
            records.push_back(control(fit, "image", "fits",
                                      {{"srcbase64", photo}, {"width", "90"}, {"height", "70"},
                                       {"fit", fit}}));
        // Added apart from the loop because its id is not a fit: it is the "cover" case again with
        // rounded corners.
        records.push_back(control("round", "image", "fits",
                                  {{"srcbase64", photo}, {"width", "90"}, {"height", "70"},
                                   {"fit", "cover"}, {"borderradius", "16"}}));
        ui.loadView(records, {{"thememode", mode}});
        // The picture is taken only after the page's theme has arrived, so that it shows the
        // colours of the requested mode.
        ui.waitForPageTheme();
        ui.screenshot(QStringLiteral("images-sheet-%1").arg(mode));
        EXPECT_EQ(ui.rectOf("fill").size(), QSizeF(90, 70));
        // What screen readers see of the same page.
        ui.loadView(records, {{"thememode", mode}, {"showsemanticsdebugger", "true"}});
        // The page was loaded again with another attribute, so the theme has to be waited for a
        // second time.
        ui.waitForPageTheme();
        ui.screenshot(QStringLiteral("images-semantics-%1").arg(mode));
    }
}

} // namespace
} // namespace zarn
