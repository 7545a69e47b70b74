// Dialogs and overlays: the alert dialog's and bottom sheet's "open" lifecycle (one "dismiss"
// and the written-back "open" however they close), barrier presses, Escape, focus moved in,
// trapped and given back, the snack bar and banner through the page's message host, removal of
// a showing overlay, and screenshots in light and dark.
#include <gtest/gtest.h>

#include <QtGui/QInputMethodEvent>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/dialogs/alertdialog.h"
#include "ui/controls/dialogs/bottomsheet.h"
#include "ui/controls/dialogs/date_picker_panel.h"
#include "ui/controls/dialogs/datepicker.h"
#include "ui/controls/dialogs/dialog_layer.h"
#include "ui/controls/dialogs/dialog_route_owner.h"
#include "ui/controls/dialogs/message_host.h"
#include "ui/controls/dialogs/snackbar.h"
#include "ui/controls/dialogs/time_picker_panel.h"
#include "ui/controls/dialogs/timepicker.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/layout_root.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/paint/decorated_box_item.h"
#include "dialogs_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::Dialogs;
using testing::named;
using testing::wire;

// An alert dialog "dlg" with a title, a content and two actions.
std::vector<ordered_json> alertDialog(ordered_json attrs = ordered_json::object(),
                                      bool withIcon = false)
{
    // The order of these ids matters to the tests: "ok" stands before "no", so the focus test
    // expects "ok" to take the focus first and Tab to go on to "no". An id listed here also needs
    // a record below with "dlg" as its parent.
    std::vector<std::string> kids = {"t", "c", "ok", "no"};
    if (withIcon)
        kids.insert(kids.begin(), "ic");
    // Only "dlg" has "off" as its parent, so `pageWith` lists it alone among the offstage
    // children; the others hang from the dialog. `named` writes the slot each child fills into
    // "n", and both buttons share the "action" slot.
    std::vector<ordered_json> out = {
        wire("dlg", "off", "alertdialog", kids, attrs),
        named(wire("t", "dlg", "text", {}, {{"value", "Delete file?"}}), "title"),
        named(wire("c", "dlg", "text", {}, {{"value", "The file goes for good."}}), "content"),
        named(wire("ok", "dlg", "textbutton", {}, {{"text", "Delete"}}), "action"),
        named(wire("no", "dlg", "textbutton", {}, {{"text", "Cancel"}}), "action")};
    // The icon's id leads the list of children while its record comes last. `pageWith` files
    // records under their ids, so a record is found by its id and not by its place in this vector.
    if (withIcon)
        out.push_back(named(wire("ic", "dlg", "icon", {}, {{"name", "delete"}}), "icon"));
    return out;
}

// Runs the same open and close with a fresh window per case, so event counts and written-back
// values start from nothing. A modal dialog holds against the barrier and Escape, but Python can
// still close it. Whatever closes it, the outcome has to be the same: one "dismiss" and one
// written "false".
TEST(DialogsAlert, OpensOnceAndEndsWithOneDismissHoweverItCloses)
{
    enum class How { barrier, escape, python };
    struct Case {
        How how;
        bool modal;
        bool closes;
    };
    // Read a row as cause, modal, closes. For {barrier, true, false} the click must leave one
    // route, no "dismiss", nothing written back and the state still open. For {python, true, true}
    // the same modal dialog goes, with one "dismiss" and one "false".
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
        // The control's element sits in the page, while the surface it shows is a separate item.
        // That is why the surface is checked for being in the same window, and the control's own
        // rectangle for being empty.
        auto* dialog = dynamic_cast<AlertDialogControl*>(ui.host("dlg")->element());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->surface()->window(), ui.window.get());
        EXPECT_EQ(ui.rectOf("dlg").size(), QSizeF(0, 0)) << "the dialog takes no room";

        switch (c.how) {
        // The point is 10 pixels from the left and bottom edges of the 480 by 400 window, where
        // the barrier and not the dialog's surface has to be. A larger dialog or a smaller window
        // could put the surface under it and change what the case tests.
        case How::barrier: ui.click({10, 390}); break;
        case How::escape: ui.key(Qt::Key_Escape); break;
        case How::python: ui.open("dlg", false); break;
        }
        ui.finish();
        EXPECT_EQ(ui.routes(), c.closes ? 0 : 1);
        EXPECT_EQ(ui.session.count("dlg", "dismiss"), c.closes ? 1 : 0);
        // "false" is expected once even when Python itself sent it: the write back belongs to the
        // closing and not to what caused it. A dialog that stays must not have written anything,
        // not even "true".
        EXPECT_EQ(ui.writtenOpen("dlg"), c.closes ? std::vector<std::string>{"false"}
                                                  : std::vector<std::string>{});
        // The "open" flag lives in two places: the control's state, read by `remembered`, and its
        // attribute, read by `attr`. They have to agree after a close, or a later open would be
        // compared with a stale value.
        EXPECT_EQ(ui.remembered("dlg"), !c.closes);
        if (c.closes)
            EXPECT_EQ(ui.attr("dlg", "open"), "false");
        // The barrier press reached nothing beneath.
        EXPECT_EQ(ui.session.count("pb", "click"), 0);
    }
}

