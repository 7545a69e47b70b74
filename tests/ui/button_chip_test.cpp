// The chip: its token looks (height, corners, outline, selected container, check mark, avatar and
// delete button), selection with the write-back, clicks, deletes, keyboard focus and activation,
// disabled chips, state layers, the theme's chip theme, accessibility, the error elements, and a
// screenshot sheet.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "ui/wrappers/tooltip_box.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/chip_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_control.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/paint/decorated_box_item.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

// A chip `id` in `parent` with a text label "<id>.l" and, when `avatar`, an icon in "leading".
std::vector<ordered_json> chip(const std::string& id, const std::string& parent,
                               ordered_json attrs = ordered_json::object(),
                               const std::string& text = "Label", bool avatar = false)
{
    // The ids are derived from the chip's id, so tests reach the parts by name: chip "av" has its
    // label at "av.l" and its avatar at "av.a".
    std::vector<std::string> children = {id + ".l"};
    if (avatar)
        children.push_back(id + ".a");
    ordered_json out = {{"i", id}, {"t", "chip"}, {"p", parent}, {"c", children}};
    // Copied after the base keys, so an attribute with the same key replaces the base value.
    // Passing "c" here would drop the generated child list.
    for (auto it = attrs.begin(); it != attrs.end(); ++it)
        out[it.key()] = it.value();
    // The chip comes first and its label second. row() reads the id from the front entry, and
    // tests patch entries by index (0 for the chip, 1 for the label), so this order must hold.
    std::vector<ordered_json> list = {
        out, {{"i", id + ".l"}, {"t", "text"}, {"p", id}, {"n", "label"}, {"value", text}}};
    // This entry needs the same id and the same condition as the one put into the child list
    // above, or the chip would list a child that is not sent.
    if (avatar)
        list.push_back({{"i", id + ".a"},
                        {"t", "icon"},
                        {"p", id},
                        {"n", "leading"},
                        {"name", "account_circle"}});
    return list;
}

using Chip = std::vector<ordered_json>;

// Joins chips made by chip() into one control list under a row "r". The chips must name "r" as
// their parent and no list may be empty, since the front entry is read. For chips "a" and "b" the
// result is r, a, a.l, b, b.l, and the row's children are ["a", "b"].
template <typename... Chips>
std::vector<ordered_json> row(const Chips&... list)
{
    // Pointers avoid copying the lists. The arguments are usually temporaries, which live until
    // the end of the full expression that calls row(), so the pointers stay valid throughout this
    // function.
    const std::vector<const Chip*> chips = {&list...};
    std::vector<ordered_json> out;
    std::vector<std::string> ids;
    for (const Chip* c : chips) {
        ids.push_back(c->front()["i"]);
        out.insert(out.end(), c->begin(), c->end());
    }
    // Added after the loop because the row needs the complete id list, and put in front so that
    // the parent precedes its children.
    out.insert(out.begin(),
               ordered_json{{"i", "r"}, {"t", "row"}, {"p", "v"}, {"c", ids}, {"spacing", "12"}});
    return out;
}

// Gives null when the element is of another type, which is why the tests assert the result before
// using it. The id itself must have a host, because that pointer is dereferenced directly.
ChipControl* chipOf(UiFixture& ui, const std::string& id)
{
    return dynamic_cast<ChipControl*>(ui.host(id)->element());
}

// Expected colours are taken from the default light scheme instead of literals, so the tests check
// which colour role is used and not a particular shade.
const ColorScheme& light()
{
    return defaultTheme(Brightness::light)->colorScheme;
}

// Moves to a spot 2 pixels inside the bottom right corner first, (398, 98) in a 400 by 100 window,
// so that the second move is a real change of position even if the pointer already rested at the
// target.
void hover(UiFixture& ui, QPoint at)
{
    QTest::mouseMove(ui.window.get(), QPoint(ui.window->width() - 2, ui.window->height() - 2));
    QTest::mouseMove(ui.window.get(), at);
    ui.settle();
}

// The accessibility properties an item declares (role, name, checkable, checked), read from its
// attached Accessible object.
QObject* accessibleOf(QQuickItem* item)
{
    // Qt attaches the object as a child of the item. It is matched by class name because its type
    // is declared in a private Qt header. The result is null when the item declares no
    // accessibility.
    for (QObject* child : item->children())
        if (QByteArray(child->metaObject()->className()) == "QQuickAccessibleAttached")
            return child;
    return nullptr;
}

