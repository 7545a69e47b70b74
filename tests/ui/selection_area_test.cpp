// The selection area in a real window: a drag selects across its texts in reading order and
// reports the selected text, a tap clears it (reported without data), Ctrl+A and Ctrl+C select
// all and copy; without content it shows the error.
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "ui/controls/images/selection_area_control.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

class SelectionArea : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.loadView({control("sel", "selectionarea", "v", {}, {"col"}),
                     slotted(control("col", "column", "sel", {}, {"a", "b"})),
                     control("a", "text", "col", {{"value", "Hello world"}}),
                     control("b", "text", "col", {{"value", "Second line"}})});
    }
    // The data of the last "change" the area sent; an empty optional inside for no data.
    std::optional<std::optional<std::string>> lastChange() const
    {
        std::optional<std::optional<std::string>> last;
        for (const RecordedEvent& e : ui.backend.events)
            if (e.target == "sel" && e.name == "change")
                last = e.data;
        return last;
    }
    QPoint at(const std::string& id, qreal x) const
    {
        const QRectF r = ui.rectOf(id);
        return QPointF(r.left() + x, r.center().y()).toPoint();
    }

    UiFixture ui{QSize(400, 300)};
};

TEST_F(SelectionArea, ADragSelectsAcrossTextsAndATapClears)
{
    // From the start of the first text to the middle of the second.
    const QRectF second = ui.rectOf("b");
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, at("a", 0.5));
    QTest::mouseMove(ui.window.get(), at("a", 20));
    QTest::mouseMove(ui.window.get(), at("b", second.width() / 2));
    ui.settle();
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, at("b", second.width() / 2));
    ui.settle();
    auto* box = dynamic_cast<SelectionAreaControl*>(ui.host("sel")->element())->selectionBox();
    const QString selected = box->selectedText();
    EXPECT_TRUE(selected.startsWith("Hello world\nSec")) << selected.toStdString();
    EXPECT_LT(selected.size(), QString("Hello world\nSecond line").size());
    ASSERT_TRUE(lastChange().has_value());
    EXPECT_EQ(*lastChange(), selected.toStdString());
    EXPECT_EQ(box->selectionRects().size(), 2u);

    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at("a", 3));
    ui.settle();
    ASSERT_TRUE(lastChange().has_value());
    EXPECT_EQ(*lastChange(), std::nullopt);
    EXPECT_TRUE(box->selectedText().isEmpty());

    // The click gave the area focus: the keyboard selects all and copies.
    QTest::keyClick(ui.window.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(*lastChange(), std::optional<std::string>("Hello world\nSecond line"));
    QTest::keyClick(ui.window.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Hello world\nSecond line");
    ui.screenshot("selection-area");
}

TEST(SelectionAreaErrors, WithoutContentShowsTheError)
{
    UiFixture ui;
    ui.loadView({control("sel", "selectionarea", "v")});
    EXPECT_EQ(ui.shownError("sel").first, "SelectionArea.content must be provided and visible");
}

} // namespace
} // namespace zarn
