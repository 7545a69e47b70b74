// Decorated containers painted in a real window: gradients, per-corner radii, borders, shadows,
// a decoration image, a circle, a foreground decoration, clipping, blur and a colour filter. The
// window is saved as a screenshot and checked at telling pixels.
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include "ui/controls/layout/container_control.h"
#include "ui/paint/decorated_box_item.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

ordered_json box(const std::string& id, ordered_json attrs, const std::string& parent = "r",
                 std::vector<std::string> children = {})
{
    ordered_json out = {{"i", id},       {"t", "container"}, {"p", parent},
                        {"c", children}, {"width", "150"},   {"height", "100"}};
    if (!attrs.is_null())
        out.update(attrs);
    return out;
}

// A 64x64 checker of orange and blue squares of 16.
QString writeChecker(const QTemporaryDir& dir)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    QPainter p(&image);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.fillRect(x * 16, y * 16, 16, 16,
                       (x + y) % 2 ? QColor(0, 0, 255) : QColor(255, 128, 0));
    p.end();
    const QString path = dir.filePath("checker.png");
    image.save(path);
    return path;
}

int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

class ContainerDecoration : public ::testing::Test {
protected:
    QColor pixel(const std::string& id, QPointF at) const
    {
        const QPointF p = ui.rectOf(id).topLeft() + at;
        return QColor(shot.pixel(p.toPoint()));
    }

    UiFixture ui{QSize(760, 600)};
    QImage shot;
};

