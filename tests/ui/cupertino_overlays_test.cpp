// The iOS overlays: the alert's "open" lifecycle with its one "dismiss" however it closes, its
// 270 wide panel with the actions side by side or stacked, focus and naming; the modal popup
// framing a wheel picker at its height; the action sheet's groups and its actions' presses;
// the context menu lifting its content over its actions and closing by an action, Escape or the
// barrier; screenshots of each in light and dark.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/cupertino/cupertino_action_box.h"
#include "ui/controls/cupertino/cupertino_action_sheet_action_control.h"
#include "ui/controls/cupertino/cupertino_action_sheet_control.h"
#include "ui/controls/cupertino/cupertino_alert_dialog_control.h"
#include "ui/controls/cupertino/cupertino_bottom_sheet_control.h"
#include "ui/controls/cupertino/cupertino_context_menu_control.h"
#include "ui/controls/cupertino/cupertino_separated_box.h"
#include "ui/controls/dialogs/dialog_route_owner.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "dialogs_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::Dialogs;
using testing::named;
using testing::wire;

// An alert "dlg" of `type` with a title, a content and `actions` text buttons "a0", "a1", ...
std::vector<ordered_json> alert(const std::string& type, int actions,
                                ordered_json attrs = ordered_json::object())
{
    // The ids gathered here go into the alert's record as its children, so each needs a record of
    // the same id below; for two actions the list is t, c, a0, a1.
    std::vector<std::string> kids = {"t", "c"};
    for (int i = 0; i < actions; ++i)
        kids.push_back("a" + std::to_string(i));
    std::vector<ordered_json> out = {
        wire("dlg", "off", type, kids, attrs),
        named(wire("t", "dlg", "text", {}, {{"value", "Allow “Maps” to use your location?"}}),
              "title"),
        named(wire("c", "dlg", "text", {},
                   {{"value", "Your location is used to show where you are on the map."}}),
              "content")};
    // The label is picked by i % 3, so a fourth action would read "Allow" again, while the ids
    // stay distinct because they are built from i itself.
    const char* labels[] = {"Allow", "Don’t Allow", "Ask Next Time"};
    for (int i = 0; i < actions; ++i)
        out.push_back(named(wire("a" + std::to_string(i), "dlg", "textbutton", {},
                                 {{"text", labels[i % 3]}}),
                            "action"));
    return out;
}

// Gives null both when there is no host for "dlg" and when its element is of another class. The
// adaptive test relies on the second case to tell the iOS alert from the material one.
CupertinoAlertDialogControl* alertOf(Dialogs& ui)
{
    ControlHost* host = ui.host("dlg");
    return host ? dynamic_cast<CupertinoAlertDialogControl*>(host->element()) : nullptr;
}