// Returns scene coordinates, which are what the mouse calls on the window expect. For an 18-pixel
// button the local centre is (9, 9) before mapping.
QPoint deleteCentre(ChipControl* chip)
{
    ChipDeleteBox* del = chip->chipBox()->deleteBox();
    return del->mapToScene(QPointF(del->width() / 2, del->height() / 2)).toPoint();
}

// The five chips differ by one feature each, except "off", which is both selected and disabled to
// show that the disabled colours replace the selected ones.
TEST(ButtonChip, LooksFollowTheInputChipTokens)
{
    const ColorScheme& s = light();
    UiFixture ui({700, 120});
    ui.loadView(row(chip("plain", "r"),
                     chip("sel", "r", {{"onselect", "true"}, {"selected", "true"}}),
                     chip("av", "r", {}, "Avatar", true),
                     chip("del", "r", {{"ondelete", "true"}}),
                     chip("off", "r", {{"selected", "true"}, {"disabled", "true"}})));
    ChipControl* plain = chipOf(ui, "plain");
    ChipControl* sel = chipOf(ui, "sel");
    ChipControl* av = chipOf(ui, "av");
    ChipControl* del = chipOf(ui, "del");
    ChipControl* off = chipOf(ui, "off");
    // Checked together up front because the rest of the test dereferences all five pointers.
    ASSERT_TRUE(plain && sel && av && del && off);

    // Unselected: 32 high, 8-pixel corners, a 1-pixel outline, no fill, 16 pixels either side.
    const QRectF chipRect = ui.rectOf("plain");
    const QRectF labelRect = ui.rectOf("plain.l");
    EXPECT_EQ(chipRect.height(), 32);
    // The 16 is the chip's own padding of 8 plus the label padding of 8. Later tests change the
    // two parts separately and expect 20 + 8 and 8 + 2.
    EXPECT_EQ(labelRect.left() - chipRect.left(), 16);
    EXPECT_EQ(chipRect.right() - labelRect.right(), 16);
    // Half a pixel of slack allows a label whose height does not split the 32 pixels evenly to sit
    // on a whole pixel.
    EXPECT_NEAR(labelRect.center().y(), chipRect.center().y(), 0.5);
    const ButtonLook& p = plain->body()->look();
    EXPECT_EQ(p.radius, 8);
    EXPECT_FALSE(p.container.has_value());
    ASSERT_TRUE(p.outline.has_value());
    EXPECT_EQ(p.outline->color, *s.outline);
    EXPECT_EQ(p.outline->width, 1);
    EXPECT_TRUE(p.shadows.empty());
    EXPECT_FALSE(plain->chipBox()->checkBox()->isVisible());
    // Either condition being false is enough: the button item may count as visible as long as the
    // chip box does not show it.
    EXPECT_FALSE(plain->chipBox()->deleteBox()->isVisible() &&
                 plain->chipBox()->deleteShown());

    // Selected: the secondary container, no outline, the 18-pixel check mark 8 pixels in.
    const ButtonLook& q = sel->body()->look();
    EXPECT_EQ(q.container, s.secondaryContainer);
    EXPECT_FALSE(q.outline.has_value());
    IconBox* check = sel->chipBox()->checkBox();
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(check->iconSize(), 18);
    EXPECT_EQ(check->color(), QColor::fromRgba(*s.onSecondaryContainer));
    const QRectF selRect = ui.rectOf("sel");
    EXPECT_EQ(check->mapToScene(QPointF(0, 0)).x() - selRect.left(), 8);
    // The gap at the edge, the check mark and the gap before the label add up to 34 pixels.
    EXPECT_EQ(ui.rectOf("sel.l").left() - selRect.left(), 8 + 18 + 8);

    // Avatar: a 24-pixel leading child 4 pixels in, fully rounded corners.
    const QRectF avRect = ui.rectOf("av");
    const QRectF avatar = ui.rectOf("av.a");
    EXPECT_EQ(avatar.size(), QSizeF(24, 24));
    EXPECT_EQ(avatar.left() - avRect.left(), 4);
    EXPECT_EQ(ui.rectOf("av.l").left() - avatar.right(), 8);
    // Half of the 32-pixel height already gives a full round end, so any radius from 16 up passes.
    EXPECT_GE(av->body()->look().radius, 16);

    // Delete: an 18-pixel close icon 8 pixels from the end, 8 after the label.
    ChipDeleteBox* box = del->chipBox()->deleteBox();
    const QRectF delRect = ui.rectOf("del");
    // The delete button is part of the chip box and not a control with its own id, so its
    // rectangle is built from the item instead of through rectOf().
    const QRectF icon(box->mapToScene(QPointF(0, 0)), box->size());
    EXPECT_EQ(icon.size(), QSizeF(18, 18));
    EXPECT_EQ(delRect.right() - icon.right(), 8);
    EXPECT_EQ(icon.left() - ui.rectOf("del.l").right(), 8);
    EXPECT_EQ(box->iconBox()->color(), QColor::fromRgba(*s.onSurfaceVariant));

    // Disabled and selected: on-surface at 12 % behind, the check mark at 38 %.
    EXPECT_EQ(off->body()->look().container, look::withOpacity(*s.onSurface, 0.12));
    EXPECT_EQ(off->chipBox()->checkBox()->color(),
              QColor::fromRgba(look::withOpacity(*s.onSurface, 0.38)));
    // The label child keeps its own colour; the chip fades it to the disabled 38 %.
    EXPECT_DOUBLE_EQ(ui.box("off.l")->parentItem()->opacity(), 0.38);
    // The counterpart to the faded label: the opacity sits on the label's parent item, and an
    // enabled chip leaves it at 1.
    EXPECT_DOUBLE_EQ(ui.box("plain.l")->parentItem()->opacity(), 1.0);
}

