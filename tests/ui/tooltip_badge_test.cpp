// The tooltip and badge wrappers on real controls: hovering shows the tooltip in the window's
// overlay and leaving hides it, presses still reach the control, badges sit on the right corner,
// and a malformed value shows the error element for that control only.
#include <gtest/gtest.h>

#include "ui/wrappers/badge_box.h"
#include "ui/wrappers/error_control.h"
#include "ui/wrappers/tooltip_box.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::RecordedEvent;
using testing::UiFixture;

// A 100x50 grey container with `attrs`.
ordered_json box(const std::string& id, ordered_json attrs)
{
    // The defaults are strings, as the attributes travel on the wire. update() replaces keys that
    // are already there, so passing a "width" of "60" gives a 60 wide box, while keys not named
    // keep their defaults.
    ordered_json out = {
        {"i", id}, {"t", "container"}, {"width", "100"}, {"height", "50"}, {"bgcolor", "#e0e0e0"}};
    // A call such as box("spacer", {}) passes a null JSON value, not an empty object, and update()
    // throws on anything but an object.
    if (!attrs.is_null())
        out.update(attrs);
    return out;
}

// Looks at the outermost box of the control only. The result is null when the control has no box,
// no tooltip, or a badge, because the badge box then wraps the tooltip box.
TooltipBox* tooltipOf(UiFixture& ui, const std::string& id)
{
    return dynamic_cast<TooltipBox*>(ui.box(id));
}

BadgeBox* badgeOf(UiFixture& ui, const std::string& id)
{
    return dynamic_cast<BadgeBox*>(ui.box(id));
}

// Looks at the host's element rather than its box, since a malformed value replaces the whole
// element. Null means either an ordinary element or no host under that id.
const ErrorControl* errorOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<const ErrorControl*>(host->element()) : nullptr;
}

// Reads the message from the first child of the popup that has a "text" property; property() gives
// an invalid QVariant for items without one. A null tooltip, a hidden popup and a popup without
// text all give an empty string.
QString popupText(TooltipBox* tooltip)
{
    QQuickItem* popup = tooltip ? tooltip->shownPopup() : nullptr;
    if (!popup)
        return {};
    for (QQuickItem* child : popup->childItems())
        if (child->property("text").isValid())
            return child->property("text").toString();
    return {};
}

// Only the top left corner is mapped and the size is taken as it is, so the result holds for items
// that are neither scaled nor rotated. `item` must not be null. The coordinates are the same as
// those of UiFixture::rectOf, so the two can be compared.
QRectF sceneRect(QQuickItem* item)
{
    return QRectF(item->mapToScene(QPointF(0, 0)), item->size());
}

// Parks the pointer near the bottom right corner first, at (395, 295) in a 400x300 window, so that
// the second move enters the control from outside. The control under test must not cover that
// corner.
void hoverOver(UiFixture& ui, QPoint at)
{
    QTest::mouseMove(ui.window.get(), QPoint(ui.window->width() - 5, ui.window->height() - 5));
    QTest::mouseMove(ui.window.get(), at);
}

