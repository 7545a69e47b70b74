// Images in the markdown view: every source the image element takes, sizes from the address,
// relative names against the assets directory, addresses that are no image source, and the
// "error" child or the alternative text where an image cannot load.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>

#include "images_fixture.h"
#include "ui/controls/images/image_box.h"
#include "ui/controls/markdown/markdown_control.h"
#include "ui/controls/text/text_box.h"
#include "ui/paint/image_loader.h"

namespace zarn::testing {
namespace {

using Json = nlohmann::ordered_json;

const QColor kRed(255, 0, 0);

MarkdownControl* markdownOf(UiFixture& ui, const std::string& id = "md")
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<MarkdownControl*>(host->element()) : nullptr;
}

// Waits until every image of "md" has loaded or failed.
void waitForImages(UiFixture& ui)
{
    // An image holds up the wait only while its source is still loading; one that has failed or
    // has no source counts as finished. A missing control ends the wait too, and the caller's own
    // check then reports it.
    ui.waitUntil([&ui] {
        MarkdownControl* md = markdownOf(ui);
        if (!md)
            return true;
        for (ImageBox* box : md->images()) {
            paint::ImageItem* image = box->image();
            if (!image->isLoaded() && image->source() &&
                image->source()->status() == paint::ImageHandle::Status::loading)
                return false;
        }
        return true;
    });
}

TEST(MarkdownImages, EverySourceShowsItsPictureAtTheAddressSize)
{
    // The loader is shared by the whole process, so pictures cached by earlier tests are dropped
    // to make the loads here real.
    paint::ImageLoader::instance().clearCache();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both halves get the same colour, which gives a plain red square whose centre can be sampled
    // without meeting an edge.
    const QImage red = halves(QSize(20, 20), kRed, kRed);
    const std::string file = writeFile(dir, "red.png", pngBytes(red));
    writeFile(dir, "assets-red.png", pngBytes(red));
    struct Case {
        const char* what;
        std::string address;
    };
    const std::vector<Case> cases = {
        {"a file path", file},
        {"a relative name in the assets directory", "assets-red.png"},
        {"base64 bytes", base64Png(red)},
        {"a base64 data address", "data:image/png;base64," + base64Png(red)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui({400, 300});
        // The second argument is the assets directory. It is dispatched before the view loads, so
        // the relative name "assets-red.png" has a base when its image is created.
        ui.services->store().dispatch(
            PageLoadAction{"http://127.0.0.1:8550/app", dir.path().toStdString()});
        // The size follows the address after "#". The picture is 20 by 20, so a box of 60 by 40
        // can only come from the address.
        ui.loadView({control("md", "markdown", "v",
                             {{"value", "Before\n\n![a red square](" + c.address + "#60x40)\n\nAfter"}})});
        waitForImages(ui);
        MarkdownControl* md = markdownOf(ui);
        ASSERT_TRUE(md);
        ASSERT_EQ(md->images().size(), 1u);
        ImageBox* box = md->images()[0];
        EXPECT_FALSE(box->showsError());
        EXPECT_EQ(box->size(), QSizeF(60, 40));
        const QImage shot = ui.screenshot(QStringLiteral("markdown-image"));
        // The point (30, 20) is the middle of the 60 by 40 box, mapped to the scene to find its
        // pixel in the screenshot.
        const QPointF centre = box->mapToScene(QPointF(30, 20));
        EXPECT_LE(colorDistance(QColor(shot.pixel(centre.toPoint())), kRed), 2);
        // Screen readers hear the alternative text.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name),
                  "a red square");
        // The text around it stays in its place.
        ASSERT_EQ(md->textBoxes().size(), 2u);
        EXPECT_EQ(md->textBoxes()[0]->fullText(), "Before");
        EXPECT_EQ(md->textBoxes()[1]->fullText(), "After");
    }
}

TEST(MarkdownImages, AnAddressThatIsNoImageSourceShowsTheError)
{
    UiFixture ui({400, 300});
    // The angle brackets let a markdown address contain spaces. Without them the text would not
    // parse as an image and the address would never be judged.
    ui.loadView({control("md", "markdown", "v",
                         {{"value", "Look: ![broken](<not an address?>) and on."}})});
    MarkdownControl* md = markdownOf(ui);
    ASSERT_TRUE(md);
    // No image box is created for such an address; the error is recorded instead, with the address
    // shown without its brackets.
    EXPECT_TRUE(md->images().empty());
    EXPECT_EQ(md->imageErrors(), std::vector<std::string>{"Invalid image URI: not an address?"});
}

TEST(MarkdownImages, AnImageThatCannotLoadShowsTheErrorChildOrItsAlternativeText)
{
    paint::ImageLoader::instance().clearCache();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The two images fail for different reasons: this path is never written, while the second file
    // exists but has no picture behind its PNG signature.
    const std::string missing = dir.filePath("missing.png").toStdString();
    const std::string corrupt =
        writeFile(dir, "corrupt.png", QByteArray("\x89PNG\r\n\x1a\n garbage", 18));
    const std::string value =
        "![first](" + missing + "#50x30)\n\n![second](" + corrupt + "#50x30)\n";
    UiFixture ui({400, 300});
    ui.loadView({control("md", "markdown", "v", {{"value", value}}, {"oops"}),
                 slotted(control("oops", "text", "md", {{"value", "No picture"}}), "error")});
    waitForImages(ui);
    MarkdownControl* md = markdownOf(ui);
    ASSERT_TRUE(md);
    ASSERT_EQ(md->images().size(), 2u);
    // The wait above ends when loading does, but the error display may follow later and separately
    // for each image, so both are awaited.
    ui.waitUntil([md] { return md->images()[0]->showsError() && md->images()[1]->showsError(); });
    ui.settle();
    // One image shows the child; the other its alternative text.
    int withChild = 0;
    // There is a single "oops" element and it can sit in only one place. The loop does not fix
    // which image gets it and expects the other to show its own alternative text.
    for (ImageBox* box : md->images()) {
        EXPECT_TRUE(box->showsError());
        if (box->errorBox() == ui.box("oops"))
            ++withChild;
        else
            EXPECT_EQ(static_cast<TextBox*>(box->errorBox())->fullText(),
                      box == md->images()[0] ? "first" : "second");
    }
    // Zero would mean that the error child was ignored, and two that both images claimed the same
    // element.
    EXPECT_EQ(withChild, 1);
    EXPECT_TRUE(ui.box("oops")->isVisible());
}

} // namespace
} // namespace zarn::testing