// The steps build on each other: the page's button must have the focus before the dialog opens, or
// there would be nothing to give back. The dialog has two actions, so two Tabs from the first must
// come round to it again, and one step back from there must reach the second.
TEST(DialogsAlert, MovesTheFocusInKeepsTabInsideAndGivesItBack)
{
    Dialogs ui;
    ui.load(alertDialog());
    auto* pageButton = ui.box("pb");
    ui.key(Qt::Key_Tab);
    ASSERT_TRUE(isInside(ui.focused(), pageButton)) << "Tab reaches the page's button";
    // Keeps the very item that has the focus, which may lie inside the button. The last check
    // compares with this pointer, so landing on another item of the same button would not pass.
    QQuickItem* before = ui.focused();

    ui.open("dlg");
    auto* dialog = dynamic_cast<AlertDialogControl*>(ui.host("dlg")->element());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(isInside(ui.focused(), ui.box("ok"))) << "the first action takes the focus";
    ui.key(Qt::Key_Tab);
    EXPECT_TRUE(isInside(ui.focused(), ui.box("no")));
    ui.key(Qt::Key_Tab);
    EXPECT_TRUE(isInside(ui.focused(), ui.box("ok"))) << "Tab wraps inside the dialog";
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier set. The test
    // sends that pair to step backwards as a real keyboard would.
    ui.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(isInside(ui.focused(), ui.box("no")));

    ui.key(Qt::Key_Escape);
    ui.finish();
    EXPECT_EQ(ui.routes(), 0);
    EXPECT_EQ(ui.focused(), before) << "the focus is back where it was";
}

// The dialog's children are shown on a layer above the page, so this checks that they still behave
// as controls: a press reaches Python as an event, and a new attribute value reaches the text
// while the dialog is up.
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
    // The update is sent after the press on "ok". The title must still be in the window
    // afterwards, so pressing an action alone does not take the dialog down.
    ui.updateProps(ordered_json::array({{{"i", "t"}, {"value", "Delete both?"}}}));
    ui.finish();
    EXPECT_EQ(look::accessibleText(ui.box("t")), QStringLiteral("Delete both?"));
    EXPECT_EQ(ui.box("t")->window(), ui.window.get());
}

// With no title, content or action there is nothing to build a route from. The open request must
// end as an error shown in the control's place, with no route on the layer and no "open" kept in
// its state, so no barrier is left covering the page.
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
    // Dispatches straight to the store without settling in between, so the five values pile up
    // before the window handles them. `ui.open` would not do, as it settles and waits for the
    // motion after each change.
    for (const char* value : {"true", "false", "true", "false", "true"})
        ui.services->store().dispatch(UpdateControlPropsAction{
            UpdateControlPropsPayload{{AttrMap{{"i", "dlg"}, {"open", value}}}}});
    ui.settle();
    ui.finish();
    // Whatever the order of the writes, the window and both sides agree, and every dialog
    // that ended was dismissed once.
    const bool shown = ui.routes() == 1;
    // The test does not say whether the dialog ends up open or closed, only that the layer, the
    // attribute and the state tell the same story. If the dialog closed twice on the way, two
    // "dismiss" events must match two written-back values.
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
    // One overlay of each kind, with the children it needs. The snack bar gets a very long
    // duration so that it cannot run out by itself; it must still be showing when the removal
    // arrives.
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
        // `existing` only looks the host up, so the pointer may be null when no message was shown.
        // Dialogs and sheets count as routes on the dialog layer, while a snack bar belongs to the
        // message host, hence the either-or check that follows.
        MessageHost* messages = MessageHost::existing(ui.window.get());
        EXPECT_TRUE(ui.routes() == 1 || (messages && messages->currentSnackBar()));
        // Sent as a raw message with the ids to remove, so it takes the same way in as a removal
        // from Python. The overlay gets no close request first and has to clear its barrier, focus
        // and motion on its own.
        ui.send(ordered_json{{"action", "removeControl"},
                             {"payload", {{"ids", {c.id}}}}}
                    .dump());
        ui.settle();
        EXPECT_EQ(ui.routes(), 0);
        EXPECT_TRUE(!messages || !messages->currentSnackBar());
        // A barrier left behind would swallow this click, so the button's event shows that the
        // layer is really gone.
        ui.click(ui.rectOf("pb").center());
        EXPECT_EQ(ui.session.count("pb", "click"), 1) << "the page takes input again";
        // A dialog or sheet that is removed while showing still reports its one "dismiss". A snack
        // bar reports none.
        EXPECT_EQ(ui.session.count(c.id, "dismiss"), std::string(c.id) == "sb" ? 0 : 1);
    }
}