TEST(TooltipWrapper, ShowsWhileHoveredAndHidesAfterLeaving)
{
    struct Case {
        const char* what;
        std::string tooltip;
        QString message;
        bool below;
    };
    // Plain text that is not JSON and a quoted JSON string must lead to the same message; only the
    // object form can carry further settings.
    const std::vector<Case> cases = {
        {"plain text", "Save the file", "Save the file", true},
        {"JSON string", R"("Save the file")", "Save the file", true},
        {"object above",
         R"({"message": "Above", "prefer_below": false, "wait_duration": 20,
             "exit_duration": 0})",
         "Above", false},
    };
    for (const Case& c : cases) {
        // A window for each case keeps the pointer position, running timers and recorded events of
        // one case out of the next.
        UiFixture ui;
        // The second box gives the first room above and below.
        ui.loadView({box("spacer", {}), box("x", {{"tooltip", c.tooltip}})});
        TooltipBox* tooltip = tooltipOf(ui, "x");
        ASSERT_TRUE(tooltip) << c.what;
        // The tooltip changes nothing in the layout.
        EXPECT_EQ(ui.rectOf("x"), QRectF(10, 70, 100, 50)) << c.what;
        EXPECT_FALSE(tooltip->isShowing()) << c.what;

        hoverOver(ui, ui.centerOf("x"));
        // This has to be an ASSERT: shownPopup() is dereferenced by sceneRect below.
        ASSERT_TRUE(ui.waitUntil([&] { return tooltip->isShowing(); })) << c.what;
        EXPECT_EQ(popupText(tooltip), c.message) << c.what;
        const QRectF popup = sceneRect(tooltip->shownPopup());
        // The child spans (10, 70) to (110, 120), so its centre is (60, 95). The popup's top is
        // then expected at 119 when below, and its bottom at 71 when above.
        const QRectF child = ui.rectOf("x");
        // Centred on the child, 24 from its centre, above or below.
        EXPECT_NEAR(popup.center().x(), child.center().x(), 1) << c.what;
        if (c.below)
            EXPECT_NEAR(popup.top(), child.center().y() + 24, 1) << c.what;
        else
            EXPECT_NEAR(popup.bottom(), child.center().y() - 24, 1) << c.what;
        EXPECT_GE(popup.height(), 24) << c.what;
        EXPECT_TRUE(ui.window->contentItem()->boundingRect().contains(popup)) << c.what;

        QTest::mouseMove(ui.window.get(), QPoint(ui.window->width() - 5, ui.window->height() - 5));
        EXPECT_TRUE(ui.waitUntil([&] { return !tooltip->isShowing(); })) << c.what;
    }
}

TEST(TooltipWrapper, StaysInsideTheWindow)
{
    // The spacer takes y 10 to 60 and "x" y 70 to 110, so the centre of "x" is at y 90. Below, the
    // popup would start at 114 and, at least 24 high, end at 138, past the window's 120.
    UiFixture ui(QSize(200, 120));
    // Near the bottom right corner: no room below, so the tooltip goes above, and its long text
    // is kept off the window's right edge.
    ui.loadView({box("spacer", {}), box("x", {{"tooltip", "A long tooltip message near the edge"},
                                              {"width", "60"},
                                              {"height", "40"}})});
    TooltipBox* tooltip = tooltipOf(ui, "x");
    ASSERT_TRUE(tooltip);
    hoverOver(ui, ui.centerOf("x"));
    ASSERT_TRUE(ui.waitUntil([&] { return tooltip->isShowing(); }));
    const QRectF popup = sceneRect(tooltip->shownPopup());
    EXPECT_TRUE(QRectF(0, 0, 200, 120).contains(popup)) << popup.x() << "," << popup.y();
    EXPECT_LT(popup.bottom(), ui.rectOf("x").center().y());
}

TEST(TooltipWrapper, PressesStillReachTheControl)
{
    UiFixture ui;
    ui.loadView({box("x", {{"tooltip", "Click me"}, {"onclick", "true"}, {"onhover", "true"}})});
    TooltipBox* tooltip = tooltipOf(ui, "x");
    ASSERT_TRUE(tooltip);
    hoverOver(ui, ui.centerOf("x"));
    // Waiting here gives the last check its meaning: without a tooltip on show, "not showing"
    // after the click would prove nothing.
    ASSERT_TRUE(ui.waitUntil([&] { return tooltip->isShowing(); }));
    // The control's own hover handling still works under the tooltip's.
    EXPECT_TRUE(ui.hasEvent("x", "hover", "true"));

    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("x"));
    // hasEvent compares the data exactly, so std::nullopt asks for a click that carries no data;
    // it does not match a click with arbitrary data.
    EXPECT_TRUE(ui.waitUntil([&] { return ui.hasEvent("x", "click", std::nullopt); }));
    // A press dismisses a tooltip that hovering showed.
    EXPECT_FALSE(tooltip->isShowing());
}

