// The selection area in a real window: a drag selects across its texts in reading order and
// reports the selected text, a double click selects a word and a triple click a whole text, the
// context menu copies and selects all, a tap clears it (reported without data), Ctrl+A and Ctrl+C select
// all and copy; without content it shows the error.
#include <set>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "ui/controls/images/selection_area_control.h"
#include "ui/controls/inputs/text_context_menu.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/look/interaction_states.h"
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

TEST_F(SelectionArea, ItsContextMenuCopiesTheSelectionAndSelectsAll)
{
    using Action = TextContextMenu::Action;
    auto* box = dynamic_cast<SelectionAreaControl*>(ui.host("sel")->element())->selectionBox();
    const auto menuDepth = [&] {
        MenuLayer* layer = MenuLayer::existing(ui.window.get());
        return layer ? layer->depth() : 0;
    };
    const auto settleMenus = [&] {
        ui.settle();
        MenuLayer* layer = MenuLayer::existing(ui.window.get());
        ui.waitUntil([&] { return !layer || !layer->isAnimating(); });
    };
    // "world" of the first text, by a double click, then a right click on it.
    QTest::mouseDClick(ui.window.get(), Qt::LeftButton, {}, at("a", ui.rectOf("a").width() * 0.8));
    ui.settle();
    ASSERT_EQ(box->selectedText(), QStringLiteral("world"));
    QTest::mouseClick(ui.window.get(), Qt::RightButton, {}, at("a", ui.rectOf("a").width() * 0.8));
    settleMenus();
    ASSERT_EQ(menuDepth(), 1);
    TextContextMenu* menu = box->contextMenu();
    ASSERT_NE(menu, nullptr);
    // Read-only text: only copying and selecting do anything; the selection stayed.
    const std::set<Action> enabled = {Action::copy, Action::selectAll};
    for (const Action action : {Action::undo, Action::redo, Action::cut, Action::copy,
                                Action::paste, Action::remove, Action::selectAll})
        EXPECT_EQ(menu->enabled(action), enabled.count(action) == 1) << int(action);
    EXPECT_EQ(box->selectedText(), QStringLiteral("world"));
    // Only those are listed: Copy, a divider, Select all.
    EXPECT_EQ(MenuLayer::existing(ui.window.get())->panel(0)->request().entries.size(), 3u);
    ui.screenshot("selection-area-menu");

    QGuiApplication::clipboard()->clear();
    menu->entry(Action::copy)->states().onActivate();
    settleMenus();
    EXPECT_EQ(menuDepth(), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("world"));

    // From the keyboard: the area has the focus since the click; the menu's first entry takes it.
    QTest::keyClick(ui.window.get(), Qt::Key_F10, Qt::ShiftModifier);
    settleMenus();
    ASSERT_EQ(menuDepth(), 1);
    menu->entry(Action::selectAll)->states().onActivate();
    settleMenus();
    EXPECT_EQ(box->selectedText(), QStringLiteral("Hello world\nSecond line"));
    EXPECT_FALSE(menu->enabled(Action::selectAll)) << "everything is selected already";
}

TEST(SelectionAreaErrors, WithoutContentShowsTheError)
{
    UiFixture ui;
    ui.loadView({control("sel", "selectionarea", "v")});
    EXPECT_EQ(ui.shownError("sel").first, "SelectionArea.content must be provided and visible");
}

} // namespace
} // namespace zarn