TEST_F(ContainerDecoration, PaintsEveryKindOfDecoration)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string image = writeChecker(dir).toStdString();
    const std::string imageJson = ordered_json{{"src", image}, {"fit", "cover"}}.dump();

    ui.loadView({
        {{"i", "r"},
         {"t", "row"},
         {"wrap", "true"},
         {"spacing", "24"},
         {"runspacing", "24"},
         {"c",
          {"grad", "radial", "corners", "border", "shadow", "image", "circle", "fg", "clip",
           "blurstack", "filter", "sweep"}}},
        box("grad", {{"gradient", R"({"type":"linear","colors":["#ff0000","#0000ff"]})"},
                     {"borderradius", "12"}}),
        box("radial",
            {{"gradient", R"({"type":"radial","colors":["yellow","green"],"radius":0.8})"}}),
        box("corners", {{"bgcolor", "teal"}, {"borderradius", R"({"tl":30,"br":50})"}}),
        box("border", {{"bgcolor", "#fff8e1"},
                       {"border", R"({"l":{"c":"red","w":6},"t":{"c":"green","w":6},)"
                                  R"("r":{"c":"blue","w":6},"b":{"c":"orange","w":6}})"}}),
        box("shadow",
            {{"bgcolor", "white"},
             {"borderradius", "8"},
             {"shadow",
              R"({"color":"#99000000","blur_radius":12,"spread_radius":2,"offset":[4,6]})"}}),
        box("image", {{"image", imageJson}, {"borderradius", "16"}}),
        box("circle", {{"shape", "circle"},
                       {"bgcolor", "purple"},
                       {"width", "100"},
                       {"border", R"({"l":{"c":"amber","w":4},"t":{"c":"amber","w":4},)"
                                  R"("r":{"c":"amber","w":4},"b":{"c":"amber","w":4}})"}}),
        box("fg",
            {{"bgcolor", "yellow"},
             {"foregrounddecoration", R"({"color":"#80000000"})"},
             {"padding", "25"}},
            "r", {"fgkid"}),
        box("fgkid", {{"bgcolor", "white"}, {"width", ""}, {"height", ""}, {"n", "content"}}, "fg"),
        box("clip", {{"bgcolor", "white"}, {"borderradius", "40"}}, "r", {"clipkid"}),
        box("clipkid", {{"bgcolor", "#ff0000"}, {"width", ""}, {"height", ""}, {"n", "content"}},
            "clip"),
        {{"i", "blurstack"}, {"p", "r"}, {"t", "stack"}, {"c", {"blurimage", "blurred"}}},
        box("blurimage", {{"image", imageJson}}, "blurstack"),
        box("blurred",
            {{"left", "40"},
             {"top", "0"},
             {"width", "110"},
             {"blur", "6"},
             {"bgcolor", "#40ffffff"},
             {"borderradius", "12"}},
            "blurstack"),
        box("filter", {{"image", imageJson},
                       {"colorfilter", R"({"color":"#808080","blend_mode":"saturation"})"}}),
        box("sweep",
            {{"gradient", R"({"type":"sweep","colors":["red","yellow","green","blue","red"]})"},
             {"shape", "circle"},
             {"width", "100"}}),
    });
    auto* imageBox = dynamic_cast<ContainerControl*>(ui.host("image")->element())->containerBox();
    ASSERT_NE(imageBox->backgroundItem(), nullptr);
    ASSERT_TRUE(ui.waitUntil([&] { return imageBox->backgroundItem()->isImageSettled(); }));
    shot = ui.screenshot("container_decorations");

    // Gradient: red on the left, blue on the right.
    EXPECT_LT(distance(pixel("grad", {4, 50}), QColor(Qt::red)), 40);
    EXPECT_LT(distance(pixel("grad", {146, 50}), QColor(Qt::blue)), 40);
    // Rounded corner leaves the view's background.
    const QColor background = ui.viewBackground();
    ASSERT_TRUE(background.isValid());
    EXPECT_EQ(pixel("grad", {1, 1}), background);

    // Per-corner radius: top left and bottom right round, the others square.
    EXPECT_EQ(pixel("corners", {2, 2}), background);
    EXPECT_EQ(pixel("corners", {147, 97}), background);
    EXPECT_NE(pixel("corners", {147, 2}), background);
    EXPECT_NE(pixel("corners", {2, 97}), background);

    // Border sides in their own colours, inside the box; the fill in the middle.
    EXPECT_GT(pixel("border", {2, 50}).red(), 200);
    EXPECT_LT(pixel("border", {2, 50}).green(), 100);
    EXPECT_GT(pixel("border", {75, 2}).green(), 120);
    EXPECT_LT(pixel("border", {75, 2}).red(), 100);
    EXPECT_GT(pixel("border", {147, 50}).blue(), 200);
    EXPECT_EQ(pixel("border", {75, 50}), QColor(0xff, 0xf8, 0xe1));

    // The shadow darkens below and to the right of the box.
    EXPECT_LT(pixel("shadow", {80, 104}).lightness(), 220);
    EXPECT_EQ(pixel("shadow", {75, 50}), QColor(Qt::white));

    // The image covers the box (checker colours) inside its rounded corners.
    // Cover scales the 64x64 checker to 150x150, centred: squares of 37.5, the first row
    // starting 25 above the box.
    EXPECT_LT(distance(pixel("image", {18, 30}), QColor(0, 0, 255)), 30);
    EXPECT_LT(distance(pixel("image", {56, 30}), QColor(255, 128, 0)), 30);
    EXPECT_EQ(pixel("image", {1, 1}), background);

    // A circle: corners show the background, the middle is filled.
    EXPECT_EQ(pixel("circle", {3, 3}), background);
    EXPECT_GT(pixel("circle", {50, 50}).red(), 100);

    // Foreground decoration darkens the child too.
    EXPECT_LT(pixel("fg", {75, 50}).lightness(), 160);

    // The child (and the white fill) is clipped to the rounded shape.
    EXPECT_EQ(pixel("clip", {3, 3}), background);
    EXPECT_LT(distance(pixel("clip", {75, 50}), QColor(Qt::red)), 10);

    // The colour filter takes the saturation out of the image.
    const QColor filtered = pixel("filter", {75, 50});
    EXPECT_LT(std::max({filtered.red(), filtered.green(), filtered.blue()}) -
                  std::min({filtered.red(), filtered.green(), filtered.blue()}),
              30);
}

} // namespace
} // namespace zarn