TEST(TooltipWrapper, TriggerModes)
{
    struct Case {
        const char* what;
        const char* tooltip;
        bool longPress;
    };
    const std::vector<Case> cases = {
        {"long press (default)", R"({"message": "m", "show_duration": 50})", true},
        {"tap", R"({"message": "m", "trigger_mode": "tap", "show_duration": 50})", false},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ui.loadView({box("x", {{"tooltip", c.tooltip}, {"onclick", "true"}})});
        TooltipBox* tooltip = tooltipOf(ui, "x");
        ASSERT_TRUE(tooltip) << c.what;
        const QPoint at = ui.centerOf("x");
        if (c.longPress) {
            // The button stays down while waitUntil runs the event loop, which lets the long press
            // time out. Releasing before the tooltip shows would make this an ordinary click.
            QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, at);
            EXPECT_TRUE(ui.waitUntil([&] { return tooltip->isShowing(); })) << c.what;
            QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, at);
        } else {
            // One click has to do both: show the tooltip and reach the control as a click event.
            QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
            EXPECT_TRUE(ui.waitUntil([&] { return tooltip->isShowing(); })) << c.what;
            EXPECT_TRUE(ui.hasEvent("x", "click", std::nullopt)) << c.what;
        }
        // Shown for the show duration, then gone.
        EXPECT_TRUE(ui.waitUntil([&] { return !tooltip->isShowing(); })) << c.what;
    }
}

TEST(TooltipWrapper, GoesAwayWithItsAttribute)
{
    UiFixture ui;
    ui.loadView({box("x", {{"tooltip", "Hi"}})});
    ASSERT_TRUE(tooltipOf(ui, "x"));
    hoverOver(ui, ui.centerOf("x"));
    ASSERT_TRUE(ui.waitUntil([&] { return tooltipOf(ui, "x")->isShowing(); }));
    // A QPointer turns null when its object is destroyed, so the check at the end tells a deleted
    // popup from one that is merely hidden.
    QPointer<QQuickItem> popup = tooltipOf(ui, "x")->shownPopup();

    ui.updateProps({{{"i", "x"}, {"tooltip", ""}}});
    EXPECT_FALSE(tooltipOf(ui, "x"));
    EXPECT_EQ(ui.rectOf("x"), QRectF(10, 10, 100, 50));
    EXPECT_TRUE(popup.isNull());
}

