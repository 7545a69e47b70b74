// A control's face as its content takes it (colours and label style per state), style values
// that name only some states, and the focus ring for keyboard focus only.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/buttons/chip_control.h"
#include "ui/controls/buttons/floating_action_button_control.h"
#include "ui/controls/buttons/icon_button_control.h"
#include "ui/controls/buttons/labelled_button.h"
#include "ui/controls/layout/ink_ripple_item.h"
#include "ui/controls/menus/menu_button_base.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/menus/popup_menu_button_control.h"
#include "ui/controls/menus/submenu_button_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "button_fixture.h"

namespace zarn::testing {
namespace {

using nlohmann::ordered_json;

// The window's image of the control `id`.
QImage grabOf(UiFixture& ui, const std::string& id)
{
    const QImage window = ui.window->grabWindow();
    const qreal dpr = window.devicePixelRatio();
    const QRectF r = ui.rectOf(id);
    return window.copy(QRect(QPointF(r.topLeft() * dpr).toPoint(), QSizeF(r.size() * dpr).toSize()));
}

// The ink of a face on its container: the pixel farthest from the container's colour (read
// beside the face, inside the padding) and the sum of every pixel's distance from it.
struct Ink {
    QColor core;
    double total = 0;
};

Ink inkOf(const QImage& image)
{
    const QColor ground = image.pixelColor(8, image.height() / 2);
    const auto distance = [&](QColor c) {
        return std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
               std::abs(c.blue() - ground.blue());
    };
    Ink ink;
    int farthest = -1;
    // Inside the padding, clear of the corners, the outline and the focus ring.
    for (int y = 6; y < image.height() - 6; ++y)
        for (int x = 16; x < image.width() - 16; ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = distance(c);
            ink.total += d;
            if (d > farthest) {
                farthest = d;
                ink.core = c;
            }
        }
    return ink;
}

// Lets every open or closing menu finish its motion.
void finishMotion(UiFixture& ui)
{
    ui.settle();
    ASSERT_TRUE(ui.waitUntil([&] {
        MenuLayer* layer = MenuLayer::existing(ui.window.get());
        return !layer || !layer->isAnimating();
    }));
}

enum class Shown { rest, hovered, pressed, focused, disabled };

const char* name(Shown state)
{
    switch (state) {
    case Shown::rest:
        return "rest";
    case Shown::hovered:
        return "hovered";
    case Shown::pressed:
        return "pressed";
    case Shown::focused:
        return "focused";
    case Shown::disabled:
        return "disabled";
    }
    return "";
}

// Puts the control `id` into `state` (disabled comes from the record) and returns its image.
QImage grabIn(UiFixture& ui, const std::string& id, Shown state)
{
    leave(ui);
    QImage out;
    switch (state) {
    case Shown::rest:
    case Shown::disabled:
        out = grabOf(ui, id);
        break;
    case Shown::hovered:
        hover(ui, ui.centerOf(id));
        out = grabOf(ui, id);
        leave(ui);
        break;
    case Shown::pressed:
        hover(ui, ui.centerOf(id));
        QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(id));
        // Held until the ripple has spread over the whole button.
        QTest::qWait(400);
        ui.settle();
        out = grabOf(ui, id);
        QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(id));
        leave(ui);
        QTest::qWait(400);
        break;
    case Shown::focused:
        ui.updateProps(ordered_json::array({{{"i", id}, {"focus", std::string("k") + id}}}));
        out = grabOf(ui, id);
        if (QQuickItem* focused = ui.window->activeFocusItem())
            focused->setFocus(false);
        ui.settle();
        break;
    }
    return out;
}

