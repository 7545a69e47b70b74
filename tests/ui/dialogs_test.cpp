// Dialogs and overlays: the alert dialog's and bottom sheet's "open" lifecycle (one "dismiss"
// and the written-back "open" however they close), barrier presses, Escape, focus moved in,
// trapped and given back, the snack bar and banner through the page's message host, removal of
// a showing overlay, and screenshots in light and dark.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/dialogs/alertdialog.h"
#include "ui/controls/dialogs/bottomsheet.h"
#include "ui/controls/dialogs/dialog_layer.h"
#include "ui/controls/dialogs/dialog_route_owner.h"
#include "ui/controls/dialogs/message_host.h"
#include "ui/controls/dialogs/snackbar.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/layout_root.h"
#include "ui/look/accessibility.h"
#include "ui/paint/decorated_box_item.h"
#include "page_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::PageFixture;
using testing::wire;

ordered_json named(ordered_json record, const std::string& slot)
{
    record["n"] = slot;
    return record;
}

// `record` with its attribute names in lower case, as the Python side sends them.
ordered_json lowered(const ordered_json& record)
{
    ordered_json out = ordered_json::object();
    for (auto& [key, value] : record.items())
        out[QString::fromStdString(key).toLower().toStdString()] = value;
    return out;
}

// A page with a view holding a button "pb" and an offstage holding `overlays` (wire objects
// whose parent is "off").
ordered_json pageWith(const std::vector<ordered_json>& overlays,
                      const ordered_json& pageAttrs = ordered_json::object())
{
    ordered_json tree = ordered_json::object();
    std::vector<std::string> ids;
    for (const ordered_json& record : overlays) {
        tree[record["i"].get<std::string>()] = lowered(record);
        if (record["p"] == "off")
            ids.push_back(record["i"]);
    }
    ordered_json page = wire("page", "", "page", {"v", "off"});
    page.update(lowered(pageAttrs));
    tree["page"] = page;
    tree["v"] = wire("v", "page", "view", {"pb"});
    tree["pb"] = wire("pb", "v", "elevatedbutton", {}, {{"text", "Page button"}});
    tree["off"] = wire("off", "page", "offstage", ids);
    return tree;
}

// An alert dialog "dlg" with a title, a content and two actions.
std::vector<ordered_json> alertDialog(ordered_json attrs = ordered_json::object(),
                                      bool withIcon = false)
{
    std::vector<std::string> kids = {"t", "c", "ok", "no"};
    if (withIcon)
        kids.insert(kids.begin(), "ic");
    std::vector<ordered_json> out = {
        wire("dlg", "off", "alertdialog", kids, attrs),
        named(wire("t", "dlg", "text", {}, {{"value", "Delete file?"}}), "title"),
        named(wire("c", "dlg", "text", {}, {{"value", "The file goes for good."}}), "content"),
        named(wire("ok", "dlg", "textbutton", {}, {{"text", "Delete"}}), "action"),
        named(wire("no", "dlg", "textbutton", {}, {{"text", "Cancel"}}), "action")};
    if (withIcon)
        out.push_back(named(wire("ic", "dlg", "icon", {}, {{"name", "delete"}}), "icon"));
    return out;
}

class Dialogs : public PageFixture {
public:
    Dialogs() : PageFixture({480, 400}) {}

    void load(const std::vector<ordered_json>& overlays,
              const ordered_json& pageAttrs = ordered_json::object())
    {
        registerSession(pageWith(overlays, pageAttrs));
        startRouting();
        settle();
    }
    DialogLayer* layer() const { return DialogLayer::existing(window.get()); }
    int routes() const { return layer() ? int(layer()->routes().size()) : 0; }
    // Lets every route and message finish its motion.
    void finish()
    {
        ASSERT_TRUE(waitUntil([this] {
            MessageHost* messages = MessageHost::existing(window.get());
            return (!layer() || !layer()->isAnimating()) && (!messages || !messages->isAnimating());
        }));
        settle();
    }
    void open(const std::string& id, bool value = true)
    {
        updateProps(ordered_json::array({{{"i", id}, {"open", value ? "true" : "false"}}}));
        settle();
        finish();
    }
    bool remembered(const std::string& id) const
    {
        const Control* record = services->store().state().controls.get(id);
        const bool* flag = record ? std::any_cast<bool>(record->state.find("open")) : nullptr;
        return flag && *flag;
    }
    std::string attr(const std::string& id, const std::string& name) const
    {
        const Control* record = services->store().state().controls.get(id);
        return record ? record->attrString(name, "") : "";
    }
    void click(QPointF at)
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at.toPoint());
        settle();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window.get(), k, modifiers);
        settle();
    }
    QQuickItem* focused() const { return window->activeFocusItem(); }
    // The written-back "open" values of `id`, in order.
    std::vector<std::string> writtenOpen(const std::string& id) const
    {
        std::vector<std::string> out;
        for (const auto& [target, props] : session.states)
            if (target == id)
                if (auto it = props.find("open"); it != props.end())
                    out.push_back(it->second);
        return out;
    }
};