TEST(BadgeWrapper, SitsOnTheTopEndCorner)
{
    struct Case {
        const char* what;
        std::string badge;
        QRectF rect; // in the control's coordinates
        bool label;
    };
    // The control is 100x50. A dot lies flush with the right edge: 100 - 6 = 94. A label of size s
    // sits at x = 100 - s and y = -s / 2, then moves by the default offset (4, -4): for 16 that is
    // (84, -8) and then (88, -12), for 20 it is (80, -10) and then (84, -14). An explicit offset
    // of [0, 0] replaces the default and leaves (84, -8).
    const std::vector<Case> cases = {
        {"dot", "{}", {94, 0, 6, 6}, false},
        {"label", "3", {88, -12, 16, 16}, true},
        {"sizes", R"({"text": "3", "large_size": 20, "small_size": 10})", {84, -14, 20, 20}, true},
        {"dot with its own size", R"({"small_size": 10})", {90, 0, 10, 10}, false},
        // A dot aligned to the bottom hangs below the edge, as the toolkit places it.
        {"bottom left", R"({"alignment": {"x": -1, "y": 1}})", {0, 50, 6, 6}, false},
        {"offset", R"({"text": "3", "offset": [0, 0]})", {84, -8, 16, 16}, true},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ui.loadView({box("spacer", {}), box("x", {{"badge", c.badge}})});
        BadgeBox* badge = badgeOf(ui, "x");
        ASSERT_TRUE(badge) << c.what;
        // The badge changes nothing in the layout.
        EXPECT_EQ(ui.rectOf("x"), QRectF(10, 70, 100, 50)) << c.what;
        QQuickItem* item = badge->badgeItem();
        ASSERT_TRUE(item && item->isVisible()) << c.what;
        EXPECT_EQ(QRectF(item->position(), item->size()), c.rect) << c.what;
        // A dot may have no label item at all or a hidden one; both count as no label.
        EXPECT_EQ(badge->labelItem() && badge->labelItem()->isVisible(), c.label) << c.what;

        // The theme's error colour shows in the middle of the badge.
        const ColorScheme* scheme = ui.host("x")->context().colorScheme;
        ASSERT_TRUE(scheme && scheme->error) << c.what;
        const QColor error = QColor::fromRgba(*scheme->error);
        // Makes sure the theme's colour is plainly red, so that the pixel comparison below cannot
        // be met by a white or grey background.
        EXPECT_GT(error.red(), 2 * std::max(error.green(), error.blue())) << c.what;
        const QImage image = ui.screenshot(QStringLiteral("badge"));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        // The text covers the centre of a labelled badge, so the probe goes 2 pixels inside the
        // left edge at mid-height, where the rounded end reaches furthest out. For the "label"
        // case the badge spans x 98 to 114 in the window, its centre is (106, 66) and the probe is
        // (100, 66).
        const QPoint probe =
            c.label ? (centre + QPointF(-c.rect.width() / 2 + 2, 0)).toPoint() : centre.toPoint();
        EXPECT_EQ(image.pixelColor(probe).rgb(), error.rgb()) << c.what;
    }
}