// A text in the content slot of each button kind draws as the button's own label, in every
// state: the same ink colour and, in the same type and size, the same amount of ink.
TEST(ButtonFaces, ContentTextDrawsAsTheLabelInEveryKindAndState)
{
    for (const char* type : {"elevatedbutton", "filledbutton", "filledtonalbutton",
                             "outlinedbutton", "textbutton"}) {
        for (Shown state :
             {Shown::rest, Shown::hovered, Shown::pressed, Shown::focused, Shown::disabled}) {
            SCOPED_TRACE(std::string(type) + " " + name(state));
            UiFixture ui({400, 160});
            ordered_json attrs = {{"disabled", state == Shown::disabled ? "true" : "false"}};
            ordered_json labelled = attrs;
            labelled["text"] = "Hello";
            ui.loadView({control("col", "column", "v", {{"spacing", "24"}}, {"label", "face"}),
                         control("label", type, "col", labelled),
                         control("face", type, "col", attrs, {"t"}),
                         slotted(control("t", "text", "face", {{"value", "Hello"}}))});
            ASSERT_EQ(ui.rectOf("label").size(), ui.rectOf("face").size());
            const QImage label = grabIn(ui, "label", state);
            const QImage face = grabIn(ui, "face", state);
            const Ink a = inkOf(label), b = inkOf(face);
            EXPECT_NEAR(a.core.red(), b.core.red(), 6);
            EXPECT_NEAR(a.core.green(), b.core.green(), 6);
            EXPECT_NEAR(a.core.blue(), b.core.blue(), 6);
            EXPECT_NEAR(b.total, a.total, a.total * 0.1) << "the same type at the same size";
        }
    }
}