// Follows one chip through two clicks and then a change from the outside. Each click must change
// the control, write the attribute back and send the event with the new value.
TEST(ButtonChip, SelectTogglesWritesBackAndSends)
{
    UiFixture ui({400, 100});
    ui.loadView(row(chip("c", "r", {{"onselect", "true"}})));
    ChipControl* c = chipOf(ui, "c");
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->selected());

    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("c"));
    ui.settle();
    EXPECT_TRUE(c->selected());
    EXPECT_TRUE(c->chipBox()->checkBox()->isVisible());
    // One click gives exactly one write-back. This is an assertion that stops the test because the
    // next lines index into the list.
    ASSERT_EQ(ui.backend.states.size(), 1u);
    EXPECT_EQ(ui.backend.states[0].first, "c");
    // The whole map is compared, so writing back any attribute other than the changed one would
    // fail here.
    EXPECT_EQ(ui.backend.states[0].second, (AttrMap{{"selected", "true"}}));
    EXPECT_TRUE(ui.hasEvent("c", "select", "true"));
    // With "onselect" set, a press is reported as a selection and not as a click as well.
    EXPECT_FALSE(ui.hasEvent("c", "click", std::nullopt));

    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("c"));
    ui.settle();
    EXPECT_FALSE(c->selected());
    // The recorded states accumulate, so the second click's write-back is at index 1.
    ASSERT_EQ(ui.backend.states.size(), 2u);
    EXPECT_EQ(ui.backend.states[1].second, (AttrMap{{"selected", "false"}}));
    EXPECT_TRUE(ui.hasEvent("c", "select", "false"));

    // The Python side sets the attribute: the chip takes it.
    ui.updateProps(ordered_json::array({{{"i", "c"}, {"selected", "true"}}}));
    EXPECT_TRUE(c->selected());
    // The body keeps its own set of widget states, which the look depends on, so it is checked
    // apart from the control's value.
    EXPECT_TRUE(c->body()->states().has(WidgetState::selected));
}