TEST(BadgeWrapper, LabelTextAndVisibility)
{
    UiFixture ui;
    ui.loadView({box("x", {{"badge", R"({"text": "12", "label_visible": false})"}})});
    BadgeBox* badge = badgeOf(ui, "x");
    ASSERT_TRUE(badge);
    // label_visible hides the whole badge, not just its text.
    EXPECT_FALSE(badge->badgeItem()->isVisible());

    ui.updateProps({{{"i", "x"}, {"badge", R"({"text": "12", "bgcolor": "blue"})"}}});
    // The update must reuse the same box. The checks below go on using the old pointer, which
    // would dangle if the box had been replaced.
    ASSERT_EQ(badgeOf(ui, "x"), badge);
    EXPECT_TRUE(badge->badgeItem()->isVisible());
    ASSERT_TRUE(badge->labelItem());
    EXPECT_EQ(badge->labelItem()->property("text").toString(), "12");
    EXPECT_EQ(badge->labelItem()->property("color").value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(badge->labelItem()->property("font").value<QFont>().pixelSize(), 11);
    // A two-digit label widens the stadium but keeps its height.
    EXPECT_GT(badge->badgeItem()->width(), 16);
    EXPECT_EQ(badge->badgeItem()->height(), 16);
}

TEST(TooltipBadgeWrappers, MalformedValuesShowTheErrorElementForThatControlOnly)
{
    struct Case {
        const char* attr;
        const char* text;
    };
    // Covers JSON that is cut short, a colour that does not parse, a setting of the wrong type,
    // and valid JSON of an unsupported kind.
    const std::vector<Case> cases = {
        {"badge", R"({"text": )"},
        {"badge", R"({"bgcolor": "#nothex"})"},
        {"tooltip", R"({"message": "m", "padding": "wide"})"},
        {"tooltip", R"(["m"])"},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ui.loadView({box("x", {{"badge", "1"}, {"tooltip", "fine"}}), box("y", {})});
        ASSERT_FALSE(errorOf(ui, "x")) << c.text;
        // A valid value turning malformed is decoded before any box changes.
        ui.updateProps({{{"i", "x"}, {c.attr, c.text}}});
        EXPECT_TRUE(errorOf(ui, "x")) << c.text;
        EXPECT_FALSE(errorOf(ui, "y")) << c.text;
        // Only the size is compared, as "y" stands below "x" and its position depends on the
        // height the error element takes.
        EXPECT_EQ(ui.rectOf("y").size(), QSizeF(100, 50)) << c.text;

        // Mended, the control comes back with its wrappers.
        ui.updateProps({{{"i", "x"}, {c.attr, "2"}}});
        // "2" is valid for either attribute, and the other one kept its good value from loadView.
        // Both wrappers are therefore back in every case, with the badge box outermost where
        // badgeOf finds it.
        EXPECT_FALSE(errorOf(ui, "x")) << c.text;
        EXPECT_TRUE(badgeOf(ui, "x")) << c.text;
    }
}

TEST(TooltipBadgeWrappers, Screenshots)
{
    UiFixture ui(QSize(400, 160));
    // The boxes name "r" as their parent, so loadView leaves them out of the view's children; the
    // row's own "c" list is what places them.
    ui.loadView({
        {{"i", "r"}, {"t", "row"}, {"spacing", "30"}, {"c", {"a", "b", "c"}}},
        {{"i", "a"},
         {"p", "r"},
         {"t", "container"},
         {"width", "90"},
         {"height", "40"},
         {"bgcolor", "#e0e0e0"},
         {"badge", "{}"},
         {"tooltip", "Open the inbox"}},
        {{"i", "b"},
         {"p", "r"},
         {"t", "container"},
         {"width", "90"},
         {"height", "40"},
         {"bgcolor", "#e0e0e0"},
         {"badge", "3"}},
        {{"i", "c"},
         {"p", "r"},
         {"t", "container"},
         {"width", "90"},
         {"height", "40"},
         {"bgcolor", "#e0e0e0"},
         {"badge", "999+"}},
    });
    // Move the row down so the badges have room above it.
    ui.updateProps({{{"i", "v"}, {"padding", R"({"l": 20, "t": 30, "r": 20, "b": 20})"}}});
    ui.screenshot(QStringLiteral("badges"));

    // Null is expected although "a" has a tooltip: its badge box is the outermost, and the tooltip
    // box is reached through child().
    TooltipBox* tooltip = tooltipOf(ui, "a");
    ASSERT_FALSE(tooltip) << "badge box outside the tooltip";
    hoverOver(ui, ui.centerOf("a"));
    ASSERT_TRUE(ui.waitUntil([&] {
        auto* badge = badgeOf(ui, "a");
        auto* inner = badge ? dynamic_cast<TooltipBox*>(badge->child()) : nullptr;
        return inner && inner->isShowing();
    }));
    const QImage image = ui.screenshot(QStringLiteral("tooltip"));
    // The tooltip's grey 0x61 at 90 % over the page's background, under the first box.
    auto* inner = dynamic_cast<TooltipBox*>(badgeOf(ui, "a")->child());
    const QRectF popup = sceneRect(inner->shownPopup());
    EXPECT_GT(popup.top(), ui.rectOf("a").bottom());
    // Near the left edge at mid-height the probe meets the popup's background and not its text.
    const QColor grey = image.pixelColor(QPoint(int(popup.left() + 2), int(popup.center().y())));
    const QColor page = image.pixelColor(QPoint(image.width() - 3, image.height() - 3));
    // 0x61 is 97, so over a white page each channel is 97 * 0.9 + 255 * 0.1 = 112.8, rounded to
    // 113. The checks allow a difference of 2 for rounding in the renderer.
    const auto blended = [](int under) { return int(std::lround(0x61 * 0.9 + under * 0.1)); };
    EXPECT_LE(std::abs(grey.red() - blended(page.red())), 2) << grey.name().toStdString();
    EXPECT_LE(std::abs(grey.green() - blended(page.green())), 2) << grey.name().toStdString();
    EXPECT_LE(std::abs(grey.blue() - blended(page.blue())), 2) << grey.name().toStdString();
}

} // namespace
} // namespace zarn