// Follows the alert dialog's rule for a sheet: "dismissible" decides whether the barrier and
// Escape may close it, and Python may close it in either case. A drag is one more way to close,
// and it too must end in a single "dismiss".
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
        // Measured after `open` has let the motion finish, so this is the sheet's resting place.
        // The drag below starts from it; measured during the slide, the press could miss the
        // handle.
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
            // The last pixel row of a 400 high window is 399, so the drag ends at the bottom edge
            // without leaving the window. A press at y 300, for example, gives a travel of 99.
            const int travel = 399 - from.y();
            QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, from);
            // The pointer moves in steps of 4 pixels, so that the sheet sees a drag and not a
            // single jump. With a travel of 99 the last step is at 96, and the release below
            // covers the remaining 3.
            for (int dy = 4; dy <= travel; dy += 4)
                QTest::mouseMove(ui.window.get(), from + QPoint(0, dy), 5);
            QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, from + QPoint(0, travel), 5);
            // The other ways to close go through fixture helpers that settle by themselves. The
            // drag drives QTest directly, so it has to settle here.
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

// A snack bar differs from a dialog in when it writes back: "open" returns to "false" while the
// bar is still showing, not when it goes. From then on its own duration or its action decides when
// it leaves.
TEST(DialogsSnackBar, ShowsAfterTheFrameWritesOpenBackAndTimesOut)
{
    Dialogs ui;
    // The duration is a balance. It has to outlast the opening motion, or the checks on the
    // showing bar would find nothing, and it has to be short enough for the wait on its end to
    // succeed.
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
    // Waited for and not read at once, because the event may reach the session after the bar has
    // become the current one.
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
    // One "false" is written for each opening. Since the first had already put the attribute back
    // to "false", the second "true" was a real change and not a repeat.
    EXPECT_EQ(ui.writtenOpen("sb").size(), 2u);
    ui.click(QRectF(snack->actionButton()->mapToScene(QPointF(0, 0)),
                    snack->actionButton()->size())
                 .center());
    // The press is reported on the snack bar itself, as "action" under "sb", because the button
    // comes from its attribute and is not a control with an id of its own.
    EXPECT_EQ(ui.session.count("sb", "action"), 1);
    ui.finish();
    EXPECT_FALSE(messages->currentSnackBar()) << "the action hides it";
}

// A swipe in the snack bar's dismiss direction (down unless given) past 40 % of its size takes
// it away; a short one, or one the other way, puts it back where it was.
TEST(DialogsSnackBar, SwipesAwayInItsDismissDirection)
{
    struct Case {
        const char* direction; // absent: down
        QPoint travel;
        bool gone;
    };
    // The distances sit on either side of the 40 % mark. A bar 48 high, as in the test above,
    // needs more than 19.2 pixels, so 22 takes it away and 8 does not. Across a width of 480 the
    // mark is 192, so 300 is enough, but only in the direction allowed.
    const Case cases[] = {
        {nullptr, {0, 22}, true},          {nullptr, {0, 8}, false},
        {nullptr, {0, -22}, false},        {"horizontal", {-300, 0}, true},
        {"endToStart", {300, 0}, false},   {"startToEnd", {300, 0}, true},
        {"none", {0, 22}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction ? c.direction : "absent") + " " +
                     std::to_string(c.travel.x()) + "," + std::to_string(c.travel.y()));
        Dialogs ui;
        ordered_json attrs = {{"duration", "60000"}};
        // Without a direction the attribute is left out altogether, so that the control's own
        // default is what gets tested.
        if (c.direction)
            attrs["dismissDirection"] = c.direction;
        ui.load({wire("sb", "off", "snackbar", {"sbt"}, attrs),
                 named(wire("sbt", "sb", "text", {}, {{"value", "Message sent"}}), "content")});
        ui.open("sb");
        MessageHost* messages = MessageHost::existing(ui.window.get());
        auto* snack = dynamic_cast<SnackBarControl*>(ui.host("sb")->element());
        ASSERT_TRUE(messages && snack);
        // The rectangle taken next is what a failed swipe is compared with, exactly and without
        // tolerance, so the bar must have stopped moving first.
        ASSERT_TRUE(ui.waitUntil([&] { return !messages->isAnimating(); }));
        const QRectF before(snack->surface()->mapToScene(QPointF(0, 0)), snack->surface()->size());
        // Pressing 2 pixels below the top edge leaves room for the downward swipe: from y 354, 22
        // pixels lead to 376, still inside a 400 high window. Sideways swipes do leave it, as 300
        // from the middle at x 240 ends at -60 or 540, and the bar must go on following the
        // pointer there.
        const QPoint from(int(before.center().x()), int(before.top()) + 2);
        const int steps = 10;
        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, from);
        // Each position is worked out from the start, multiplying before dividing, so rounding
        // does not add up. For a travel of 22 the first step is 2.2, rounded to 2, and the tenth
        // is exactly 22, the point where the button is released.
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(ui.window.get(), from + c.travel * i / steps, 20);
        // The pointer rests for 200 ms at the end before the release, so that the distance covered
        // is what counts and little speed is left in the gesture.
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, from + c.travel, 200);
        ui.settle();
        EXPECT_EQ(messages->currentSnackBar() == nullptr, c.gone);
        if (!c.gone)
            EXPECT_EQ(QRectF(snack->surface()->mapToScene(QPointF(0, 0)), snack->surface()->size()), before);
    }
}

