// The selection area in a real window: a drag selects across its texts in reading order and
// reports the selected text, a double click selects a word and a triple click a whole text, a tap
// clears it (reported without data), Ctrl+A and Ctrl+C select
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

TEST_F(SelectionArea, ADoubleClickSelectsAWordAndATripleClickTheWholeText)
{
    auto* box = dynamic_cast<SelectionAreaControl*>(ui.host("sel")->element())->selectionBox();
    const qreal wide = ui.rectOf("a").width();
    struct Case {
        const char* id;
        qreal x; // share of the text's width
        int clicks;
        const char* selected;
    };
    const Case cases[] = {
        {"a", 0.8, 2, "world"},
        {"a", 0.1, 2, "Hello"},
        {"b", 0.2, 2, "Second"},
        {"a", 0.8, 3, "Hello world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " x" + std::to_string(c.x) + " clicks " +
                     std::to_string(c.clicks));
        const QPoint where = at(c.id, wide * c.x);
        // The clicks 100 ms apart, with the window system's time stamps.
        const ulong start = ulong(QTest::lastMouseTimestamp) + 1000;
        for (int n = 0; n < c.clicks; ++n) {
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                const bool down = type == QEvent::MouseButtonPress;
                QMouseEvent event(type, where, ui.window->mapToGlobal(where), Qt::LeftButton,
                                  down ? Qt::LeftButton : Qt::NoButton, {});
                event.setTimestamp(start + ulong(100 * n + (down ? 0 : 20)));
                QGuiApplication::sendEvent(ui.window.get(), &event);
            }
        }
        QTest::lastMouseTimestamp = int(start) + 100 * c.clicks + 1000;
        ui.settle();
        EXPECT_EQ(box->selectedText(), QString::fromLatin1(c.selected));
        ASSERT_TRUE(lastChange().has_value());
        EXPECT_EQ(*lastChange(), std::optional<std::string>(c.selected));
        // A single click later clears it.
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, where);
        ui.settle();
        EXPECT_TRUE(box->selectedText().isEmpty());
    }
}

TEST(SelectionAreaErrors, WithoutContentShowsTheError)
{
    UiFixture ui;
    ui.loadView({control("sel", "selectionarea", "v")});
    EXPECT_EQ(ui.shownError("sel").first, "SelectionArea.content must be provided and visible");
}

} // namespace
} // namespace zarn