TEST(ButtonChip, KeyboardFocusActivatesAndDeletes)
{
    UiFixture ui({500, 100});
    ui.loadView(row(chip("a", "r", {{"onselect", "true"}, {"ondelete", "true"}}),
                     chip("b", "r", {{"onclick", "true"}})));
    ChipControl* a = chipOf(ui, "a");
    ChipControl* b = chipOf(ui, "b");
    ASSERT_TRUE(a && b);

    // Focus requested through the attribute is treated like keyboard focus: the ring shows without
    // a key having been pressed.
    ui.updateProps(ordered_json::array({{{"i", "a"}, {"focus", "1"}}}));
    EXPECT_TRUE(a->body()->hasActiveFocus());
    EXPECT_TRUE(ui.hasEvent("a", "focus", std::nullopt));
    EXPECT_TRUE(a->body()->look().focusRing.has_value());
    // Keyboard focus on an unselected chip darkens its outline.
    EXPECT_EQ(a->body()->look().outline->color, *light().onSurfaceVariant);

    // Space and Return both activate the focused chip. Each press toggles, so the first sends
    // "true" and the second "false", and the order of these checks matters.
    QTest::keyClick(ui.window.get(), Qt::Key_Space);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("a", "select", "true"));
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("a", "select", "false"));
    QTest::keyClick(ui.window.get(), Qt::Key_Delete);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("a", "delete", std::nullopt));

    // Tab moves on to the next chip, which clicks.
    QTest::keyClick(ui.window.get(), Qt::Key_Tab);
    ui.settle();
    EXPECT_TRUE(b->body()->hasActiveFocus());
    EXPECT_TRUE(ui.hasEvent("a", "blur", std::nullopt));
    // Key_Enter is the key on the number pad, while Key_Return above is the main one. Both have to
    // activate a chip.
    QTest::keyClick(ui.window.get(), Qt::Key_Enter);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("b", "click", std::nullopt));
    // This chip has "onclick" and no "onselect", so activating it must not report a selection.
    EXPECT_FALSE(ui.hasEvent("b", "select", "true"));
}

TEST(ButtonChip, DeleteButtonSendsDeleteAloneAndShowsItsTooltip)
{
    UiFixture ui({400, 140});
    ui.loadView(row(chip("c", "r", {{"onclick", "true"}, {"ondelete", "true"}}),
                     chip("d", "r", {{"ondelete", "true"}, {"deletebuttontooltip", "Remove"}})));
    ChipControl* c = chipOf(ui, "c");
    ChipControl* d = chipOf(ui, "d");
    ASSERT_TRUE(c && d);

    // The pointer goes straight to the delete button, so the hover feedback must appear on that
    // button's state layer and not on the chip's body.
    hover(ui, deleteCentre(c));
    EXPECT_TRUE(c->chipBox()->deleteBox()->stateLayerItem()->decoration().has_value());
    // The chip's own body is not hovered while the pointer is on its delete button.
    EXPECT_EQ(c->body()->look().stateLayer, 0u);
    // The tooltip does not have to be up as soon as the pointer arrives, so the test polls for it.
    // This chip sets no tooltip text of its own and one must still show.
    ASSERT_TRUE(ui.waitUntil([&] { return c->chipBox()->deleteTooltip()->isShowing(); }));
    QQuickItem* popup = c->chipBox()->deleteTooltip()->shownPopup();
    ASSERT_TRUE(popup);

    // The chip also has "onclick", so this press proves that the delete button keeps it from
    // reaching the body. The next click lands on the label and must do the opposite.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, deleteCentre(c));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("c", "delete", std::nullopt));
    EXPECT_FALSE(ui.hasEvent("c", "click", std::nullopt));
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.rectOf("c.l").center().toPoint());
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("c", "click", std::nullopt));

    // A chip that only deletes: its body takes no press, its delete button does.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.rectOf("d.l").center().toPoint());
    ui.settle();
    EXPECT_FALSE(ui.hasEvent("d", "click", std::nullopt));
    EXPECT_FALSE(ui.hasEvent("d", "select", "true"));
    // The custom tooltip text also serves as the button's accessible name, so it can be checked
    // without waiting for a popup.
    QObject* named = accessibleOf(d->chipBox()->deleteBox());
    ASSERT_TRUE(named);
    EXPECT_EQ(named->property("name").toString(), "Remove");
    EXPECT_EQ(named->property("role").toInt(), int(QAccessible::Button));
}

TEST(ButtonChip, DisabledChipSendsNothingAndShowsNoHover)
{
    UiFixture ui({400, 100});
    // "autofocus" is set as well, so the test also covers a disabled chip refusing the focus it
    // asks for at load.
    ui.loadView(row(chip("c", "r",
                          {{"onselect", "true"}, {"ondelete", "true"}, {"disabled", "true"},
                           {"autofocus", "true"}})));
    ChipControl* c = chipOf(ui, "c");
    ASSERT_TRUE(c);
    hover(ui, ui.centerOf("c"));
    EXPECT_EQ(c->body()->look().stateLayer, 0u);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("c"));
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, deleteCentre(c));
    QTest::keyClick(ui.window.get(), Qt::Key_Space);
    QTest::keyClick(ui.window.get(), Qt::Key_Delete);
    // One settle after all four inputs is enough because nothing at all may come out of them,
    // whichever input it would have come from.
    ui.settle();
    EXPECT_FALSE(c->body()->hasActiveFocus());
    // No event of any kind is allowed, so a stray focus event would fail here too.
    EXPECT_TRUE(ui.backend.events.empty());
    EXPECT_TRUE(ui.backend.states.empty());
    EXPECT_FALSE(c->selected());
}