TEST(DialogsSnackBar, ANewSnackBarReplacesTheOneShowingAndTheHostQueuesInOrder)
{
    Dialogs ui;
    // "a" and "b" last so long that neither can time out here: if "a" is gone after "b" opens, it
    // was replaced. "u" carries a behaviour that is not known, to see what it falls back to.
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
    // Half of the 480 wide window is 240, so a bar of 300 has to run from x 90 to 390.
    EXPECT_NEAR(rect.center().x(), 240, 0.5);
    // An unknown behaviour is the fixed one.
    ui.open("u");
    auto* u = dynamic_cast<SnackBarControl*>(ui.host("u")->element());
    EXPECT_EQ(QRectF(u->surface()->mapToScene(QPointF(0, 0)), u->surface()->size()).width(), 480);

    // The host itself shows queued messages one after the other, in order.
    auto* first = new layout::ConstrainedBox();
    // Both boxes are created and deleted by the test. The host shows them without taking
    // ownership, and a second delete would follow if it did.
    auto* second = new layout::ConstrainedBox();
    first->setFixedSize(100, 20);
    second->setFixedSize(100, 20);
    std::vector<int> gone;
    // Takes away the bar still showing from "u", so that the queue starts empty and `first` can
    // become current at once.
    messages->removeCurrentSnackBar();
    messages->showSnackBar({first, false, {}, std::nullopt, 0, nullptr, [&] { gone.push_back(1); }});
    // Queuing a second message must not push out the first: `first` is still current afterwards.
    // Calling the host directly therefore waits its turn, whereas opening a second snack bar
    // control above replaced the one showing.
    messages->showSnackBar({second, false, {}, std::nullopt, 0, nullptr, [&] { gone.push_back(2); }});
    EXPECT_EQ(messages->currentSnackBar(), first);
    // Waits for both callbacks, which write to the local `gone` by reference and so must have run
    // before the test ends. It also has to come before the deletes below, while the host may still
    // be showing the boxes.
    EXPECT_TRUE(ui.waitUntil([&] { return gone.size() == 2; }));
    EXPECT_EQ(gone, (std::vector<int>{1, 2}));
    delete first;
    delete second;
}

// A banner stays as long as "open" is true and leaves only when Python says so here; it has no
// duration. The second banner, "bx", has content but no action, which is enough to turn it into an
// error.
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

// The page's locale: American English, whose short dates read month/day/year.
const ordered_json kEnglishPage = {
    {"localeConfiguration",
     R"({"supported_locales": [{"language_code": "en", "country_code": "US"}],
         "current_locale": {"language_code": "en", "country_code": "US"}})"}};

QRectF sceneRect(QQuickItem* item)
{
    return QRectF(item->mapToScene(QPointF(0, 0)), item->size());
}

// Types `text` into the window's focused item, one key at a time.
void typeText(Dialogs& ui, const QString& text)
{
    // The keys go to the window and reach whatever has the focus, so the field must be focused
    // before this is called. `toLatin1` gives 0 for a character outside Latin-1, so only text
    // within that set can be typed.
    for (const QChar c : text)
        QTest::keyClick(ui.window.get(), c.toLatin1());
    ui.settle();
}

DatePickerPanel* datePanel(Dialogs& ui)
{
    // Looks for the id "dp", so a test that uses this helper has to give its picker that id. The
    // result is null when the element is not a date picker or has no panel, and the callers assert
    // on it before going on.
    auto* picker = dynamic_cast<DatePickerControl*>(ui.host("dp")->element());
    return picker ? picker->panel() : nullptr;
}