// An icon in the content slot takes the control's icon colour and size: the centre of a square
// glyph shows the colour the built-in icon shows, measured against the tokens where the colour
// is opaque.
TEST(ButtonFaces, ContentIconTakesTheIconColourAndSize)
{
    struct Case {
        const char* type;
        ordered_json attrs;
        Color (*expected)(const ColorScheme&); // opaque colour at rest, or null
    };
    const std::vector<Case> cases = {
        {"filledbutton", {}, [](const ColorScheme& s) { return *s.onPrimary; }},
        {"floatingactionbutton", {}, [](const ColorScheme& s) { return *s.onPrimaryContainer; }},
        {"filledtonalbutton", {}, [](const ColorScheme& s) { return *s.onSecondaryContainer; }},
        {"elevatedbutton", {{"disabled", "true"}}, nullptr},
        {"iconbutton", {{"disabled", "true"}}, nullptr},
        {"iconbutton", {}, [](const ColorScheme& s) { return *s.onSurfaceVariant; }},
        {"popupmenubutton", {}, [](const ColorScheme& s) { return *s.onSurfaceVariant; }},
        {"popupmenubutton", {{"disabled", "true"}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.attrs.dump());
        UiFixture ui({400, 200});
        ordered_json own = c.attrs;
        own["icon"] = "stop";
        if (std::string(c.type) != "iconbutton" && std::string(c.type) != "popupmenubutton")
            own["text"] = "Go";
        ui.loadView({control("col", "column", "v", {{"spacing", "24"}}, {"own", "face"}),
                     control("own", c.type, "col", own),
                     control("face", c.type, "col", c.attrs, {"row"}),
                     slotted(control("row", "row", "face", {{"tight", "true"}}, {"i"})),
                     control("i", "icon", "row", {{"name", "stop"}})});
        ButtonBox* box = nullptr;
        if (auto* e = dynamic_cast<LabelledButton*>(ui.host("own")->element()))
            box = e->buttonBox();
        else if (auto* f = dynamic_cast<FloatingActionButtonControl*>(ui.host("own")->element()))
            box = f->buttonBox();
        else if (auto* i = dynamic_cast<IconButtonControl*>(ui.host("own")->element()))
            box = i->buttonBox();
        else if (auto* p = dynamic_cast<PopupMenuButtonControl*>(ui.host("own")->element()))
            box = p->buttonBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(ui.rectOf("i").size(), box->iconBox()->size());
        const QImage image = ui.window->grabWindow();
        const QPoint ownCentre =
            box->iconBox()->mapToScene(QPointF(box->iconBox()->width() / 2,
                                               box->iconBox()->height() / 2)).toPoint();
        const QColor ownPixel = image.pixelColor(ownCentre);
        EXPECT_EQ(image.pixelColor(ui.centerOf("i")), ownPixel);
        if (c.expected)
            EXPECT_EQ(ownPixel.rgba(), c.expected(lightScheme()));
    }
}

// A colour of the style per state reaches the content as the state changes, and the chip's
// "labelStyle" and selection reach its label.
TEST(ButtonFaces, ContentFollowsTheStateAndTheChipLabelStyle)
{
    UiFixture ui({400, 200});
    ui.loadView({control("col", "column", "v", {{"spacing", "24"}}, {"b", "chip"}),
                 control("b", "textbutton", "col",
                         {{"style", R"({"color": {"hovered": "#ff0000", "": "#0000ff"}})"}}, {"i"}),
                 slotted(control("i", "icon", "b", {{"name", "stop"}})),
                 control("chip", "chip", "col",
                         {{"onselect", "true"}, {"labelstyle", R"({"size": 20})"}}, {"cl", "ca"}),
                 slotted(control("cl", "text", "chip", {{"value", "Chip"}}), "label"),
                 slotted(control("ca", "icon", "chip", {{"name", "stop"}}), "leading")});
    EXPECT_EQ(pixelAt(ui, ui.centerOf("i")).rgba(), 0xFF0000FFu);
    hover(ui, ui.centerOf("b"));
    // The red icon under the hovered state layer (red at 8%).
    const QColor hovered = pixelAt(ui, ui.centerOf("i"));
    EXPECT_EQ(hovered.red(), 255);
    EXPECT_LT(hovered.blue(), 8);
    leave(ui);
    EXPECT_EQ(pixelAt(ui, ui.centerOf("i")).rgba(), 0xFF0000FFu);

    const auto chipLabel = [&] { return ui.host("cl")->context().defaultTextStyle; };
    ASSERT_TRUE(chipLabel());
    EXPECT_EQ(chipLabel()->fontSize, 20);
    EXPECT_EQ(chipLabel()->color, lightScheme().onSurfaceVariant);
    const auto leadingColour = [&] { return ui.host("ca")->context().defaultIconColor; };
    EXPECT_EQ(leadingColour(), lightScheme().onSurfaceVariant);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("chip"));
    leave(ui);
    // Selected by the click, without a new record.
    EXPECT_EQ(chipLabel()->color, lightScheme().onSecondaryContainer);
    EXPECT_EQ(chipLabel()->fontSize, 20);
    EXPECT_EQ(leadingColour(), lightScheme().primary);
}

// A style value that names only "hovered" keeps the kind's own value (or the theme's) at rest.
TEST(ButtonFaces, StyleValuesNamingOneStateKeepTheKindsValueInTheOthers)
{
    struct Case {
        const char* type;
        const char* style;
        const char* theme; // page theme, or empty
        // What the button shows, read from its look.
        std::function<std::string(const ButtonLook&)> read;
        std::string hoveredValue;
    };
    const auto container = [](const ButtonLook& l) {
        return l.container ? QColor::fromRgba(*l.container).name(QColor::HexArgb).toStdString()
                           : std::string("none");
    };
    const auto outline = [](const ButtonLook& l) {
        return l.outline ? QColor::fromRgba(l.outline->color).name(QColor::HexArgb).toStdString() +
                               " " + std::to_string(int(l.outline->width))
                         : std::string("none");
    };
    const auto iconSize = [](const ButtonLook& l) { return std::to_string(int(l.iconSize)); };
    const std::vector<Case> cases = {
        {"outlinedbutton", R"({"side": {"hovered": {"w": 3, "c": "#ff0000"}}})", "", outline,
         "#ffff0000 3"},
        {"elevatedbutton", R"({"bgcolor": {"hovered": "#ff0000"}})", "", container, "#ffff0000"},
        {"filledbutton", R"({"bgcolor": {"hovered": "#ff0000"}})", "", container, "#ffff0000"},
        {"filledtonalbutton", R"({"bgcolor": {"hovered": "#ff0000"}})", "", container, "#ffff0000"},
        {"textbutton", R"({"bgcolor": {"hovered": "#ff0000"}})", "", container, "#ffff0000"},
        {"elevatedbutton", R"({"bgcolor": {"hovered": "#ff0000"}})",
         R"({"elevated_button_theme": {"bgcolor": "#ff00ff00"}})", container, "#ffff0000"},
        {"iconbutton", R"({"icon_size": {"hovered": 30}})", "", iconSize, "30"},
        {"iconbutton", R"({"bgcolor": {"hovered": "#ff0000"}})",
         R"({"icon_button_theme": {"bgcolor": "#ff00ff00"}})", container, "#ffff0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.style + " " + c.theme);
        UiFixture ui({400, 160});
        ordered_json attrs = {{"icon", "add"}, {"text", "Hi"}};
        if (std::string(c.type) == "iconbutton")
            attrs.erase("text");
        ordered_json styled = attrs;
        styled["style"] = c.style;
        ui.loadView({control("col", "column", "v", {{"spacing", "24"}}, {"plain", "styled"}),
                     control("plain", c.type, "col", attrs), control("styled", c.type, "col", styled)});
        if (*c.theme)
            ui.updateProps(ordered_json::array({{{"i", "page"}, {"theme", c.theme}}}));
        const auto boxOf = [&](const std::string& id) -> ButtonBox* {
            if (auto* e = dynamic_cast<LabelledButton*>(ui.host(id)->element()))
                return e->buttonBox();
            if (auto* i = dynamic_cast<IconButtonControl*>(ui.host(id)->element()))
                return i->buttonBox();
            return nullptr;
        };
        ButtonBox* plain = boxOf("plain");
        ButtonBox* own = boxOf("styled");
        ASSERT_TRUE(plain && own);
        EXPECT_EQ(c.read(own->look()), c.read(plain->look()));
        hover(ui, ui.centerOf("styled"));
        EXPECT_EQ(c.read(own->look()), c.hoveredValue);
        leave(ui);
        EXPECT_EQ(c.read(own->look()), c.read(plain->look()));
    }
}

// A menu entry's style that names only the hovered state keeps the entry's own list-token
// label colour and padding in the others; a Material 2 entry has corners of 4.
TEST(ButtonFaces, MenuEntryStyleNamingOneStateKeepsTheEntryLook)
{
    for (const bool material2 : {false, true}) {
        SCOPED_TRACE(material2 ? "Material 2" : "Material 3");
        UiFixture ui({400, 160});
        const ordered_json theme = material2 ? ordered_json{{"primary_swatch", "indigo"}}
                                             : ordered_json::object();
        ui.loadView({control("bar", "menubar", "v", {}, {"plain", "styled"}),
                     control("plain", "submenubutton", "bar", {}, {"pt", "pe"}),
                     slotted(control("pt", "text", "plain", {{"value", "File"}})),
                     slotted(control("pe", "menuitembutton", "plain"), "controls"),
                     control("styled", "submenubutton", "bar",
                             {{"style", R"({"color": {"hovered": "#ff0000"}})"}}, {"st", "se"}),
                     slotted(control("st", "text", "styled", {{"value", "Edit"}})),
                     slotted(control("se", "menuitembutton", "styled"), "controls")},
                    {{"theme", theme.dump()}});
        auto entry = [&](const std::string& id) {
            auto* e = dynamic_cast<MenuButtonBase*>(ui.host(id)->element());
            return e ? e->itemBox() : nullptr;
        };
        MenuItemBox* plain = entry("plain");
        MenuItemBox* styled = entry("styled");
        ASSERT_TRUE(plain && styled);
        EXPECT_EQ(styled->look().content, plain->look().content);
        EXPECT_EQ(styled->look().leading, plain->look().leading);
        EXPECT_EQ(styled->look().trailing, plain->look().trailing);
        EXPECT_EQ(plain->look().radius, material2 ? 4 : 0);
        hover(ui, ui.centerOf("styled"));
        EXPECT_EQ(styled->look().content, 0xFFFF0000u);
        leave(ui);
        EXPECT_EQ(styled->look().content, plain->look().content);
    }
}

// The style's label style and cursor follow the state: a hovered label style shows while
// hovered, and the first matching entry wins over the default.
TEST(ButtonFaces, LabelStyleAndCursorResolveForTheCurrentState)
{
    UiFixture ui({400, 160});
    ui.loadView({control("b", "elevatedbutton", "v",
                         {{"text", "Hi"},
                          {"style", R"({"text_style": {"hovered": {"size": 22}, "": {"size": 12}},
                                        "mouse_cursor": {"hovered": "wait", "": "move"}})"}},
                         {})});
    ButtonBox* b = buttonOf<LabelledButton>(ui, "b");
    ASSERT_TRUE(b);
    const double restHeight = b->labelBox()->height();
    EXPECT_EQ(b->states().region()->cursor(), Qt::SizeAllCursor);
    hover(ui, ui.centerOf("b"));
    EXPECT_GT(b->labelBox()->height(), restHeight * 1.5);
    EXPECT_EQ(b->states().region()->cursor(), Qt::WaitCursor);
    EXPECT_EQ(ui.window->cursor().shape(), Qt::WaitCursor);
    leave(ui);
    EXPECT_DOUBLE_EQ(b->labelBox()->height(), restHeight);
    EXPECT_EQ(b->states().region()->cursor(), Qt::SizeAllCursor);
}

// A held press shows the pressed layer once, as the ripple: 12% of the state-layer colour over
// the container, not the state layer and the ripple summed.
TEST(ButtonFaces, HeldPressShowsThePressedLayerOnce)
{
    UiFixture ui({300, 120});
    ui.loadView({control("b", "filledbutton", "v", {{"text", "Press"}, {"width", "200"}})});
    const QPoint corner = ui.rectOf("b").topLeft().toPoint() + QPoint(20, 4);
    hover(ui, ui.centerOf("b"));
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("b"));
    QTest::qWait(400);
    ui.settle();
    const QColor pressed = pixelAt(ui, corner);
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("b"));
    const QColor primary = QColor::fromRgba(*lightScheme().primary);
    const QColor onPrimary = QColor::fromRgba(*lightScheme().onPrimary);
    const auto mix = [](int base, int over) { return base + (over - base) * 0.12; };
    EXPECT_NEAR(pressed.red(), mix(primary.red(), onPrimary.red()), 2);
    EXPECT_NEAR(pressed.green(), mix(primary.green(), onPrimary.green()), 2);
    EXPECT_NEAR(pressed.blue(), mix(primary.blue(), onPrimary.blue()), 2);
}

// The focus ring and the focus layer show for keyboard focus only: not after a click, nor when
// a menu closed by the mouse hands the focus back; after Escape they do.
TEST(ButtonFaces, FocusShowsForTheKeyboardOnly)
{
    UiFixture ui({500, 300});
    std::vector<ordered_json> records = {
        control("r", "row", "v", {}, {"fab", "chip", "b", "pm", "mb"}),
        control("fab", "floatingactionbutton", "r", {{"icon", "add"}, {"focuscolor", "#ff00ff00"}}),
        control("chip", "chip", "r", {{"onclick", "true"}}, {"cl"}),
        slotted(control("cl", "text", "chip", {{"value", "Chip"}}), "label"),
        control("b", "filledbutton", "r", {{"text", "B"}}),
        control("pm", "popupmenubutton", "r", {}, {"pa"}),
        control("pa", "popupmenuitem", "pm", {{"text", "Alpha"}}),
        control("mb", "menubar", "r", {}, {"file"}),
        control("file", "submenubutton", "mb", {}, {"tf", "new"}),
        slotted(control("tf", "text", "file", {{"value", "File"}})),
        slotted(control("new", "menuitembutton", "file", {}, {"tn"}), "controls"),
        slotted(control("tn", "text", "new", {{"value", "New"}})),
    };
    ui.loadView(records);
    ui.window->requestActivate();
    (void)QTest::qWaitForWindowActive(ui.window.get());
    const auto buttonBox = [&](const std::string& id) -> ButtonBox* {
        ControlElement* e = ui.host(id)->element();
        if (auto* f = dynamic_cast<FloatingActionButtonControl*>(e))
            return f->buttonBox();
        if (auto* c = dynamic_cast<ChipControl*>(e))
            return c->body();
        if (auto* l = dynamic_cast<LabelledButton*>(e))
            return l->buttonBox();
        if (auto* p = dynamic_cast<PopupMenuButtonControl*>(e))
            return p->buttonBox();
        return nullptr;
    };
    for (const char* id : {"fab", "chip", "b"}) {
        SCOPED_TRACE(id);
        ButtonBox* box = buttonBox(id);
        ASSERT_TRUE(box);
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(id));
        leave(ui);
        ASSERT_TRUE(box->hasActiveFocus());
        EXPECT_FALSE(box->look().focusRing);
        EXPECT_EQ(box->look().stateLayer, 0u) << "no focus layer after a click";
        // Tab away and back: the keyboard shows the ring and the focus layer.
        QTest::keyClick(ui.window.get(), Qt::Key_Tab);
        QTest::keyClick(ui.window.get(), Qt::Key_Backtab);
        ui.settle();
        ASSERT_TRUE(box->hasActiveFocus());
        EXPECT_TRUE(box->look().focusRing);
        EXPECT_NE(box->look().stateLayer, 0u);
        if (std::string(id) == "fab")
            EXPECT_EQ(box->look().stateLayer, 0xFF00FF00u) << "own focus colour, keyboard";
    }

    // The pop-up menu button: chosen with the mouse, then cancelled with Escape.
    ButtonBox* pm = buttonBox("pm");
    ASSERT_TRUE(pm);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("pm"));
    finishMotion(ui);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("pa"));
    finishMotion(ui);
    leave(ui);
    ASSERT_TRUE(pm->hasActiveFocus()) << "the closed menu hands the focus back";
    EXPECT_FALSE(pm->look().focusRing) << "after a mouse choice";
    EXPECT_EQ(pm->look().stateLayer, 0u);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("pm"));
    finishMotion(ui);
    QTest::keyClick(ui.window.get(), Qt::Key_Escape);
    finishMotion(ui);
    leave(ui);
    ASSERT_TRUE(pm->hasActiveFocus());
    EXPECT_TRUE(pm->look().focusRing) << "after Escape the keyboard is in use";

    // The menu bar entry: opened and closed with the mouse.
    auto* file = dynamic_cast<SubmenuButtonControl*>(ui.host("file")->element());
    ASSERT_TRUE(file);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("file"));
    finishMotion(ui);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("new"));
    finishMotion(ui);
    leave(ui);
    EXPECT_FALSE(file->itemBox()->look().focusRing);
    EXPECT_EQ(file->itemBox()->look().stateLayer, 0u);
}

// A menu entry focused by the hovering pointer shows no focus layer once another entry is
// hovered: one entry is highlighted at a time.
TEST(ButtonFaces, HoverFocusedMenuEntryLeavesNoLayerBehind)
{
    UiFixture ui({400, 300});
    ui.loadView({control("mb", "menubar", "v", {}, {"file"}),
                 control("file", "submenubutton", "mb", {}, {"tf", "a", "b"}),
                 slotted(control("tf", "text", "file", {{"value", "File"}})),
                 slotted(control("a", "menuitembutton", "file", {}, {"ta"}), "controls"),
                 slotted(control("ta", "text", "a", {{"value", "Alpha"}})),
                 slotted(control("b", "menuitembutton", "file", {}, {"tb"}), "controls"),
                 slotted(control("tb", "text", "b", {{"value", "Beta"}}))});
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("file"));
    finishMotion(ui);
    const auto entry = [&](const std::string& id) {
        return dynamic_cast<MenuButtonBase*>(ui.host(id)->element())->itemBox();
    };
    QTest::mouseMove(ui.window.get(), ui.centerOf("a"));
    ui.settle();
    ASSERT_TRUE(entry("a")->hasActiveFocus());
    QTest::mouseMove(ui.window.get(), ui.centerOf("b"));
    ui.settle();
    // Beta took the focus with the hover; Alpha shows nothing.
    EXPECT_EQ(entry("a")->look().stateLayer, 0u);
    EXPECT_NE(entry("b")->look().stateLayer, 0u);
    EXPECT_FALSE(entry("b")->look().focusRing);
}

// A focused chip removed from the page goes safely: the focus leaves it, and its element hears
// nothing from the box it is destroying.
TEST(ButtonFaces, RemovingAFocusedChipIsSafe)
{
    UiFixture ui({300, 120});
    ui.loadView({control("chip", "chip", "v", {{"onclick", "true"}}, {"cl"}),
                 slotted(control("cl", "text", "chip", {{"value", "Chip"}}), "label")});
    auto* chip = dynamic_cast<ChipControl*>(ui.host("chip")->element());
    ASSERT_TRUE(chip);
    chip->body()->forceActiveFocus(Qt::TabFocusReason);
    ui.settle();
    ASSERT_TRUE(chip->body()->hasActiveFocus());
    ui.send(R"({"action":"removeControl","payload":{"ids":["chip"]}})");
    ui.settle();
    EXPECT_FALSE(ui.host("chip"));
    EXPECT_FALSE(ui.window->activeFocusItem() &&
                 qobject_cast<ButtonBox*>(ui.window->activeFocusItem()));
}

// Screenshots: every labelled kind with a content face of icon and text, in each state, light
// and dark.
TEST(ButtonFaces, ScreenshotContentFacesInEveryState)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({760, 420});
        std::vector<ordered_json> records;
        std::vector<std::string> rows;
        std::vector<std::pair<std::string, SheetState>> sheet;
        const std::vector<std::pair<const char*, SheetState>> states = {
            {"rest", SheetState::rest},         {"hovered", SheetState::hovered},
            {"pressed", SheetState::pressed},   {"focused", SheetState::focused},
            {"disabled", SheetState::rest}};
        for (const char* type : {"elevatedbutton", "filledbutton", "filledtonalbutton",
                                 "outlinedbutton", "textbutton", "floatingactionbutton"}) {
            const std::string row = std::string(type) + "-row";
            rows.push_back(row);
            std::vector<std::string> ids;
            for (const auto& [state, sheetState] : states) {
                const std::string id = std::string(type) + "-" + state;
                ids.push_back(id);
                ordered_json attrs = ordered_json::object();
                if (std::string(state) == "disabled")
                    attrs["disabled"] = "true";
                records.push_back(control(id, type, row, attrs, {id + ".r"}));
                records.push_back(slotted(control(id + ".r", "row", id,
                                                  {{"tight", "true"}, {"spacing", "8"}},
                                                  {id + ".i", id + ".t"})));
                records.push_back(control(id + ".i", "icon", id + ".r", {{"name", "favorite"}}));
                records.push_back(control(id + ".t", "text", id + ".r", {{"value", state}}));
                sheet.emplace_back(id, sheetState);
            }
            records.insert(records.begin(), control(row, "row", "col", {{"spacing", "12"}}, ids));
        }
        records.insert(records.begin(), control("col", "column", "v", {{"spacing", "12"}}, rows));
        ui.loadView(records);
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", mode}}}));
        const QImage image = stateSheet(ui, sheet);
        saveScreenshot(image, QString("button_content_faces_") + mode);
        EXPECT_FALSE(image.isNull());
    }
}

} // namespace
} // namespace zarn::testing