TEST(DialogsAlert, OpensOnceAndEndsWithOneDismissHoweverItCloses)
{
    enum class How { barrier, escape, python };
    struct Case {
        How how;
        bool modal;
        bool closes;
    };
    for (const Case& c : {Case{How::barrier, false, true}, Case{How::barrier, true, false},
                          Case{How::escape, false, true}, Case{How::escape, true, false},
                          Case{How::python, false, true}, Case{How::python, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "how " << int(c.how) << " modal " << c.modal);
        Dialogs ui;
        ui.load(alertDialog({{"modal", c.modal ? "true" : "false"}}));
        EXPECT_EQ(ui.routes(), 0);
        ui.open("dlg");
        ASSERT_EQ(ui.routes(), 1);
        EXPECT_TRUE(ui.remembered("dlg"));
        // Opening again while it shows does nothing.
        ui.open("dlg");
        EXPECT_EQ(ui.routes(), 1);
        auto* dialog = dynamic_cast<AlertDialogControl*>(ui.host("dlg")->element());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->surface()->window(), ui.window.get());
        EXPECT_EQ(ui.rectOf("dlg").size(), QSizeF(0, 0)) << "the dialog takes no room";

        switch (c.how) {
        case How::barrier: ui.click({10, 390}); break;
        case How::escape: ui.key(Qt::Key_Escape); break;
        case How::python: ui.open("dlg", false); break;
        }
        ui.finish();
        EXPECT_EQ(ui.routes(), c.closes ? 0 : 1);
        EXPECT_EQ(ui.session.count("dlg", "dismiss"), c.closes ? 1 : 0);
        EXPECT_EQ(ui.writtenOpen("dlg"), c.closes ? std::vector<std::string>{"false"}
                                                  : std::vector<std::string>{});
        EXPECT_EQ(ui.remembered("dlg"), !c.closes);
        if (c.closes)
            EXPECT_EQ(ui.attr("dlg", "open"), "false");
        // The barrier press reached nothing beneath.
        EXPECT_EQ(ui.session.count("pb", "click"), 0);
    }
}

TEST(DialogsAlert, MovesTheFocusInKeepsTabInsideAndGivesItBack)
{
    Dialogs ui;
    ui.load(alertDialog());
    auto* pageButton = ui.box("pb");
    ui.key(Qt::Key_Tab);
    ASSERT_TRUE(isInside(ui.focused(), pageButton)) << "Tab reaches the page's button";
    QQuickItem* before = ui.focused();

    ui.open("dlg");
    auto* dialog = dynamic_cast<AlertDialogControl*>(ui.host("dlg")->element());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(isInside(ui.focused(), ui.box("ok"))) << "the first action takes the focus";
    ui.key(Qt::Key_Tab);
    EXPECT_TRUE(isInside(ui.focused(), ui.box("no")));
    ui.key(Qt::Key_Tab);
    EXPECT_TRUE(isInside(ui.focused(), ui.box("ok"))) << "Tab wraps inside the dialog";
    ui.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(isInside(ui.focused(), ui.box("no")));

    ui.key(Qt::Key_Escape);
    ui.finish();
    EXPECT_EQ(ui.routes(), 0);
    EXPECT_EQ(ui.focused(), before) << "the focus is back where it was";
}

TEST(DialogsAlert, ActionsStayLiveAndTheDialogIsNamedByItsTitle)
{
    Dialogs ui;
    ui.load(alertDialog());
    ui.open("dlg");
    DialogRoute* route = ui.layer()->top();
    ASSERT_TRUE(route);
    EXPECT_EQ(look::accessibleName(route->panel()), QStringLiteral("Delete file?"));
    ui.click(ui.rectOf("ok").center());
    EXPECT_EQ(ui.session.count("ok", "click"), 1) << "an action inside the dialog is pressed";
    ui.updateProps(ordered_json::array({{{"i", "t"}, {"value", "Delete both?"}}}));
    ui.finish();
    EXPECT_EQ(look::accessibleText(ui.box("t")), QStringLiteral("Delete both?"));
    EXPECT_EQ(ui.box("t")->window(), ui.window.get());
}