// Closing a date picker always comes with a value. Confirming sends "change" with the picked date,
// and cancelling sends "dismiss" with the date it started from. Text that is no valid date does
// neither: the picker stays open and shows an error.
TEST(DialogsDatePicker, PicksByPointerAndByTypingAndCancelsWithTheValueItHad)
{
    enum class How { day, typed, cancel, escape, outOfRange, noDate };
    struct Case {
        How how;
        ordered_json attrs;
        const char* event;       // sent when it closes; empty: it stays open
        const char* value;       // the event's data and the written-back value
    };
    // A picked or typed date comes back at midnight, so day 17 gives "2024-05-17T00:00:00.000". A
    // cancelled picker returns what it had, including a time of day such as 10:20:30. With no
    // value at all, the current date stands in for it. In the out of range row, June 3 lies after
    // the last date, May 31.
    const std::vector<Case> cases = {
        {How::day, {{"value", "2024-05-01T00:00:00.000"}}, "change", "2024-05-17T00:00:00.000"},
        {How::typed, {{"value", "2024-05-01"}, {"datePickerEntryMode", "input"}}, "change",
         "2024-06-03T00:00:00.000"},
        {How::cancel, {{"currentDate", "2024-01-02"}}, "dismiss", "2024-01-02T00:00:00.000"},
        {How::escape, {{"value", "2024-05-01T10:20:30.000"}}, "dismiss", "2024-05-01T10:20:30.000"},
        {How::outOfRange,
         {{"value", "2024-05-01"}, {"lastDate", "2024-05-31"}, {"datePickerEntryMode", "input"}},
         "", ""},
        {How::noDate, {{"value", "2024-05-01"}, {"datePickerEntryMode", "input"}}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.how));
        Dialogs ui;
        ui.load({wire("dp", "off", "datepicker", {}, c.attrs)}, kEnglishPage);
        ui.open("dp");
        ASSERT_EQ(ui.routes(), 1);
        DatePickerPanel* panel = datePanel(ui);
        ASSERT_TRUE(panel);
        auto press = [&](QQuickItem* item) { ui.press(item); };
        // The field already holds the picker's date, so it is emptied first, or the typed text
        // would join what is there. Nothing is clicked: the typing relies on the field having
        // taken the focus when the picker opened in input mode.
        auto type = [&](const QString& text) {
            panel->field()->setText({});
            typeText(ui, text);
            ui.key(Qt::Key_Return);
        };
        switch (c.how) {
        case How::day:
            EXPECT_EQ(panel->shownMonth(), QDate(2024, 5, 1));
            press(panel->dayButton(17));
            EXPECT_EQ(look::accessibleName(panel->dayButton(17)),
                      QLocale().toString(QDate(2024, 5, 17), QLocale::LongFormat));
            // Pressing a day only selects it. The picker closes and reports the change when OK is
            // pressed.
            press(panel->okButton());
            break;
        case How::typed:
            EXPECT_TRUE(isInside(ui.focused(), panel->field())) << "the field takes the keys";
            type(QStringLiteral("6/3/2024"));
            break;
        case How::cancel: press(panel->cancelButton()); break;
        case How::escape: ui.key(Qt::Key_Escape); break;
        case How::outOfRange:
            type(QStringLiteral("6/3/2024"));
            EXPECT_EQ(panel->fieldError(), QStringLiteral("Out of range."));
            break;
        case How::noDate:
            type(QStringLiteral("june third"));
            EXPECT_EQ(panel->fieldError(), QStringLiteral("Invalid format."));
            break;
        }
        ui.finish();
        const bool closes = *c.event != 0;
        EXPECT_EQ(ui.routes(), closes ? 0 : 1);
        if (closes) {
            EXPECT_TRUE(ui.hasEvent("dp", c.event, std::string(c.value)));
            // The two events exclude each other, so their counts together must be exactly one,
            // whichever way the picker closed.
            EXPECT_EQ(ui.session.count("dp", "change") + ui.session.count("dp", "dismiss"), 1);
            EXPECT_EQ(ui.attr("dp", "value"), c.value);
            EXPECT_EQ(ui.attr("dp", "open"), "false");
        }
        EXPECT_EQ(ui.remembered("dp"), !closes);
    }
}