TEST(ButtonChip, HoverAndPressedStateLayersPerSelection)
{
    const ColorScheme& s = light();
    UiFixture ui({400, 100});
    ui.loadView(row(chip("u", "r", {{"onclick", "true"}}),
                     chip("s", "r", {{"onselect", "true"}, {"selected", "true"}})));
    ChipControl* u = chipOf(ui, "u");
    ChipControl* sel = chipOf(ui, "s");
    ASSERT_TRUE(u && sel);

    // The colours are the expected state layers: the chip's content colour at 8 % while hovered
    // and at 12 % while pressed. That content colour depends on the selection, and only the
    // selected chip gains a shadow on hover.
    struct Case {
        ChipControl* chip;
        std::string id;
        Color hover, pressed;
        bool raisedOnHover;
    };
    for (const Case& c : {Case{u, "u", look::withOpacity(*s.onSurfaceVariant, 0.08),
                               look::withOpacity(*s.onSurfaceVariant, 0.12), false},
                          Case{sel, "s", look::withOpacity(*s.onSecondaryContainer, 0.08),
                               look::withOpacity(*s.onSecondaryContainer, 0.12), true}}) {
        SCOPED_TRACE(c.id);
        // Taken before the pointer arrives. In the second round it still rests on the first chip,
        // so the second must have no state layer yet.
        EXPECT_EQ(c.chip->body()->look().stateLayer, 0u);
        hover(ui, ui.centerOf(c.id));
        EXPECT_EQ(c.chip->body()->look().stateLayer, c.hover);
        EXPECT_EQ(!c.chip->body()->look().shadows.empty(), c.raisedOnHover);
        // The button is held down while the look is read, since the pressed layer exists only
        // between press and release.
        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(c.id));
        ui.settle();
        EXPECT_EQ(c.chip->body()->look().stateLayer, c.pressed);
        // The release completes a click, which toggles chip "s" to unselected. Its selected
        // colours therefore have to be checked before this line.
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(c.id));
        ui.settle();
    }
    // The pointing hand shows over a chip that takes presses.
    const auto path = input::PointerRouter::of(ui.window.get())->hitTest(ui.centerOf("u"));
    // Walks the hit path in order and keeps the first cursor set by an enabled region, so entries
    // later in the path cannot replace it.
    std::optional<Qt::CursorShape> cursor;
    for (const input::HitEntry& entry : path)
        for (input::PointerRegion* region : entry.regions)
            if (!cursor && region->isEnabled() && region->cursor())
                cursor = region->cursor();
    EXPECT_EQ(cursor, Qt::PointingHandCursor);
}

TEST(ButtonChip, AttributesAndTheChipThemeApply)
{
    // Theme keys are written with underscores and real JSON numbers, while the attributes on the
    // controls below are lower-case names with string values.
    const ordered_json theme = {{"chip_theme",
                                 {{"selected_color", "#ff0000"},
                                  {"bgcolor", "#00ff00"},
                                  {"check_color", "#0000ff"},
                                  {"delete_icon_color", "#123456"},
                                  {"elevation", 3}}}};
    // "t" is selected and "u" is not, so the two pick up different theme colours: "selected_color"
    // for the first and "bgcolor" for the second.
    UiFixture ui({600, 100});
    ui.loadView(row(chip("t", "r", {{"onselect", "true"}, {"selected", "true"}}),
                     chip("u", "r", {{"ondelete", "true"}}),
                     chip("own", "r",
                          {{"selected", "true"},
                           {"selectedcolor", "#abcdef"},
                           {"showcheckmark", "false"},
                           {"shape", R"({"type":"roundedRectangle","radius":4})"},
                           {"padding", R"({"l":20,"t":0,"r":20,"b":0})"}})));
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"theme", theme.dump()}}}));
    ChipControl* t = chipOf(ui, "t");
    ChipControl* u = chipOf(ui, "u");
    ChipControl* own = chipOf(ui, "own");
    ASSERT_TRUE(t && u && own);
    // A six-digit colour is read as opaque, so "#ff0000" becomes 0xFFFF0000.
    EXPECT_EQ(t->body()->look().container, Color(0xFFFF0000));
    EXPECT_EQ(t->chipBox()->checkBox()->color(), QColor(0, 0, 255));
    // The theme's elevation of 3 gives a resting shadow, which a chip has not got by default.
    EXPECT_FALSE(t->body()->look().shadows.empty());
    EXPECT_EQ(u->body()->look().container, Color(0xFF00FF00));
    EXPECT_EQ(u->chipBox()->deleteBox()->iconBox()->color(), QColor(0x12, 0x34, 0x56));
    // The chip's own attributes win over the theme.
    EXPECT_EQ(own->body()->look().container, Color(0xFFABCDEF));
    EXPECT_FALSE(own->chipBox()->checkBox()->isVisible());
    EXPECT_EQ(own->body()->look().radius, 4);
    // The chip's left padding of 20 plus the untouched label padding of 8. No check mark takes up
    // space although the chip is selected, because "showcheckmark" is off.
    EXPECT_EQ(ui.rectOf("own.l").left() - ui.rectOf("own").left(), 20 + 8);
}