TEST(DialogsAlert, WithNothingToShowItIsTheErrorElement)
{
    Dialogs ui;
    ui.load({wire("dlg", "off", "alertdialog", {}, {})});
    ui.open("dlg");
    EXPECT_EQ(ui.routes(), 0);
    EXPECT_EQ(ui.shownError("dlg").first,
              QStringLiteral("AlertDialog has nothing to display. Provide at minimum one of the "
                             "following: title, content, actions"));
    EXPECT_FALSE(ui.remembered("dlg"));
}

TEST(DialogsAlert, OpenFlippedWithinOneFrameEndsInAgreement)
{
    Dialogs ui;
    ui.load(alertDialog());
    for (const char* value : {"true", "false", "true", "false", "true"})
        ui.services->store().dispatch(UpdateControlPropsAction{
            UpdateControlPropsPayload{{AttrMap{{"i", "dlg"}, {"open", value}}}}});
    ui.settle();
    ui.finish();
    // Whatever the order of the writes, the window and both sides agree, and every dialog
    // that ended was dismissed once.
    const bool shown = ui.routes() == 1;
    EXPECT_EQ(shown, ui.attr("dlg", "open") == "true");
    EXPECT_EQ(shown, ui.remembered("dlg"));
    EXPECT_LE(ui.routes(), 1);
    EXPECT_EQ(ui.session.count("dlg", "dismiss"), int(ui.writtenOpen("dlg").size()));
}