TEST(DialogsDatePicker, KeepsOutOfRangeDaysOutAndSwitchesModes)
{
    Dialogs ui;
    // The range covers parts of two months, May 5 to June 20, 2024. May has no earlier month with
    // a day in range and June no later one, so the arrow buttons must be disabled in turn at
    // either end.
    ui.load({wire("dp", "off", "datepicker", {},
                  {{"value", "2024-05-10"}, {"firstDate", "2024-05-05"}, {"lastDate", "2024-06-20"}})},
            kEnglishPage);
    ui.open("dp");
    DatePickerPanel* panel = datePanel(ui);
    ASSERT_TRUE(panel);
    ui.press(panel->dayButton(3));
    EXPECT_EQ(panel->selected(), QDate(2024, 5, 10)) << "a day before the first date stays out";
    EXPECT_TRUE(panel->previousButton()->states().has(WidgetState::disabled));
    ui.press(panel->nextButton());
    EXPECT_EQ(panel->shownMonth(), QDate(2024, 6, 1));
    EXPECT_TRUE(panel->nextButton()->states().has(WidgetState::disabled));
    ui.press(panel->dayButton(20));
    EXPECT_EQ(panel->selected(), QDate(2024, 6, 20));
    // Switching modes carries the selection along: June 20, picked on the calendar, shows in the
    // field as 6/20/2024 in the page's American format. The switch is also reported to Python,
    // once in each direction.
    ui.press(panel->switchButton());
    EXPECT_TRUE(panel->inputMode());
    EXPECT_TRUE(ui.hasEvent("dp", "entryModeChange", std::string("input")));
    EXPECT_EQ(panel->field()->text(), QStringLiteral("6/20/2024"));
    // Python's "open" false leaves a showing picker alone.
    ui.open("dp", false);
    EXPECT_EQ(ui.routes(), 1);
    ui.press(panel->switchButton());
    EXPECT_TRUE(ui.hasEvent("dp", "entryModeChange", std::string("calendar")));
    // The year picker.
    ui.press(panel->monthButton());
    ASSERT_TRUE(panel->yearMode());
    ASSERT_TRUE(panel->yearButton(2024));
    // Picking a year returns to the month view with that year shown; it does not close the picker.
    ui.press(panel->yearButton(2024));
    EXPECT_FALSE(panel->yearMode());
    EXPECT_EQ(panel->shownMonth().year(), 2024);
}

// The keys a desktop user expects move the focus over the calendar: arrows by a day and a week,
// Page Up and Down by a month (Shift: a year), Home and End to the week's edges (Sunday to
// Saturday in English), never past the first or last date; Enter then picks the focused day.
TEST(DialogsDatePicker, KeysMoveTheFocusOverTheCalendar)
{
    Dialogs ui;
    ui.load({wire("dp", "off", "datepicker", {},
                  {{"value", "2024-05-15"}, {"firstDate", "2024-04-10"}, {"lastDate", "2025-05-20"}})},
            kEnglishPage);
    ui.open("dp");
    DatePickerPanel* panel = datePanel(ui);
    ASSERT_TRUE(panel);
    // Gives the focus to the selected day directly, so that the steps below start from a known
    // place, May 15.
    panel->dayButton(15)->states().requestFocus();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QDate focused;
    };
    // Each step goes on from the one before, so their order cannot change. Down from Saturday, May
    // 25 crosses into June 1. The second Page Up would reach April 1 but stops at the first date,
    // April 10, and Up stays there. The last Page Down would reach June 10, 2025 and stops at the
    // last date, May 20.
    const Step steps[] = {
        {Qt::Key_Right, {}, QDate(2024, 5, 16)},   {Qt::Key_Down, {}, QDate(2024, 5, 23)},
        {Qt::Key_Left, {}, QDate(2024, 5, 22)},    {Qt::Key_Home, {}, QDate(2024, 5, 19)},
        {Qt::Key_End, {}, QDate(2024, 5, 25)},     {Qt::Key_Down, {}, QDate(2024, 6, 1)},
        {Qt::Key_PageUp, {}, QDate(2024, 5, 1)},   {Qt::Key_PageUp, {}, QDate(2024, 4, 10)},
        {Qt::Key_Up, {}, QDate(2024, 4, 10)},      {Qt::Key_PageDown, Qt::ShiftModifier, QDate(2025, 4, 10)},
        {Qt::Key_PageDown, {}, QDate(2025, 5, 10)}, {Qt::Key_PageDown, {}, QDate(2025, 5, 20)},
    };
    for (const Step& step : steps) {
        ui.key(step.key, step.modifiers);
        SCOPED_TRACE(step.focused.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(panel->shownMonth(), QDate(step.focused.year(), step.focused.month(), 1));
        // The button is asked for after the key press, since the calendar may have turned to
        // another month. The check on the shown month before it matters, because a day number
        // alone would fit either month.
        EXPECT_EQ(ui.focused(), panel->dayButton(step.focused.day()));
        EXPECT_TRUE(panel->dayButton(step.focused.day())->states().focusVisible());
    }
    EXPECT_EQ(panel->selected(), QDate(2024, 5, 15)) << "moving the focus picks nothing";
    ui.key(Qt::Key_Return);
    EXPECT_EQ(panel->selected(), QDate(2025, 5, 20));
}