// Each case opens a fresh alert, tries one way of closing it and then checks the routes, the
// "dismiss" events and the written "open" values together. Modal stops the barrier and Escape, but
// a close that comes from the program goes through either way.
TEST(CupertinoAlert, OpensOnceAndEndsWithOneDismissHoweverItCloses)
{
    enum class How { barrier, escape, python };
    struct Case {
        How how;
        bool modal;
        bool closes;
    };
    // The last field is the expected outcome: {barrier, true, false} means that a press beside a
    // modal alert leaves the route count at 1, with no dismiss and nothing written.
    for (const Case& c : {Case{How::barrier, false, true}, Case{How::barrier, true, false},
                          Case{How::escape, false, true}, Case{How::escape, true, false},
                          Case{How::python, false, true}, Case{How::python, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "how " << int(c.how) << " modal " << c.modal);
        Dialogs ui;
        ui.load(alert("cupertinoalertdialog", 2, {{"modal", c.modal ? "true" : "false"}}));
        ui.open("dlg");
        ASSERT_EQ(ui.routes(), 1);
        // The second open must not stack another route, or a single close would leave one behind
        // and the counts below would no longer fit.
        ui.open("dlg");
        EXPECT_EQ(ui.routes(), 1) << "opening again while it shows does nothing";
        EXPECT_EQ(ui.rectOf("dlg").size(), QSizeF(0, 0)) << "the alert takes no room";
        switch (c.how) {
        // The panel is 270 wide and centred on x 240, so it spans 105 to 375; a press at x 10
        // falls beside it, on the barrier.
        case How::barrier: ui.click({10, 390}); break;
        case How::escape: ui.key(Qt::Key_Escape); break;
        case How::python: ui.open("dlg", false); break;
        }
        ui.finish();
        EXPECT_EQ(ui.routes(), c.closes ? 0 : 1);
        // An exact count catches a dismiss sent twice as well as one that is missing, for instance
        // when both the route and the property change report the same close.
        EXPECT_EQ(ui.session.count("dlg", "dismiss"), c.closes ? 1 : 0);
        // The whole list is compared, so a repeated write fails too. A close that began with
        // "open" set to false from the program is expected to give the same single "false".
        EXPECT_EQ(ui.writtenOpen("dlg"), c.closes ? std::vector<std::string>{"false"}
                                                  : std::vector<std::string>{});
        // This holds for the modal cases as well: a barrier that refuses to close must still keep
        // the press from the page beneath it.
        EXPECT_EQ(ui.session.count("pb", "click"), 0) << "the barrier press reached nothing";
    }
}

// Only exactly two actions lie side by side; one action or three are laid out as full-width rows.
// The three counts cover both sides of that rule.
TEST(CupertinoAlert, TwoActionsShareARowOthersStack)
{
    for (int actions : {1, 2, 3}) {
        SCOPED_TRACE(actions);
        Dialogs ui;
        ui.load(alert("cupertinoalertdialog", actions));
        ui.open("dlg");
        CupertinoAlertDialogControl* dialog = alertOf(ui);
        ASSERT_TRUE(dialog);
        // The surface's own rectangle starts at (0, 0), so it is mapped to the scene before being
        // compared with what rectOf gives.
        const QRectF panel = dialog->surface()->mapRectToScene(
            QRectF(QPointF(), dialog->surface()->size()));
        EXPECT_DOUBLE_EQ(panel.width(), 270);
        EXPECT_NEAR(panel.center().x(), 240, 0.5) << "centred in the window";
        EXPECT_EQ(dialog->actions()->sideBySide(), actions == 2);
        const QRectF first = ui.rectOf("a0");
        // The minimum height applies to both layouts, so it is checked before the branch.
        EXPECT_GE(first.height(), 45);
        if (actions == 2) {
            const QRectF second = ui.rectOf("a1");
            EXPECT_DOUBLE_EQ(first.top(), second.top());
            EXPECT_NEAR(first.width(), second.width(), 0.5);
            // The 270 wide panel loses 1 to the line between the actions, which leaves 269, or
            // about 134.5 for each half.
            EXPECT_NEAR(first.width() + second.width(), 269, 0.5) << "halves with a hairline";
        } else {
            EXPECT_NEAR(first.width(), 270, 0.5);
            // Only three actions give both an "a1" and an "a2" in this branch; with a single
            // action there is no second row to compare.
            if (actions == 3)
                EXPECT_GT(ui.rectOf("a2").top(), ui.rectOf("a1").bottom());
        }
        // The title sits above the content, both centred across the panel.
        EXPECT_LT(ui.rectOf("t").bottom(), ui.rectOf("c").top() + 1);
        EXPECT_NEAR(ui.rectOf("t").center().x(), panel.center().x(), 1);
    }
}

// One alert is taken through its keyboard and pointer behaviour in sequence. The steps depend on
// each other: each Tab starts from the focus that the step before it left.
TEST(CupertinoAlert, IsNamedByItsTitleKeepsTheFocusInsideAndItsActionsLive)
{
    Dialogs ui;
    ui.load(alert("cupertinoalertdialog", 2));
    ui.open("dlg");
    DialogRoute* route = ui.layer()->top();
    ASSERT_TRUE(route);
    // The accessible name is read from the route's panel, not from the "dlg" control, and it has
    // to equal the value of the title text in alert().
    EXPECT_EQ(look::accessibleName(route->panel()),
              QStringLiteral("Allow “Maps” to use your location?"));
    // Opening alone must move the focus to the first action. The test asks for focus inside the
    // action's box, which leaves open which inner item holds it.
    EXPECT_TRUE(isInside(ui.focused(), ui.box("a0")));
    ui.key(Qt::Key_Tab);
    EXPECT_TRUE(isInside(ui.focused(), ui.box("a1")));
    // With two actions the order is a0, a1, then a0 again, so the second Tab is the one that would
    // leave the alert if the focus were not kept in.
    ui.key(Qt::Key_Tab);
    EXPECT_TRUE(isInside(ui.focused(), ui.box("a0"))) << "Tab wraps inside the alert";
    ui.click(ui.rectOf("a1").center());
    EXPECT_EQ(ui.session.count("a1", "click"), 1);
}

// The same "alertdialog" record is loaded for each platform, and only the platform given to load()
// decides which element is built. The closing checks run for all three, so both kinds of alert
// must keep the same contract.
TEST(CupertinoAlert, AnAdaptiveAlertDialogIsTheIosAlertOnApplePlatforms)
{
    for (const char* platform : {"ios", "macos", "windows"}) {
        SCOPED_TRACE(platform);
        Dialogs ui;
        ui.load(alert("alertdialog", 2, {{"adaptive", "true"}}), {{"platform", platform}});
        ui.open("dlg");
        // The conversion to std::string makes this a comparison of text; comparing the two char
        // pointers would compare addresses.
        const bool apple = std::string(platform) != "windows";
        EXPECT_EQ(alertOf(ui) != nullptr, apple);
        // A route is required on Windows too, where alertOf() gives null but a dialog must still
        // be open for Escape to close.
        ASSERT_EQ(ui.routes(), 1);
        ui.key(Qt::Key_Escape);
        ui.finish();
        EXPECT_EQ(ui.session.count("dlg", "dismiss"), 1) << "the same one dismiss";
        EXPECT_EQ(ui.writtenOpen("dlg"), std::vector<std::string>{"false"});
    }
}

// An alert without title, content or actions must not open a route even when told to, as that
// would put an empty panel over the page. The error takes the control's place and its text is
// compared in full.
TEST(CupertinoAlert, WithNothingToShowItIsTheErrorElement)
{
    Dialogs ui;
    ui.load({wire("dlg", "off", "cupertinoalertdialog", {}, {})});
    ui.open("dlg");
    EXPECT_EQ(ui.routes(), 0);
    EXPECT_EQ(ui.shownError("dlg").first,
              QStringLiteral("CupertinoAlertDialog has nothing to display. Provide at minimum "
                             "one of the following: title, content, actions"));
}

// A bottom sheet "bs" holding `content` (its records, the first one the sheet's content).
std::vector<ordered_json> sheetWith(std::vector<ordered_json> content,
                                    ordered_json attrs = ordered_json::object())
{
    // The sheet's only child is the first record's id, so `content` must hold at least one record:
    // front() on an empty vector is undefined.
    std::vector<ordered_json> out = {
        wire("bs", "off", "cupertinobottomsheet", {content.front()["i"].get<std::string>()},
             attrs)};
    // The first record is given a new parent and slot, whatever it had before. Callers can
    // therefore pass "" as the parent, and actionSheet(), whose "as" starts under "off", moves
    // under "bs". The vector was taken by value, so the caller's records do not change.
    content.front()["p"] = "bs";
    content.front()["n"] = "content";
    // The remaining records keep their own parents, so a nested tree such as an action sheet with
    // its texts and actions goes in whole.
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

// An action sheet "as" with a title, a message, `actions` actions "x0", "x1", ... and a cancel
// action "xc".
std::vector<ordered_json> actionSheet(int actions, ordered_json attrs = ordered_json::object())
{
    // The cancel action comes before the others in this list, so its place at the bottom has to
    // come from its "cancel" slot and not from the order of the children.
    std::vector<std::string> kids = {"ast", "asm", "xc"};
    for (int i = 0; i < actions; ++i)
        kids.push_back("x" + std::to_string(i));
    std::vector<ordered_json> out = {
        wire("as", "off", "cupertinoactionsheet", kids, attrs),
        named(wire("ast", "as", "text", {}, {{"value", "Share photo"}}), "title"),
        named(wire("asm", "as", "text", {}, {{"value", "Choose where it goes"}}), "message"),
        named(wire("xc", "as", "cupertinoactionsheetaction", {},
                   {{"text", "Cancel"}, {"isDefaultAction", "true"}}),
              "cancel")};
    const char* labels[] = {"Messages", "Mail", "Delete"};
    // Only i == 2 is destructive, so a test that compares a destructive action with a plain one
    // needs at least three actions.
    for (int i = 0; i < actions; ++i)
        out.push_back(named(wire("x" + std::to_string(i), "as", "cupertinoactionsheetaction", {},
                                 {{"text", labels[i % 3]},
                                  {"isDestructiveAction", i == 2 ? "true" : "false"}}),
                            "action"));
    // The actions are added last, so with at least one of them records.back() is the last action;
    // the test for disabled presses changes that record.
    return out;
}

// A picker as content is stretched to the sheet's width and height, while other content is left
// alone. The wheel's rectangle is measured because the sheet itself takes no room in the page.
TEST(CupertinoBottomSheet, FramesAWheelPickerAtItsHeight)
{
    struct Case {
        const char* content;
        ordered_json attrs;
        double height;
    };
    // The attributes belong to the sheet, not to the picker: without a height the wheel gets 220,
    // and with "300" on the sheet it gets 300.
    const std::vector<Case> cases = {
        {"cupertinodatepicker", ordered_json::object(), 220},
        {"cupertinotimerpicker", {{"height", "300"}}, 300},
        {"cupertinopicker", ordered_json::object(), 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Dialogs ui;
        ui.load(sheetWith({wire("w", "", c.content, {}, {})}, c.attrs));
        ui.open("bs");
        ASSERT_EQ(ui.routes(), 1);
        EXPECT_EQ(ui.rectOf("bs").size(), QSizeF(0, 0)) << "the sheet takes no room";
        const QRectF wheel = ui.rectOf("w");
        EXPECT_DOUBLE_EQ(wheel.height(), c.height);
        // The window is 480 by 400, so a bottom of 400 and a width of 480 put the wheel flush with
        // the lower edge and both sides.
        EXPECT_DOUBLE_EQ(wheel.bottom(), 400) << "at the bottom edge";
        EXPECT_DOUBLE_EQ(wheel.width(), 480);
    }
    // Other content keeps its own size.
    Dialogs ui;
    // A line of text stays far below 220, which shows that the picker height is not forced on it.
    ui.load(sheetWith({wire("tx", "", "text", {}, {{"value", "Hello"}})}));
    ui.open("bs");
    EXPECT_LT(ui.rectOf("tx").height(), 100);
}

// Each run tries two closes, first a barrier press and then "open" set to false. Without modal the
// press closes the sheet and the second close must add nothing; with modal the press is refused
// and the second close gives the only dismiss. Both runs therefore end with the same counts.
TEST(CupertinoBottomSheet, ABarrierPressClosesItUnlessModalAndItEndsWithOneDismiss)
{
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal);
        Dialogs ui;
        ui.load(sheetWith({wire("w", "", "cupertinotimerpicker", {}, {})},
                          {{"modal", modal ? "true" : "false"}}));
        ui.open("bs");
        // The 220 high sheet begins at y 180 in the 400 high window, so a press at y 20 lands on
        // the barrier above it.
        ui.click({10, 20});
        ui.finish();
        EXPECT_EQ(ui.routes(), modal ? 1 : 0);
        EXPECT_EQ(ui.session.count("bs", "dismiss"), modal ? 0 : 1);
        ui.open("bs", false);
        ui.finish();
        EXPECT_EQ(ui.routes(), 0);
        EXPECT_EQ(ui.session.count("bs", "dismiss"), 1);
        EXPECT_EQ(ui.writtenOpen("bs"), std::vector<std::string>{"false"});
    }
}

// The action sheet is shown inside a bottom sheet, and the rectangles are compared from top to
// bottom: title, message, actions, then the cancel action in its own group.
TEST(CupertinoActionSheet, GroupsItsActionsAndSetsTheCancelApart)
{
    Dialogs ui;
    ui.load(sheetWith(actionSheet(3)));
    ui.open("bs");
    const QRectF title = ui.rectOf("ast"), first = ui.rectOf("x0"), last = ui.rectOf("x2");
    const QRectF cancel = ui.rectOf("xc");
    EXPECT_LT(title.bottom(), ui.rectOf("asm").top() + 1);
    EXPECT_LT(ui.rectOf("asm").bottom(), first.top());
    EXPECT_GE(first.height(), 57);
    EXPECT_DOUBLE_EQ(first.left(), 8) << "8 in from the window's sides";
    // 464 is the window's 480 less 8 on each side.
    EXPECT_DOUBLE_EQ(first.width(), 464);
    EXPECT_NEAR(cancel.top() - last.bottom(), 8, 0.5) << "the cancel group sits 8 below";
    // The cancel action must end at about y 390, which leaves 10 below it.
    EXPECT_NEAR(400 - cancel.bottom(), 10, 0.5);
    auto* destructive = dynamic_cast<CupertinoActionSheetActionControl*>(ui.host("x2")->element());
    ASSERT_TRUE(destructive);
    auto* plain = dynamic_cast<CupertinoActionSheetActionControl*>(ui.host("x0")->element());
    // The colour is read from the first text run of each action. Asking only that the two differ
    // keeps the check free of the palette's exact values.
    EXPECT_NE(destructive->actionBox()->textBox()->runs().front().style.color,
              plain->actionBox()->textBox()->runs().front().style.color)
        << "the destructive action is red";
}

// Here the action sheet stands directly in the view, with no bottom sheet around it. Disabling the
// sheet must reach its actions, so the third case expects no click although the action's own
// record is not disabled.
TEST(CupertinoActionSheet, APressSendsClickUnlessTheActionOrItsSheetIsDisabled)
{
    struct Case {
        const char* name;
        ordered_json sheet, action;
        int clicks;
    };
    for (const Case& c : std::vector<Case>{{"enabled", {}, {}, 1},
                                           {"action disabled", {}, {{"disabled", "true"}}, 0},
                                           {"sheet disabled", {{"disabled", "true"}}, {}, 0}}) {
        SCOPED_TRACE(c.name);
        // An empty {} in the table makes a null json value, not an object, so it is turned into an
        // empty object before it is used as attributes.
        std::vector<ordered_json> records = actionSheet(1, c.sheet.is_null() ? ordered_json::object() : c.sheet);
        // With one action asked for, records.back() is "x0", and the extra attributes are written
        // straight into its record.
        if (!c.action.is_null())
            for (auto& [k, v] : c.action.items())
                records.back()[k] = v;
        Dialogs ui;
        ui.load(records);
        ui.settle();
        ui.click(ui.rectOf("x0").center());
        EXPECT_EQ(ui.session.count("x0", "click"), c.clicks);
        // The keyboard presses it as well.
        ui.box("x0")->forceActiveFocus(Qt::TabFocusReason);
        // The count adds up over both presses: an enabled action goes from 1 to 2, and a disabled
        // one stays at 0 even though the focus was put on it.
        ui.key(Qt::Key_Space);
        EXPECT_EQ(ui.session.count("x0", "click"), 2 * c.clicks);
    }
}

// The error is looked up on "x", the action itself, and not on the sheet that holds it.
TEST(CupertinoActionSheet, AnActionWithNothingToShowIsTheErrorElement)
{
    Dialogs ui;
    ui.load({wire("as", "off", "cupertinoactionsheet", {"x"}, {}),
             named(wire("x", "as", "cupertinoactionsheetaction", {}, {}), "action")});
    EXPECT_EQ(ui.shownError("x").first,
              QStringLiteral("CupertinoActionSheetAction must have at minimum text or (visible) "
                             "content provided"));
}

// A context menu "cm" in the view "off"'s place: a content and `actions` actions "m0", "m1", ...
std::vector<ordered_json> contextMenu(int actions, bool content = true)
{
    // Without content, "cc" is left out both here and from the records below, so the menu has no
    // reference to a record that does not exist.
    std::vector<std::string> kids;
    if (content)
        kids.push_back("cc");
    for (int i = 0; i < actions; ++i)
        kids.push_back("m" + std::to_string(i));
    std::vector<ordered_json> out = {wire("cm", "off", "cupertinocontextmenu", kids, {})};
    if (content)
        out.push_back(named(wire("cc", "cm", "container", {},
                                 {{"width", "120"}, {"height", "80"}, {"bgcolor", "#ff8800"}}),
                            "content"));
    // Labels and icons are read with the same index i % 3, so the two arrays must stay equally
    // long and in the same order.
    const char* labels[] = {"Copy", "Share", "Delete"};
    const char* icons[] = {"cupertino_doc_on_clipboard", "cupertino_share", "cupertino_delete"};
    for (int i = 0; i < actions; ++i)
        out.push_back(named(wire("m" + std::to_string(i), "cm", "cupertinocontextmenuaction", {},
                                 {{"text", labels[i % 3]}, {"trailingIcon", icons[i % 3]},
                                  {"isDestructiveAction", i == 2 ? "true" : "false"}}),
                            "action"));
    return out;
}

CupertinoContextMenuControl* menuOf(Dialogs& ui)
{
    ControlHost* h = ui.host("cm");
    return h ? dynamic_cast<CupertinoContextMenuControl*>(h->element()) : nullptr;
}

// Holds the left button for the long-press time plus 150 ms, then releases it and lets the window
// come to rest, so callers can check the open menu at once. qWait keeps the event loop running
// during the hold, which a timer needs in order to fire; a plain sleep would block it.
void longPress(Dialogs& ui, QPoint at)
{
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, at);
    QTest::qWait(int(input::kLongPressTimeout.count()) + 150);
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
    ui.finish();
}