// The style the label text of chip `id` draws in.
TextStyle labelStyleOf(UiFixture& ui, const std::string& id)
{
    // A missing text control or one without runs gives a default style, so callers fail in their
    // comparisons instead of following a null pointer. The style is returned by value and stays
    // usable after the label is built again.
    auto* text = dynamic_cast<TextControl*>(ui.host(id + ".l")->element());
    if (!text || text->textBox()->runs().empty())
        return {};
    return text->textBox()->runs().front().style;
}

TEST(ButtonChip, TheLabelTakesTheChipLabelStyleUnderItsOwnAttributes)
{
    UiFixture ui({700, 100});
    ui.loadView(row(chip("plain", "r"), chip("sel", "r", {{"selected", "true"}}),
                    chip("off", "r", {{"disabled", "true"}}),
                    chip("own", "r", {{"labelstyle", R"({"size":20,"color":"#ff0000"})"}})));
    // The base that the chip's label style is laid over. Fields that no layer sets must still come
    // from here.
    const TextStyle& labelLarge = defaultTheme(Brightness::light)->textTheme.labelLarge;
    struct Case {
        const char* id;
        Color color;
        double size;
    } cases[] = {{"plain", *light().onSurfaceVariant, *labelLarge.fontSize},
                 {"sel", *light().onSecondaryContainer, *labelLarge.fontSize},
                 {"off", *light().onSurface, *labelLarge.fontSize},
                 {"own", Color(0xFFFF0000), 20}};
    // "own" overrides the size and the colour only, yet its weight and letter spacing are compared
    // with the base like the others. This shows that styles merge field by field and do not
    // replace each other whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const TextStyle style = labelStyleOf(ui, c.id);
        EXPECT_EQ(style.color, c.color);
        EXPECT_EQ(style.fontSize, c.size);
        EXPECT_EQ(style.fontWeight, labelLarge.fontWeight);
        EXPECT_EQ(style.letterSpacing, labelLarge.letterSpacing);
    }

    // The theme's chip label style sits between the tokens and "labelStyle"; the label's own
    // attributes win over both; selecting recolours the label.
    const ordered_json theme = {
        {"chip_theme", {{"label_text_style", {{"size", 18}, {"weight", "bold"}}}}}};
    // The theme, one label's own colour and one chip's selection change in a single update, so the
    // layers must combine correctly when they all move together.
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"theme", theme.dump()}},
                                        {{"i", "own.l"}, {"color", "#00ff00"}},
                                        {{"i", "plain"}, {"selected", "true"}}}));
    // The theme gives "plain" its size of 18 and its bold weight, which is 700. It sets no colour,
    // so the colour still follows the new selection.
    EXPECT_EQ(labelStyleOf(ui, "plain").fontSize, 18);
    EXPECT_EQ(labelStyleOf(ui, "plain").fontWeight, 700);
    EXPECT_EQ(labelStyleOf(ui, "plain").color, *light().onSecondaryContainer);
    // Each field of "own" comes from a different layer: the size of 20 from "labelstyle" over the
    // theme's 18, the weight of 700 from the theme, and the green from the label itself over the
    // red in "labelstyle".
    EXPECT_EQ(labelStyleOf(ui, "own").fontSize, 20);
    EXPECT_EQ(labelStyleOf(ui, "own").fontWeight, 700);
    EXPECT_EQ(labelStyleOf(ui, "own").color, Color(0xFF00FF00));
}