// The date field tells an input method what "keyboardType" asks for (a date when absent) and
// takes the text it commits.
TEST(DialogsDatePicker, TheFieldAsksTheInputMethodForItsKeyboard)
{
    struct Case {
        const char* keyboardType;
        Qt::InputMethodHints hints;
    };
    const Case cases[] = {{nullptr, Qt::ImhDate}, {"number", Qt::ImhFormattedNumbersOnly},
                          {"phone", Qt::ImhDialableCharactersOnly}, {"text", Qt::ImhNone}};
    for (const Case& c : cases) {
        Dialogs ui;
        ordered_json attrs = {{"value", "2024-05-01"}, {"datePickerEntryMode", "input"}};
        if (c.keyboardType)
            attrs["keyboardType"] = c.keyboardType;
        ui.load({wire("dp", "off", "datepicker", {}, attrs)}, kEnglishPage);
        ui.open("dp");
        DatePickerPanel* panel = datePanel(ui);
        ASSERT_TRUE(panel);
        // Compared for equality, so a further hint besides the expected one would fail as well.
        EXPECT_EQ(panel->field()->inputMethodQuery(Qt::ImHints).toInt(), int(c.hints))
            << (c.keyboardType ? c.keyboardType : "absent");
    }
    Dialogs ui;
    ui.load({wire("dp", "off", "datepicker", {}, {{"value", "2024-05-01"}, {"datePickerEntryMode", "input"}})},
            kEnglishPage);
    ui.open("dp");
    DatePickerPanel* panel = datePanel(ui);
    ASSERT_TRUE(panel);
    panel->field()->setText({});
    // An input method, such as an on-screen keyboard, delivers finished text in an event of this
    // kind and not as key presses. `sendEvent` handles it before returning, so the field can be
    // read straight afterwards.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("6/3/2024"));
    QCoreApplication::sendEvent(panel->field(), &commit);
    EXPECT_EQ(panel->field()->text(), QStringLiteral("6/3/2024"));
}

TimePickerPanel* timePanel(Dialogs& ui)
{
    // The counterpart of `datePanel`, for a picker with the id "tp"; it too returns null if there
    // is no time picker or no panel.
    auto* picker = dynamic_cast<TimePickerControl*>(ui.host("tp")->element());
    return picker ? picker->panel() : nullptr;
}

TEST(DialogsTimePicker, PicksOnTheDialAndByTypingAndCancelsWithItsValue)
{
    enum class How { dial, typed, cancel, badTyped, pm };
    struct Case {
        How how;
        ordered_json attrs;
        const char* event; // empty: it stays open
        const char* value;
    };
    // Times are written as plain numbers without leading zeros: hour 8 with minute 0 is "8:0", and
    // typing "9" and "05" gives "9:5". The `pm` row starts from the current time, so its result
    // cannot stand in the table and is worked out in its own branch.
    const std::vector<Case> cases = {
        {How::dial, {{"value", "7:30"}}, "change", "8:0"},
        {How::typed, {{"value", "7:30"}, {"timePickerEntryMode", "input"}}, "change", "9:5"},
        {How::cancel, {{"value", "7:30"}}, "dismiss", "7:30"},
        {How::badTyped, {{"value", "7:30"}, {"timePickerEntryMode", "input"}}, "", ""},
        {How::pm, {{"value", "not a time"}}, "change", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.how));
        Dialogs ui({480, 640});
        ui.load({wire("tp", "off", "timepicker", {}, c.attrs)}, kEnglishPage);
        ui.open("tp");
        ASSERT_EQ(ui.routes(), 1);
        TimePickerPanel* panel = timePanel(ui);
        ASSERT_TRUE(panel);
        auto press = [&](QQuickItem* item) { ui.press(item); };
        // There are two fields, so the one to type in is emptied and given the focus by hand.
        // Return is left to the caller, as it submits both fields together.
        auto type = [&](DateEntryBox* field, const QString& text) {
            field->setText({});
            field->forceActiveFocus(Qt::TabFocusReason);
            typeText(ui, text);
        };
        switch (c.how) {
        case How::dial:
            EXPECT_TRUE(panel->choosingHour());
            ASSERT_TRUE(panel->dial()->buttonFor(8));
            EXPECT_EQ(look::accessibleName(panel->dial()->buttonFor(8)), QStringLiteral("8 o'clock"));
            press(panel->dial()->buttonFor(8));
            EXPECT_FALSE(panel->choosingHour()) << "the minutes come after the hour";
            // The same dial serves hours and minutes, so 0 means minute 0 only because the hour
            // was chosen just before. Pressed in the other order, these buttons would mean
            // something else.
            press(panel->dial()->buttonFor(0));
            press(panel->okButton());
            break;
        case How::typed:
            type(panel->hourField(), QStringLiteral("9"));
            type(panel->minuteField(), QStringLiteral("05"));
            ui.key(Qt::Key_Return);
            break;
        case How::cancel: press(panel->cancelButton()); break;
        case How::badTyped:
            // 25 is no hour on any clock, so Return must show the error and leave the picker open.
            type(panel->hourField(), QStringLiteral("25"));
            ui.key(Qt::Key_Return);
            EXPECT_EQ(panel->fieldError(), QStringLiteral("Enter a valid time"));
            break;
        case How::pm: {
            // A value that is no time starts at the current time; PM takes the afternoon.
            press(panel->pmButton());
            EXPECT_GE(panel->time().hour, 12);
            // The expected text is read before OK is pressed, while the panel is still up and
            // holds the time that will be sent.
            const std::string expected = timeText(panel->time());
            press(panel->okButton());
            ui.finish();
            EXPECT_TRUE(ui.hasEvent("tp", "change", expected));
            // Goes on to the next case from inside the switch. This branch has already finished
            // the motion and checked its event, and the common checks below would compare with the
            // table's value, which does not apply here.
            continue;
        }
        }
        ui.finish();
        const bool closes = *c.event != 0;
        EXPECT_EQ(ui.routes(), closes ? 0 : 1);
        if (closes) {
            EXPECT_TRUE(ui.hasEvent("tp", c.event, std::string(c.value)));
            EXPECT_EQ(ui.attr("tp", "value"), c.value);
            EXPECT_EQ(ui.attr("tp", "open"), "false");
        }
    }
}