// When both parts are missing, the message about the actions wins: the {0, false} case expects the
// same text as {0, true}.
TEST(CupertinoContextMenu, MissingActionsOrContentGiveTheErrorElement)
{
    struct Case {
        int actions;
        bool content;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {0, true, "CupertinoContextMenu.actions must be provided and at least one action "
                       "must be visible"},
             {0, false, "CupertinoContextMenu.actions must be provided and at least one action "
                        "must be visible"},
             {1, false, "CupertinoContextMenu.content must be provided and visible"}}) {
        SCOPED_TRACE(c.message);
        Dialogs ui;
        ui.load(contextMenu(c.actions, c.content));
        EXPECT_EQ(ui.shownError("cm").first, QString::fromUtf8(c.message));
    }
}

TEST(CupertinoContextMenu, ALongPressLiftsTheContentOverItsActionsAndAnActionClosesIt)
{
    Dialogs ui;
    ui.load(contextMenu(3));
    CupertinoContextMenuControl* menu = menuOf(ui);
    ASSERT_TRUE(menu);
    // The place is recorded before the press, because "cc" is measured again while lifted and once
    // more after the close.
    const QRectF inPlace = ui.rectOf("cm");
    EXPECT_EQ(inPlace.size(), QSizeF(120, 80));
    longPress(ui, ui.rectOf("cc").center().toPoint());
    ASSERT_EQ(ui.routes(), 1);
    EXPECT_EQ(ui.rectOf("cm").size(), QSizeF(120, 80)) << "the page keeps the content's room";
    // The same id now gives another place, so the content control itself has moved; "cm" keeps its
    // 120 by 80 so that the page around it does not shift.
    const QRectF lifted = ui.rectOf("cc");
    EXPECT_NE(lifted.topLeft(), inPlace.topLeft()) << "the content moved onto the menu";
    const QRectF first = ui.rectOf("m0");
    EXPECT_GT(first.top(), lifted.bottom()) << "the actions are listed beneath it";
    EXPECT_DOUBLE_EQ(first.width(), 250);
    EXPECT_GT(ui.rectOf("m1").top(), first.bottom());
    // The press on the second of three actions must both send its click and close the menu.
    ui.click(ui.rectOf("m1").center());
    ui.finish();
    EXPECT_EQ(ui.session.count("m1", "click"), 1);
    EXPECT_EQ(ui.routes(), 0) << "an action closes the menu";
    EXPECT_EQ(ui.rectOf("cc").topLeft(), inPlace.topLeft()) << "the content is back in place";
}

