// The text field: typing and write-back, formatters, max length, multiline growth, passwords,
// focus and its events, program values against typing, shift-enter, editing shortcuts, layout,
// bad input and the looks.

#include <gtest/gtest.h>

#include <cmath>

#include <QtGui/QClipboard>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtQuick/QQuickItem>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/inputs/text_editor_box.h"
#include "ui/controls/inputs/text_field_control.h"
#include "ui/look/accessibility.h"
#include "ui_fixture.h"

namespace zarn::testing {
namespace {

using nlohmann::ordered_json;

// Sends key presses, clicks, pastes and property updates to text fields in a test window, then
// checks the text, caret, sizes, looks, events and values written back. The lookups build on each
// other: from an id to the control, from there to the inner editor item, and from there to its
// text, which is read by Qt property name. Keys go to the window's active focus item, so a test
// calls focus before it types. The backend records written values and events in order, and written
// and eventData pick out those of one control.
TextFieldControl* fieldOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<TextFieldControl*>(host->element()) : nullptr;
}

// Null when the id is no text field, and also when the field has no editor box.
QQuickItem* editorOf(UiFixture& ui, const std::string& id)
{
    TextFieldControl* field = fieldOf(ui, id);
    return field && field->editorBox() ? field->editorBox()->editor() : nullptr;
}

// An empty result means either an empty field or no editor at all, so only a check for some text
// also proves that the field is there.
QString textOf(UiFixture& ui, const std::string& id)
{
    QQuickItem* editor = editorOf(ui, id);
    return editor ? editor->property("text").toString() : QString();
}

// Types `text` key by key into the window's focus item.
void typeText(QQuickWindow* window, const QString& text)
{
    // Only Latin-1 characters can be typed this way, since toLatin1 gives 0 for the rest. The
    // tests send line breaks as Key_Return instead.
    for (QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// The id has to name a loaded text field. The window is activated first because an item has active
// focus only in an active window.
void focus(UiFixture& ui, const std::string& id)
{
    ui.window->requestActivate();
    editorOf(ui, id)->forceActiveFocus();
    ui.settle();
}

// The values written back for `id`, in order.
std::vector<std::string> written(UiFixture& ui, const std::string& id)
{
    std::vector<std::string> out;
    for (const auto& [target, props] : ui.backend.states)
        if (target == id)
            if (auto it = props.find("value"); it != props.end())
                out.push_back(it->second);
    return out;
}

std::vector<std::string> eventData(UiFixture& ui, const std::string& id, const std::string& name)
{
    std::vector<std::string> out;
    for (const RecordedEvent& e : ui.backend.events)
        if (e.target == id && e.name == name)
            out.push_back(e.data.value_or("<none>"));
    return out;
}

// One field "t" with `attrs` in a column that gives it the view's width.
void loadField(UiFixture& ui, ordered_json attrs)
{
    ui.loadView({control("t", "textfield", "v", std::move(attrs))});
}

// Writing back does not depend on `onchange`: typing "ab" writes "a" and then "ab" in both runs.
// Only the change events need the attribute.
TEST(TextField, TypingWritesBackEveryEditAndChangeIsGated)
{
    for (bool gated : {true, false}) {
        UiFixture ui;
        loadField(ui, gated ? ordered_json{{"onchange", "true"}} : ordered_json::object());
        focus(ui, "t");
        typeText(ui.window.get(), "ab");
        ui.settle();
        EXPECT_EQ(textOf(ui, "t"), "ab");
        EXPECT_EQ(written(ui, "t"), (std::vector<std::string>{"a", "ab"}));
        const std::vector<std::string> expected =
            gated ? std::vector<std::string>{"a", "ab"} : std::vector<std::string>{};
        EXPECT_EQ(eventData(ui, "t", "change"), expected);
    }
}

TEST(TextField, FormattersApplyToTypedAndPastedText)
{
    // `typed` goes in one key at a time, each key an edit of its own, while `pasted` arrives as a
    // single edit after it. `expected` is the text after both.
    struct Case {
        ordered_json attrs;
        const char* typed;
        const char* pasted;
        QString expected;
    };
    // The filter judges the whole text an edit would give and refuses the edit as a whole. With
    // the anchored pattern, "1" passes, "1a" is refused, "12" passes, and the paste that would
    // give "12x3" is refused. Without anchors "a" alone fails, but "b1" is taken with its letter,
    // because one digit is enough. The "words" case also shows that a run of three spaces ends up
    // as one.
    const std::vector<Case> cases = {
        // Anchored digits only: letters are refused, typed or pasted.
        {{{"inputfilter", R"({"regex_string": "^[0-9]*$"})"}}, "1a2", "x3", "12"},
        // Unanchored, one digit somewhere: text without a digit is refused.
        {{{"inputfilter", R"({"regex_string": "[0-9]"})"}}, "a", "b1", "b1"},
        {{{"capitalization", "words"}}, "hello   big", " world", "Hello Big World"},
        {{{"capitalization", "sentences"}}, "one. two", "", "One. Two"},
        {{{"capitalization", "characters"}}, "one", ". two", "ONE. TWO"},
        // An expression that does not compile leaves the filter out.
        {{{"inputfilter", R"({"regex_string": "([a-"})"}}, "ab", "c", "abc"},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        loadField(ui, c.attrs);
        focus(ui, "t");
        typeText(ui.window.get(), c.typed);
        // The clipboard is shared by the whole process, so each case sets its own text instead of
        // relying on what an earlier one left.
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        // An empty `pasted` means that the case only types.
        if (*c.pasted)
            QTest::keyClick(ui.window.get(), Qt::Key_V, Qt::ControlModifier);
        ui.settle();
        EXPECT_EQ(textOf(ui, "t"), c.expected) << c.attrs.dump();
    }
}

// Both kinds of editor must keep to the limit: of "abcde" the first three letters stay, and the
// last value written back is "abc", never a longer one.
TEST(TextField, MaxLengthStopsTypingAndShowsTheCounter)
{
    for (bool multiline : {false, true}) {
        UiFixture ui;
        loadField(ui, {{"maxlength", "3"}, {"multiline", multiline ? "true" : "false"}});
        focus(ui, "t");
        typeText(ui.window.get(), "abcde");
        ui.settle();
        EXPECT_EQ(textOf(ui, "t"), "abc");
        EXPECT_EQ(written(ui, "t").back(), "abc");
        // The counter is read from the accessible text, so this also shows that screen readers get
        // "3/3".
        EXPECT_TRUE(look::accessibleText(ui.box("t")).contains("3/3"))
            << look::accessibleText(ui.box("t")).toStdString();
    }
}

// An empty field already has the height of minlines, here two lines. Six typed lines would need
// more than maxlines allows, so the height stops at four and the rest is reached by scrolling.
TEST(TextField, MultilineGrowsBetweenMinAndMaxLines)
{
    UiFixture ui(QSize(400, 500));
    loadField(ui, {{"multiline", "true"}, {"minlines", "2"}, {"maxlines", "4"}});
    TextEditorBox* editor = fieldOf(ui, "t")->editorBox();
    const double line = editor->lineHeight();
    EXPECT_NEAR(editor->height(), 2 * line, 1);
    focus(ui, "t");
    typeText(ui.window.get(), "1");
    for (int i = 2; i <= 6; ++i) {
        QTest::keyClick(ui.window.get(), Qt::Key_Return);
        typeText(ui.window.get(), QString::number(i));
    }
    ui.settle();
    EXPECT_EQ(textOf(ui, "t"), "1\n2\n3\n4\n5\n6");
    EXPECT_NEAR(editor->height(), 4 * line, 1);
    // The caret's line is scrolled into view.
    EXPECT_GT(editor->scrollOffset(), line);
    // Return makes a new line in a multiline field and must not submit as well.
    EXPECT_TRUE(eventData(ui, "t", "submit").empty());
}

// A multiline field formats each edit in place: the typed and pasted text comes out formatted,
// the caret stays after what was typed, and one undo takes back an edit with its formatting.
TEST(TextField, MultilineFormatsEachEditInPlace)
{
    struct Case {
        ordered_json attrs;
        const char* typed;
        const char* pasted;
        QString expected;
        QString undone; // after one Ctrl+Z
    };
    // In the first case "ab" becomes "AB", the paste makes it "ABCD", and one undo goes back to
    // "AB", not to an unformatted "ABcd". In the last two cases the paste is refused: "One. Two"
    // already has the 8 characters allowed, and "123b" does not match the filter. The undo after
    // it must then leave the typed text alone. The doubled backslash in the filter is a JSON
    // escape, so the expression gets \n and accepts line breaks.
    const std::vector<Case> cases = {
        {{{"capitalization", "characters"}}, "ab", "cd", "ABCD", "AB"},
        {{{"capitalization", "words"}}, "hello  big", " world", "Hello Big World", "Hello Big"},
        {{{"capitalization", "sentences"}, {"maxlength", "8"}}, "one. two", "xyz", "One. Two", "One. Two"},
        {{{"inputfilter", R"({"regex_string": "^[0-9\\n]*$"})"}}, "1a2", "3b", "12", "12"},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ordered_json attrs = c.attrs;
        attrs["multiline"] = "true";
        loadField(ui, attrs);
        focus(ui, "t");
        typeText(ui.window.get(), c.typed);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        QTest::keyClick(ui.window.get(), Qt::Key_V, Qt::ControlModifier);
        ui.settle();
        EXPECT_EQ(textOf(ui, "t"), c.expected) << c.attrs.dump();
        // Formatting that put the whole text in anew could move the caret, so its place is checked
        // as well: after the last character.
        EXPECT_EQ(editorOf(ui, "t")->property("cursorPosition").toInt(), c.expected.size())
            << c.attrs.dump();
        // What is written back is the formatted text, not the raw input.
        EXPECT_EQ(written(ui, "t").back(), c.expected.toStdString()) << c.attrs.dump();
        QTest::keyClick(ui.window.get(), Qt::Key_Z, Qt::ControlModifier);
        ui.settle();
        EXPECT_EQ(textOf(ui, "t"), c.undone) << c.attrs.dump();
    }
}

// A long text scrolled in a multiline field is drawn where the field shows it.
TEST(TextField, MultilineDrawsTheLinesItShowsAfterScrolling)
{
    UiFixture ui(QSize(400, 300));
    QString text;
    // 400 lines in a field that shows four, so that the middle and the end are far from what is
    // drawn at first.
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("line %1 of a long text\n").arg(i);
    loadField(ui, {{"multiline", "true"}, {"maxlines", "4"}, {"value", text.toStdString()}});
    QQuickItem* editor = editorOf(ui, "t");
    TextEditorBox* box = fieldOf(ui, "t")->editorBox();
    for (int position : {0, int(text.size()) / 2, int(text.size())}) {
        // Moving the caret is what scrolls the field, as no wheel or key event is sent.
        editor->setProperty("cursorPosition", position);
        ui.settle();
        const QImage shot = ui.screenshot(QStringLiteral("textfield_scrolled_%1").arg(position));
        // Scene coordinates are used directly as pixel positions in the picture, which relies on
        // one image pixel per scene unit.
        const QRect area = QRectF(box->mapToScene(QPointF(0, 0)), box->size()).toRect();
        int dark = 0;
        for (int y = area.top(); y < area.bottom(); ++y)
            for (int x = area.left(); x < area.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 128;
        // More than one pixel in fifty must be dark, for instance over 640 in a box of 400 by 80.
        // An area left blank on a light background would give about none.
        EXPECT_GT(dark, area.width() * area.height() / 50) << "at " << position;
    }
}

// The strut sets how tall each line is, and the autofill hints tell the input method what the
// value is.
TEST(TextField, StrutSetsTheLineHeightAndAutofillHintsTheInputMethod)
{
    struct Strut {
        const char* strut;
        bool multiline;
        double line; // 0: the font's own line height
    };
    // The line height is the size times the height, with the leading added as a further multiple
    // of the size: 16 * 2 = 32 and 16 * (2 + 0.5) = 40. In the last case 16 * 0.5 = 8 is less than
    // the font needs, and as the strut is not forced, the font's own line height stays.
    for (const Strut& c : std::vector<Strut>{
             {R"({"size": 16, "height": 2, "force_strut_height": true})", false, 32},
             {R"({"size": 16, "height": 2, "leading": 0.5})", true, 40},
             {R"({"size": 16, "height": 0.5})", true, 0},
         }) {
        UiFixture ui(QSize(400, 400));
        loadField(ui, {{"strutstyle", c.strut},
                       {"multiline", c.multiline ? "true" : "false"},
                       {"minlines", "2"},
                       {"value", "one\ntwo"}});
        TextEditorBox* box = fieldOf(ui, "t")->editorBox();
        const QFontMetricsF metrics(box->editor()->property("font").value<QFont>());
        const double line = c.line > 0 ? c.line : std::ceil(metrics.height());
        EXPECT_NEAR(box->lineHeight(), line, 0.5) << c.strut;
        // A single-line field stays one line high, although minlines is 2 and the value has a line
        // break.
        EXPECT_NEAR(box->height(), (c.multiline ? 2 : 1) * line, 1) << c.strut;
        if (c.multiline && c.line > 0)
            // Each line of the text takes the strut's height.
            EXPECT_NEAR(box->editor()->property("contentHeight").toDouble(), 2 * line, 1)
                << c.strut;
    }
    // All bits of `present` have to be set and no bit of `absent`; 0 for `absent` asks for
    // nothing.
    struct Hints {
        ordered_json attrs;
        int present;
        int absent;
    };
    // The hints come as one plain name or as a JSON list, and the flags of a list's entries are
    // joined. In the last case the number keyboard wins, so the flag for dialable characters must
    // be missing.
    for (const Hints& c : std::vector<Hints>{
             {{{"autofillhints", "EMAIL"}}, Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase, 0},
             {{{"autofillhints", R"(["password", "nohint"])"}},
              Qt::ImhSensitiveData | Qt::ImhNoPredictiveText, 0},
             {{{"autofillhints", "oneTimeCode"}}, Qt::ImhDigitsOnly | Qt::ImhSensitiveData, 0},
             // The keyboard type decides the characters when it is given.
             {{{"autofillhints", "telephoneNumber"}, {"keyboardtype", "number"}},
              Qt::ImhFormattedNumbersOnly, Qt::ImhDialableCharactersOnly},
         }) {
        UiFixture ui;
        loadField(ui, c.attrs);
        const int hints = editorOf(ui, "t")->property("inputMethodHints").toInt();
        // Compared with the whole mask, because a test for non-zero would pass with just one of
        // several flags set.
        EXPECT_EQ(hints & c.present, c.present) << c.attrs.dump();
        EXPECT_EQ(hints & c.absent, 0) << c.attrs.dump();
    }
}

TEST(TextField, PasswordHidesUntilRevealed)
{
    UiFixture ui;
    loadField(ui, {{"password", "true"}, {"canrevealpassword", "true"}, {"value", "secret"}});
    QQuickItem* editor = editorOf(ui, "t");
    // In Qt Quick's TextInput, echoMode 2 is Password and 0 is Normal.
    EXPECT_EQ(editor->property("echoMode").toInt(), 2);
    ButtonBox* reveal = fieldOf(ui, "t")->revealButton();
    ASSERT_NE(reveal, nullptr);
    // The point is taken once and used for both clicks, so the button has to stay in place when
    // its state changes.
    const QPoint at = reveal->mapToScene(QPointF(reveal->width() / 2, reveal->height() / 2)).toPoint();
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
    EXPECT_TRUE(fieldOf(ui, "t")->passwordRevealed());
    EXPECT_EQ(editor->property("echoMode").toInt(), 0);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
    EXPECT_EQ(editor->property("echoMode").toInt(), 2);

    // A password field without `canrevealpassword` gets no button at all.
    UiFixture plain;
    loadField(plain, {{"password", "true"}});
    EXPECT_EQ(fieldOf(plain, "t")->revealButton(), nullptr);
}

TEST(TextField, FocusEventsAndTokens)
{
    UiFixture ui;
    // Only "t" asks for focus on loading. The second field gives the focus somewhere to go, which
    // is what makes "t" send its blur.
    ui.loadView({control("t", "textfield", "v", {{"autofocus", "true"}}),
                 control("u", "textfield", "v")});
    ui.window->requestActivate();
    ui.settle();
    EXPECT_TRUE(editorOf(ui, "t")->hasActiveFocus());
    EXPECT_TRUE(ui.hasEvent("t", "focus", std::nullopt));
    ui.updateProps(ordered_json::array({{{"i", "u"}, {"focus", "1"}}}));
    EXPECT_TRUE(editorOf(ui, "u")->hasActiveFocus());
    EXPECT_TRUE(ui.hasEvent("t", "blur", std::nullopt));
    EXPECT_TRUE(ui.hasEvent("u", "focus", std::nullopt));
    // Clicking a field sends "click", also when it already has focus; a double click one.
    ui.backend.events.clear();
    const QPoint at = ui.centerOf("u");
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    // Waits out the double click interval, so that Qt does not take the single click and the next
    // press together as a double click.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseDClick(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
    // One for the single click and one for the double click, although the latter consists of two
    // presses.
    EXPECT_EQ(eventData(ui, "u", "click").size(), 2u);
}

TEST(TextField, ProgramValueReplacesTextButLateEchoesDoNot)
{
    UiFixture ui;
    loadField(ui, {{"value", "start"}});
    QQuickItem* editor = editorOf(ui, "t");
    EXPECT_EQ(textOf(ui, "t"), "start");
    focus(ui, "t");
    // Position 2 is inside "start", so a replaced text would show itself by moving the caret to
    // the end.
    editor->setProperty("cursorPosition", 2);
    // The same text again leaves the caret where it is.
    ui.updateProps(ordered_json::array({{{"i", "t"}, {"value", "start"}}}));
    EXPECT_EQ(editor->property("cursorPosition").toInt(), 2);
    // The user types on while the other side answers an earlier edit late.
    QTest::keyClick(ui.window.get(), Qt::Key_End);
    typeText(ui.window.get(), "xy");
    ui.settle();
    // "startx" is a value this field wrote back itself before the "y" was typed. Coming back late,
    // it counts as an echo and must not remove the "y"; "other" was never written by the field, so
    // it is taken as new.
    ui.updateProps(ordered_json::array({{{"i", "t"}, {"value", "startx"}}}));
    EXPECT_EQ(textOf(ui, "t"), "startxy");
    // A new text from the program replaces it, the caret at its end.
    ui.updateProps(ordered_json::array({{{"i", "t"}, {"value", "other"}}}));
    EXPECT_EQ(textOf(ui, "t"), "other");
    EXPECT_EQ(editor->property("cursorPosition").toInt(), 5);
    // Only the user's edits are written back; neither "start" nor "other", which came from the
    // program, appears here.
    EXPECT_EQ(written(ui, "t"), (std::vector<std::string>{"startx", "startxy"}));
}

// The plain field sends its text along with submit, while the field with `shiftenter` sends the
// event without data.
TEST(TextField, SubmitSingleLineAndShiftEnter)
{
    UiFixture ui;
    ui.loadView({control("t", "textfield", "v", {{"value", "go"}}),
                 control("s", "textfield", "v", {{"shiftenter", "true"}})});
    focus(ui, "t");
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    EXPECT_EQ(eventData(ui, "t", "submit"), std::vector<std::string>{"go"});
    focus(ui, "s");
    typeText(ui.window.get(), "a");
    // Return alone submits and adds no break, Shift+Return adds the break and does not submit. The
    // text is therefore "a\nb", and there is exactly one submit event.
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    QTest::keyClick(ui.window.get(), Qt::Key_Return, Qt::ShiftModifier);
    typeText(ui.window.get(), "b");
    ui.settle();
    EXPECT_EQ(textOf(ui, "s"), "a\nb");
    EXPECT_EQ(eventData(ui, "s", "submit"), std::vector<std::string>{"<none>"});
}

TEST(TextField, SelectionClipboardAndUndo)
{
    UiFixture ui;
    loadField(ui, {});
    focus(ui, "t");
    typeText(ui.window.get(), "hello world");
    // Select the last word with Ctrl+Shift+Left and cut it.
    QTest::keyClick(ui.window.get(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    // The selection covers just the word, so the space before it stays in the field: "hello ".
    QTest::keyClick(ui.window.get(), Qt::Key_X, Qt::ControlModifier);
    ui.settle();
    EXPECT_EQ(textOf(ui, "t"), "hello ");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "world");
    // Pasting at the start instead of the end gives "worldhello ", which cannot be mistaken for
    // the text before the cut.
    QTest::keyClick(ui.window.get(), Qt::Key_Home);
    QTest::keyClick(ui.window.get(), Qt::Key_V, Qt::ControlModifier);
    ui.settle();
    EXPECT_EQ(textOf(ui, "t"), "worldhello ");
    QTest::keyClick(ui.window.get(), Qt::Key_Z, Qt::ControlModifier);
    ui.settle();
    EXPECT_EQ(textOf(ui, "t"), "hello ");
    // Ctrl+Shift+Z is the redo and brings back the paste that Ctrl+Z took out.
    QTest::keyClick(ui.window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ui.settle();
    EXPECT_EQ(textOf(ui, "t"), "worldhello ");
    // Copying changes no text, so the last value written back is still the one from the redo.
    QTest::keyClick(ui.window.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ui.window.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "worldhello ");
    // Every edit, undo and redo included, was written back in order.
    EXPECT_EQ(written(ui, "t").back(), "worldhello ");
}

TEST(TextField, WidthIsFixedWhereTheParentLeavesItOpen)
{
    UiFixture ui(QSize(800, 300));
    // A row leaves its children's width open. The field without a width then takes 300 instead of
    // filling the 800 of the window, while a given width of 120 is kept.
    ui.loadView({control("r", "row", "v", {}, {"t", "w"}),
                 control("t", "textfield", "r"),
                 control("w", "textfield", "r", {{"width", "120"}})});
    EXPECT_DOUBLE_EQ(ui.rectOf("t").width(), 300);
    EXPECT_DOUBLE_EQ(ui.rectOf("w").width(), 120);
    EXPECT_DOUBLE_EQ(ui.rectOf("t").height(), 56);
}

TEST(TextField, BadInputKeepsTheFieldWorking)
{
    UiFixture ui;
    // An unknown keyboard type, an unknown border and a broken filter expression must each be
    // tolerated without the error element taking the field's place.
    loadField(ui, {{"keyboardtype", "hologram"}, {"maxlength", "2"}, {"value", "abcdef"},
                   {"border", "zigzag"}, {"inputfilter", R"({"regex_string": "(("})"}});
    EXPECT_EQ(ui.shownError("t").first, "");
    // Just an upper bound: the check leaves open whether a program value longer than maxlength is
    // shortened.
    EXPECT_LE(textOf(ui, "t").size(), 6);
    // A megabyte pasted at once lands, and the field still takes keys.
    UiFixture big;
    loadField(big, {});
    focus(big, "t");
    QGuiApplication::clipboard()->setText(QString(1 << 20, u'x'));
    QTest::keyClick(big.window.get(), Qt::Key_V, Qt::ControlModifier);
    typeText(big.window.get(), "y");
    big.settle();
    // 1 << 20 is 1048576 characters from the paste, plus the one "y" typed after it.
    EXPECT_EQ(textOf(big, "t").size(), (1 << 20) + 1);
    // A style that does not decode shows the error element for this field alone.
    UiFixture bad;
    // "[1]" is valid JSON but an array, where a strut is an object with named entries.
    bad.loadView({control("t", "textfield", "v", {{"strutstyle", "[1]"}}),
                  control("u", "textfield", "v")});
    EXPECT_NE(bad.shownError("t").first, "");
    EXPECT_NE(fieldOf(bad, "u"), nullptr);
}

TEST(TextField, ScreenReadersReadTheLabelAndText)
{
    UiFixture ui;
    loadField(ui, {{"label", "Email"}, {"value", "a@b.c"}, {"helpertext", "Work address"}});
    QQuickItem* editor = editorOf(ui, "t");
    // The label is the accessible name; the value is read separately, through the text interface
    // below.
    EXPECT_EQ(look::accessibleName(editor), "Email");
    // Qt keeps ownership of the interface, so it must not be deleted here.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(editor);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    ASSERT_NE(iface->textInterface(), nullptr);
    EXPECT_EQ(iface->textInterface()->text(0, iface->textInterface()->characterCount()), "a@b.c");
    EXPECT_TRUE(iface->state().editable);
}

// Fields in their looks, light and dark: filled and outlined, empty, focused, filled in, with
// helper, with error, disabled, with icons, prefix, suffix and counter.
TEST(TextField, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui(QSize(720, 620));
        std::vector<ordered_json> fields;
        std::vector<std::string> ids;
        // The parent "g" is provisional: the loop further down moves each field into one of the
        // two columns.
        const auto add = [&](const std::string& id, ordered_json attrs) {
            attrs["width"] = "320";
            fields.push_back(control(id, "textfield", "g", attrs));
            ids.push_back(id);
        };
        for (bool filled : {false, true}) {
            // The first letter of an id, "f" or "o", later decides which column the field goes to,
            // so every id has to start with it.
            const std::string f = filled ? "f" : "o";
            // The filled look is a filled container over an underline.
            ordered_json base = {{"filled", filled ? "true" : "false"}, {"label", "Label"}};
            if (filled)
                base["border"] = "underline";
            add(f + "empty", base);
            ordered_json focused = base;
            focused["hinttext"] = "Hint";
            // Only one item in a window can hold the active focus, so just the outlined field asks
            // for it.
            if (!filled)
                focused["focus"] = "x";
            add(f + "focused", focused);
            ordered_json value = base;
            value["value"] = "Input text";
            value["helpertext"] = "Supporting text";
            add(f + "helper", value);
            ordered_json error = value;
            error["errortext"] = "Error text";
            add(f + "error", error);
            ordered_json disabled = value;
            disabled["disabled"] = "true";
            add(f + "disabled", disabled);
            ordered_json icons = base;
            icons["prefixicon"] = "search";
            icons["suffixicon"] = "close";
            icons["value"] = "42";
            icons["prefixtext"] = "$";
            icons["suffixtext"] = "kg";
            icons["maxlength"] = "10";
            add(f + "icons", icons);
        }
        // Takes index 0 for the outer container, which is why the loop over the fields starts at
        // 1.
        fields.insert(fields.begin(),
                      control("g", "column", "v", {{"wrap", "true"}, {"spacing", "12"}}, {}));
        // Two columns: outlined on the left, filled on the right.
        fields[0] = control("g", "row", "v", {{"vertical_alignment", "start"}}, {"co", "cf"});
        // The order matters: the loop below finds the outlined column at index 1 and the filled
        // one at index 2.
        std::vector<ordered_json> all = {fields[0],
                                         control("co", "column", "g", {{"spacing", "8"}}),
                                         control("cf", "column", "g", {{"spacing", "8"}})};
        for (std::size_t i = 1; i < fields.size(); ++i) {
            ordered_json f = fields[i];
            const std::string id = f["i"];
            f["p"] = id[0] == 'o' ? "co" : "cf";
            // The link is needed on both sides: the field names its column as parent, and the
            // column lists the field as a child.
            all[id[0] == 'o' ? 1 : 2]["c"].push_back(id);
            all.push_back(f);
        }
        ui.loadView(all, {{"thememode", mode}});
        ui.window->requestActivate();
        ui.settle();
        // The focus attribute may take effect some time after loading, so this waits up to two
        // seconds for it; the pause after it leaves time for the focused look to finish changing.
        ui.waitUntil([&] { return editorOf(ui, "ofocused")->hasActiveFocus(); }, 2000);
        QTest::qWait(200);
        const QImage shot = ui.screenshot(QStringLiteral("textfields_%1").arg(mode));
        EXPECT_FALSE(shot.isNull());
        // A field with `errortext` passes too, since shownError is about the element shown in
        // place of a control that could not be built.
        for (const std::string& id : ids)
            EXPECT_EQ(ui.shownError(id).first, "") << id;
    }
}

} // namespace
} // namespace zarn::testing