TEST(ButtonChip, SizesSidesAndSlotsFromAttributes)
{
    UiFixture ui({700, 120});
    // chip() makes no delete icon, so the child is added by hand in two places: as an entry of its
    // own and in the chip's child list at index 0.
    auto custom = chip("custom", "r", {{"ondelete", "true"}});
    custom.push_back({{"i", "custom.d"},
                      {"t", "icon"},
                      {"p", "custom"},
                      {"n", "deleteIcon"},
                      {"name", "backspace"},
                      {"size", "20"}});
    custom[0]["c"].push_back("custom.d");
    ui.loadView(row(chip("dense", "r", {{"visualdensity", "compact"}}),
                    chip("big", "r", {{"leadingsizeconstraints", R"({"min_width":36,"max_width":36,"min_height":36,"max_height":36})"}},
                         "Big", true),
                    chip("side", "r",
                         {{"onclick", "true"},
                          {"borderside", R"({"c":"#ff0000","w":2})"},
                          {"clickelevation", "6"},
                          {"labelpadding", R"({"l":2,"t":0,"r":2,"b":0})"}}),
                    custom));
    // Compact density takes 8 pixels off the usual height of 32.
    EXPECT_EQ(ui.rectOf("dense").height(), 24);
    EXPECT_EQ(ui.rectOf("big.a").size(), QSizeF(36, 36));
    // The 36-pixel avatar is taller than the usual 32, so the chip grows to hold it.
    EXPECT_EQ(ui.rectOf("big").height(), 36);

    ChipControl* side = chipOf(ui, "side");
    ASSERT_TRUE(side);
    ASSERT_TRUE(side->body()->look().outline.has_value());
    EXPECT_EQ(side->body()->look().outline->color, Color(0xFFFF0000));
    EXPECT_EQ(side->body()->look().outline->width, 2);
    // The chip's padding of 8 plus the left label padding of 2 given above.
    EXPECT_EQ(ui.rectOf("side.l").left() - ui.rectOf("side").left(), 8 + 2);
    // "clickelevation" applies while the chip is pressed, so there is no shadow at rest and the
    // one for elevation 6 appears only after the press below.
    EXPECT_TRUE(side->body()->look().shadows.empty());
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("side"));
    ui.settle();
    EXPECT_EQ(side->body()->look().shadows, look::elevationShadows(6, *light().shadow));
    // Ends the press before the test goes on to click another chip.
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("side"));
    ui.settle();

    // The "deleteIcon" child replaces the close glyph and still deletes.
    ChipControl* c = chipOf(ui, "custom");
    ASSERT_TRUE(c);
    // The same item is compared, not a copy: the delete button holds the very box that the child
    // control lays out.
    EXPECT_EQ(c->chipBox()->deleteBox()->custom(), ui.box("custom.d"));
    EXPECT_FALSE(c->chipBox()->deleteBox()->iconBox()->isVisible());
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("custom.d"));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("custom", "delete", std::nullopt));
}

// Both chips have the button role. Only the one with "onselect" is also checkable, and its
// accessible name is taken from the label's text.
TEST(ButtonChip, AccessibleAsACheckableButtonWhenSelectable)
{
    UiFixture ui({400, 100});
    ui.loadView(row(chip("s", "r", {{"onselect", "true"}}, "Cheese"),
                     chip("c", "r", {{"onclick", "true"}}, "Open")));
    QObject* s = accessibleOf(chipOf(ui, "s")->body());
    QObject* c = accessibleOf(chipOf(ui, "c")->body());
    ASSERT_TRUE(s && c);
    EXPECT_EQ(s->property("role").toInt(), int(QAccessible::Button));
    EXPECT_EQ(s->property("name").toString(), "Cheese");
    EXPECT_TRUE(s->property("checkable").toBool());
    EXPECT_FALSE(s->property("checked").toBool());
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("s"));
    ui.settle();
    // Read from the object fetched before the click, so the property has to follow the selection
    // on the same accessible object.
    EXPECT_TRUE(s->property("checked").toBool());
    EXPECT_EQ(c->property("name").toString(), "Open");
    EXPECT_FALSE(c->property("checkable").toBool());
}