// Removing an overlay while it shows leaves a window that takes input.
TEST(DialogsRemoval, AShowingOverlayRemovedLeavesAWindowThatTakesInput)
{
    struct Case {
        const char* id;
        std::vector<ordered_json> records;
    };
    const std::vector<Case> cases = {
        {"dlg", alertDialog()},
        {"bs",
         {wire("bs", "off", "bottomsheet", {"bst"}, {{"showDragHandle", "true"}}),
          named(wire("bst", "bs", "text", {}, {{"value", "Sheet"}}), "content")}},
        {"sb",
         {wire("sb", "off", "snackbar", {"sbt"}, {{"action", "Undo"}, {"duration", "100000"}}),
          named(wire("sbt", "sb", "text", {}, {{"value", "Saved"}}), "content")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Dialogs ui;
        ui.load(c.records);
        ui.open(c.id);
        MessageHost* messages = MessageHost::existing(ui.window.get());
        EXPECT_TRUE(ui.routes() == 1 || (messages && messages->currentSnackBar()));
        ui.send(ordered_json{{"action", "removeControl"},
                             {"payload", {{"ids", {c.id}}}}}
                    .dump());
        ui.settle();
        EXPECT_EQ(ui.routes(), 0);
        EXPECT_TRUE(!messages || !messages->currentSnackBar());
        ui.click(ui.rectOf("pb").center());
        EXPECT_EQ(ui.session.count("pb", "click"), 1) << "the page takes input again";
        EXPECT_EQ(ui.session.count(c.id, "dismiss"), std::string(c.id) == "sb" ? 0 : 1);
    }
}

TEST(DialogsSheet, SlidesUpAndClosesByBarrierDragOrPython)
{
    enum class How { barrier, drag, python, escape };
    struct Case {
        How how;
        bool dismissible;
        bool closes;
    };
    for (const Case& c : {Case{How::barrier, true, true}, Case{How::barrier, false, false},
                          Case{How::drag, true, true}, Case{How::python, false, true},
                          Case{How::escape, true, true}, Case{How::escape, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "how " << int(c.how) << " dismissible "
                                        << c.dismissible);
        Dialogs ui;
        ui.load({wire("bs", "off", "bottomsheet", {"bst"},
                      {{"showDragHandle", "true"},
                       {"enableDrag", "true"},
                       {"dismissible", c.dismissible ? "true" : "false"}}),
                 named(wire("bst", "bs", "text", {}, {{"value", "Sheet body"}}), "content")});
        ui.open("bs");
        ASSERT_EQ(ui.routes(), 1);
        auto* sheet = dynamic_cast<BottomSheetControl*>(ui.host("bs")->element());
        ASSERT_TRUE(sheet);
        const QRectF rect(sheet->sheet()->mapToScene(QPointF(0, 0)), sheet->sheet()->size());
        EXPECT_NEAR(rect.bottom(), 400, 0.5) << "at the bottom edge";
        EXPECT_EQ(rect.width(), 480);
        EXPECT_EQ(sheet->dragHandle()->size(), QSizeF(32, 4));
        switch (c.how) {
        case How::barrier: ui.click({10, 10}); break;
        case How::escape: ui.key(Qt::Key_Escape); break;
        case How::python: ui.open("bs", false); break;
        case How::drag: {
            // From the handle down to the window's bottom edge.
            const QPoint from(int(rect.center().x()), int(rect.top()) + 8);
            const int travel = 399 - from.y();
            QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, from);
            for (int dy = 4; dy <= travel; dy += 4)
                QTest::mouseMove(ui.window.get(), from + QPoint(0, dy), 5);
            QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, from + QPoint(0, travel), 5);
            ui.settle();
            break;
        }
        }
        ui.finish();
        EXPECT_EQ(ui.routes(), c.closes ? 0 : 1);
        EXPECT_EQ(ui.session.count("bs", "dismiss"), c.closes ? 1 : 0);
        EXPECT_EQ(ui.remembered("bs"), !c.closes);
    }
}

TEST(DialogsSnackBar, ShowsAfterTheFrameWritesOpenBackAndTimesOut)
{
    Dialogs ui;
    ui.load({wire("sb", "off", "snackbar", {"sbt"}, {{"action", "Undo"}, {"duration", "300"}}),
             named(wire("sbt", "sb", "text", {}, {{"value", "Message sent"}}), "content")});
    ui.open("sb");
    MessageHost* messages = MessageHost::existing(ui.window.get());
    ASSERT_TRUE(messages);
    auto* snack = dynamic_cast<SnackBarControl*>(ui.host("sb")->element());
    ASSERT_TRUE(snack);
    EXPECT_EQ(messages->currentSnackBar(), snack->surface());
    EXPECT_EQ(ui.writtenOpen("sb"), std::vector<std::string>{"false"});
    EXPECT_EQ(ui.attr("sb", "open"), "false");
    EXPECT_TRUE(ui.waitUntil([&] { return ui.session.count("sb", "visible") == 1; }));
    const QRectF rect(snack->surface()->mapToScene(QPointF(0, 0)), snack->surface()->size());
    EXPECT_NEAR(rect.bottom(), 400, 0.5) << "a fixed snack bar sits on the bottom edge";
    EXPECT_EQ(rect.width(), 480);
    EXPECT_EQ(rect.height(), 48) << "one line";
    // Its time runs out and it goes.
    EXPECT_TRUE(ui.waitUntil([&] { return !messages->currentSnackBar(); }));
    // Open again: it shows again.
    ui.open("sb");
    EXPECT_EQ(messages->currentSnackBar(), snack->surface());
    EXPECT_EQ(ui.writtenOpen("sb").size(), 2u);
    ui.click(QRectF(snack->actionButton()->mapToScene(QPointF(0, 0)),
                    snack->actionButton()->size())
                 .center());
    EXPECT_EQ(ui.session.count("sb", "action"), 1);
    ui.finish();
    EXPECT_FALSE(messages->currentSnackBar()) << "the action hides it";
}

TEST(DialogsSnackBar, ANewSnackBarReplacesTheOneShowingAndTheHostQueuesInOrder)
{
    Dialogs ui;
    ui.load({wire("a", "off", "snackbar", {"at"}, {{"duration", "100000"}}),
             named(wire("at", "a", "text", {}, {{"value", "First"}}), "content"),
             wire("b", "off", "snackbar", {"bt"},
                  {{"duration", "100000"}, {"behavior", "floating"}, {"width", "300"}}),
             named(wire("bt", "b", "text", {}, {{"value", "Second"}}), "content"),
             wire("u", "off", "snackbar", {"ut"}, {{"behavior", "sideways"}}),
             named(wire("ut", "u", "text", {}, {{"value", "Unknown behaviour"}}), "content")});
    ui.open("a");
    ui.open("b");
    MessageHost* messages = MessageHost::existing(ui.window.get());
    auto* b = dynamic_cast<SnackBarControl*>(ui.host("b")->element());
    ASSERT_TRUE(messages && b);
    EXPECT_EQ(messages->currentSnackBar(), b->surface()) << "the second replaces the first";
    const QRectF rect(b->surface()->mapToScene(QPointF(0, 0)), b->surface()->size());
    EXPECT_EQ(rect.width(), 300) << "a floating snack bar of a width, centred";
    EXPECT_NEAR(rect.center().x(), 240, 0.5);
    // An unknown behaviour is the fixed one.
    ui.open("u");
    auto* u = dynamic_cast<SnackBarControl*>(ui.host("u")->element());
    EXPECT_EQ(QRectF(u->surface()->mapToScene(QPointF(0, 0)), u->surface()->size()).width(), 480);

    // The host itself shows queued messages one after the other, in order.
    auto* first = new layout::ConstrainedBox();
    auto* second = new layout::ConstrainedBox();
    first->setFixedSize(100, 20);
    second->setFixedSize(100, 20);
    std::vector<int> gone;
    messages->removeCurrentSnackBar();
    messages->showSnackBar({first, false, {}, std::nullopt, 0, nullptr, [&] { gone.push_back(1); }});
    messages->showSnackBar({second, false, {}, std::nullopt, 0, nullptr, [&] { gone.push_back(2); }});
    EXPECT_EQ(messages->currentSnackBar(), first);
    EXPECT_TRUE(ui.waitUntil([&] { return gone.size() == 2; }));
    EXPECT_EQ(gone, (std::vector<int>{1, 2}));
    delete first;
    delete second;
}

TEST(DialogsBanner, ShowsAtTheTopWhileOpenAndSaysSo)
{
    Dialogs ui;
    ui.load({wire("bn", "off", "banner", {"bnt", "bna"}, {}),
             named(wire("bnt", "bn", "text", {}, {{"value", "You are offline."}}), "content"),
             named(wire("bna", "bn", "textbutton", {}, {{"text", "Retry"}}), "action"),
             wire("bx", "off", "banner", {"bxt"}, {}),
             named(wire("bxt", "bx", "text", {}, {{"value", "No actions"}}), "content")});
    ui.open("bn");
    MessageHost* messages = MessageHost::existing(ui.window.get());
    ASSERT_TRUE(messages && messages->currentBanner());
    EXPECT_NEAR(messages->currentBanner()->mapToScene(QPointF(0, 0)).y(), 0, 0.5);
    EXPECT_EQ(ui.session.count("bn", "visible"), 1);
    EXPECT_TRUE(ui.writtenOpen("bn").empty()) << "a banner never writes open back";
    ui.open("bn", false);
    EXPECT_FALSE(messages->currentBanner());
    ui.open("bx");
    EXPECT_EQ(ui.shownError("bx").first,
              QStringLiteral("Banner.actions must be provided and at least one action should be "
                             "visible"));
}

TEST(DialogsScreenshots, LightAndDark)
{
    for (const char* mode : {"light", "dark"}) {
        SCOPED_TRACE(mode);
        {
            Dialogs ui;
            ui.load(alertDialog({}, true), {{"themeMode", mode}});
            ui.open("dlg");
            const QImage image = ui.screenshot(QStringLiteral("dialogs_alert_%1").arg(mode));
            auto* dialog = dynamic_cast<AlertDialogControl*>(ui.host("dlg")->element());
            const QRectF surface(dialog->surface()->mapToScene(QPointF(0, 0)),
                                 dialog->surface()->size());
            EXPECT_GE(surface.width(), 280);
            // The surface paints its container colour, dark in the dark theme.
            const Color container = *dialog->surface()->look().decoration->color;
            const QColor fill = image.pixelColor((surface.topLeft() + QPointF(40, 8)).toPoint());
            EXPECT_EQ(fill.rgb(), QColor::fromRgba(container).rgb());
            EXPECT_EQ(fill.lightness() < 128, std::string(mode) == "dark");
        }
        {
            Dialogs ui;
            ui.load({wire("bs", "off", "bottomsheet", {"bst"}, {{"showDragHandle", "true"}}),
                     named(wire("bst", "bs", "text", {}, {{"value", "A sheet with its handle"}}),
                           "content")},
                    {{"themeMode", mode}});
            ui.open("bs");
            ui.screenshot(QStringLiteral("dialogs_sheet_%1").arg(mode));
        }
        {
            Dialogs ui;
            ui.load({wire("sb", "off", "snackbar", {"sbt"},
                          {{"action", "Undo"}, {"showCloseIcon", "true"}, {"duration", "100000"},
                           {"behavior", "floating"}}),
                     named(wire("sbt", "sb", "text", {}, {{"value", "Photo archived"}}), "content"),
                     wire("bn", "off", "banner", {"bnt", "bna"}, {}),
                     named(wire("bnt", "bn", "text", {}, {{"value", "You are offline."}}),
                           "content"),
                     named(wire("bna", "bn", "textbutton", {}, {{"text", "Retry"}}), "action")},
                    {{"themeMode", mode}});
            ui.open("sb");
            ui.open("bn");
            ui.screenshot(QStringLiteral("dialogs_messages_%1").arg(mode));
        }
    }
}

} // namespace
} // namespace zarn