// The fields use the page's twelve-hour clock: 14:45 shows as 2 and 45, with PM beside them. The
// value sent to Python stays on the twenty-four-hour clock, so Escape after the switch still
// reports "14:45".
TEST(DialogsTimePicker, SwitchesBetweenDialAndFields)
{
    Dialogs ui({480, 640});
    ui.load({wire("tp", "off", "timepicker", {}, {{"value", "14:45"}})}, kEnglishPage);
    ui.open("tp");
    TimePickerPanel* panel = timePanel(ui);
    ASSERT_TRUE(panel);
    EXPECT_EQ(look::accessibleName(panel->pmButton()), QStringLiteral("PM"));
    ui.press(panel->switchButton());
    EXPECT_TRUE(panel->inputMode());
    EXPECT_TRUE(ui.hasEvent("tp", "entryModeChange", std::string("input")));
    EXPECT_EQ(panel->hourField()->text(), QStringLiteral("2"));
    EXPECT_EQ(panel->minuteField()->text(), QStringLiteral("45"));
    ui.key(Qt::Key_Escape);
    ui.finish();
    EXPECT_TRUE(ui.hasEvent("tp", "dismiss", std::string("14:45")));
}

// Each picture is taken in a block of its own, so one window is gone before the next is made. Only
// the alert dialog's picture has its pixels checked here; the others are just taken, under names
// that carry the theme and, for pickers, the entry mode.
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
            // The sample lies 40 pixels in and 8 down from the surface's corner. It has to be past
            // the rounded corner and above the content, or it would read another colour than the
            // container's.
            const QColor fill = image.pixelColor((surface.topLeft() + QPointF(40, 8)).toPoint());
            // `rgb()` leaves the alpha out on both sides, so only the red, green and blue parts
            // are compared.
            EXPECT_EQ(fill.rgb(), QColor::fromRgba(container).rgb());
            // Lightness runs from 0 to 255, so 128 splits it in the middle: the fill has to fall
            // in the lower half in the dark theme and in the upper half in the light one.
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
            // The host keeps a snack bar and a banner side by side, so opening the banner does not
            // take the bar's place. The bar's long duration keeps it up until the picture is
            // taken.
            ui.open("sb");
            ui.open("bn");
            ui.screenshot(QStringLiteral("dialogs_messages_%1").arg(mode));
        }
        for (const char* entry : {"calendar", "input"}) {
            Dialogs ui({480, 640});
            // Works on a copy, because `kEnglishPage` is constant and shared by the tests; the
            // theme is added to the locale it already holds.
            ordered_json page = kEnglishPage;
            page["themeMode"] = mode;
            ui.load({wire("dp", "off", "datepicker", {},
                          {{"value", "2024-05-17"}, {"currentDate", "2024-05-08"},
                           {"datePickerEntryMode", entry}})},
                    page);
            ui.open("dp");
            ui.screenshot(QStringLiteral("dialogs_date_%1_%2").arg(entry, mode));
        }
        for (const char* entry : {"dial", "input"}) {
            Dialogs ui({480, 640});
            ordered_json page = kEnglishPage;
            page["themeMode"] = mode;
            ui.load({wire("tp", "off", "timepicker", {},
                          {{"value", "9:41"}, {"timePickerEntryMode", entry}})},
                    page);
            ui.open("tp");
            ui.screenshot(QStringLiteral("dialogs_time_%1_%2").arg(entry, mode));
        }
    }
}

} // namespace
} // namespace zarn