TEST(ButtonChip, MissingLabelAndBothPressHandlersShowTheErrors)
{
    UiFixture ui({400, 100});
    // Parented to the view directly, because row() would list the chips under "r".
    auto both = chip("both", "v", {{"onclick", "true"}, {"onselect", "true"}});
    std::vector<ordered_json> controls = {{{"i", "bare"}, {"t", "chip"}}};
    controls.insert(controls.end(), both.begin(), both.end());
    // A label that is not visible counts as missing.
    auto hidden = chip("hidden", "v");
    // Index 1 is the label, by the order in which chip() builds its list.
    hidden[1]["visible"] = "false";
    controls.insert(controls.end(), hidden.begin(), hidden.end());
    ui.loadView(controls);
    EXPECT_EQ(ui.shownError("bare").first, "Chip.label must be provided and visible");
    EXPECT_EQ(ui.shownError("hidden").first, "Chip.label must be provided and visible");
    EXPECT_EQ(ui.shownError("both").first,
              "Chip cannot have both on_select and on_click events specified");
    // A malformed attribute shows the error for that chip alone.
    ui.updateProps(ordered_json::array({{{"i", "hidden.l"}, {"visible", "true"}},
                                        {{"i", "hidden"}, {"padding", "{oops"}}}));
    // The label is made visible in the same update, so the missing label no longer explains an
    // error and the broken padding must. The wording is left open.
    EXPECT_FALSE(ui.shownError("hidden").first.isEmpty());
    EXPECT_TRUE(ui.shownError("bare").first == "Chip.label must be provided and visible");
    // Dropping one handler brings the chip back.
    ui.updateProps(ordered_json::array({{{"i", "both"}, {"onclick", ""}}}));
    // An empty "onclick" counts as no handler, which leaves "onselect" alone and clears the
    // conflict.
    EXPECT_TRUE(ui.shownError("both").first.isEmpty());
    EXPECT_TRUE(chipOf(ui, "both"));
}

TEST(ButtonChip, ScreenshotSheet)
{
    // Each mode gets a fresh fixture, so focus and hover from the light sheet do not carry over
    // into the dark one.
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({760, 150});
        std::vector<ordered_json> all;
        const auto add = [&](std::vector<ordered_json> c) { all.insert(all.end(), c.begin(), c.end()); };
        ordered_json col = {{"i", "col"}, {"t", "column"}, {"p", "v"}, {"spacing", "16"},
                            {"c", {"r1", "r2"}}};
        // The column and the rows name their children in advance, so the ids given to add() below
        // must match these lists.
        all.push_back(col);
        all.push_back({{"i", "r1"}, {"t", "row"}, {"p", "col"}, {"spacing", "12"},
                       {"c", {"plain", "sel", "avatar", "avsel", "del"}}});
        all.push_back({{"i", "r2"}, {"t", "row"}, {"p", "col"}, {"spacing", "12"},
                       {"c", {"off", "offsel", "hov", "foc", "seldel"}}});
        add(chip("plain", "r1", {{"onclick", "true"}}, "Plain"));
        add(chip("sel", "r1", {{"onselect", "true"}, {"selected", "true"}}, "Selected"));
        add(chip("avatar", "r1", {{"onclick", "true"}}, "Avatar", true));
        add(chip("avsel", "r1", {{"onselect", "true"}, {"selected", "true"}}, "Avatar", true));
        add(chip("del", "r1", {{"ondelete", "true"}}, "Delete"));
        add(chip("off", "r2", {{"disabled", "true"}, {"ondelete", "true"}}, "Disabled"));
        add(chip("offsel", "r2", {{"disabled", "true"}, {"selected", "true"}}, "Disabled"));
        add(chip("hov", "r2", {{"onclick", "true"}}, "Hovered"));
        add(chip("foc", "r2", {{"onselect", "true"}}, "Focused"));
        add(chip("seldel", "r2", {{"onselect", "true"}, {"selected", "true"}, {"ondelete", "true"}},
                 "Both"));
        ui.loadView(all);
        // The padding shifts every chip, so it is applied before the hover position is worked out
        // further down.
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", mode}, {"padding", "16"}}}));
        ui.updateProps(ordered_json::array({{{"i", "foc"}, {"focus", "1"}}}));
        // The pointer is placed last, so that the hover look is still there when the screenshot is
        // taken.
        hover(ui, ui.centerOf("hov"));
        const QImage image = ui.screenshot(QString("buttons_chip_") + mode);
        // The picture is meant for looking at: the test requires that it exists and that the
        // layout kept the 32-pixel height, and compares no pixels.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(ui.rectOf("plain").height(), 32);
    }
}

} // namespace
} // namespace zarn