TEST(CupertinoContextMenu, TheMenuKeyOpensItAndEscapeOrTheBarrierClosesIt)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "escape" : "barrier");
        Dialogs ui;
        ui.load(contextMenu(2));
        ASSERT_TRUE(menuOf(ui));
        // The menu key goes to the item that has the focus, so the menu's box must be focused
        // first.
        menuOf(ui)->box()->forceActiveFocus(Qt::TabFocusReason);
        ui.key(Qt::Key_Menu);
        ui.finish();
        ASSERT_EQ(ui.routes(), 1);
        // The barrier press is made 4 in from the left and lower edges of the 480 by 400 window,
        // away from the content and its actions.
        if (escape)
            ui.key(Qt::Key_Escape);
        else
            ui.click({4, 396});
        ui.finish();
        EXPECT_EQ(ui.routes(), 0);
        // A sum of zero shows that neither action was pressed by the way the menu was closed.
        EXPECT_EQ(ui.session.count("m0", "click") + ui.session.count("m1", "click"), 0);
        EXPECT_EQ(ui.session.count("pb", "click"), 0);
    }
}

// A press on a disabled action has to be taken without effect: the menu stays open, unlike after a
// press on the barrier or on an enabled action.
TEST(CupertinoContextMenu, ADisabledActionNeitherClicksNorCloses)
{
    Dialogs ui;
    std::vector<ordered_json> records = contextMenu(2);
    // The last record is "m1", so "m0" stays enabled and the menu still has an action to offer.
    records.back()["disabled"] = "true";
    ui.load(records);
    longPress(ui, ui.rectOf("cc").center().toPoint());
    ASSERT_EQ(ui.routes(), 1);
    ui.click(ui.rectOf("m1").center());
    ui.finish();
    EXPECT_EQ(ui.session.count("m1", "click"), 0);
    EXPECT_EQ(ui.routes(), 1);
}

TEST(CupertinoOverlays, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        SCOPED_TRACE(mode);
        // Two and three actions give pictures of both layouts, side by side and stacked.
        for (int actions : {2, 3}) {
            Dialogs ui;
            ui.load(alert("cupertinoalertdialog", actions), {{"themeMode", mode}});
            ui.open("dlg");
            const QImage shot = ui.screenshot(
                QStringLiteral("cupertino_alert_%1_%2").arg(actions).arg(mode));
            CupertinoAlertDialogControl* dialog = alertOf(ui);
            ASSERT_TRUE(dialog);
            // The panel is translucent over the dimmed page: light grey, or dark grey.
            const QRectF panel = dialog->surface()->mapRectToScene(
                QRectF(QPointF(), dialog->surface()->size()));
            // The pixel is taken 30 in and 6 down from the panel's corner, near its top edge.
            // Lightness runs from 0 to 255, so 128 divides a light panel from a dark one without
            // fixing an exact colour.
            const QColor fill = shot.pixelColor((panel.topLeft() + QPointF(30, 6)).toPoint());
            EXPECT_EQ(fill.lightness() < 128, std::string(mode) == "dark");
        }
        {
            // The block ends the life of this Dialogs before the next one is made, so each picture
            // comes from its own fixture.
            Dialogs ui;
            ui.load(sheetWith(actionSheet(3)), {{"themeMode", mode}});
            ui.open("bs");
            ui.screenshot(QStringLiteral("cupertino_action_sheet_%1").arg(mode));
        }
        {
            Dialogs ui;
            // A fixed date and time keeps the picture from changing with the day of the run.
            ui.load(sheetWith({wire("dp", "", "cupertinodatepicker", {},
                                    {{"value", "2024-05-01T09:41:00"}})}),
                    {{"themeMode", mode}});
            ui.open("bs");
            ui.screenshot(QStringLiteral("cupertino_sheet_date_%1").arg(mode));
        }
        {
            Dialogs ui;
            ui.load(contextMenu(3), {{"themeMode", mode}});
            longPress(ui, ui.rectOf("cc").center().toPoint());
            ui.screenshot(QStringLiteral("cupertino_context_menu_%1").arg(mode));
        }
    }
}

} // namespace
} // namespace zarn
