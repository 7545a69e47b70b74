// Disabled menu item buttons and submenu buttons, on the bar and inside a menu, disabled
// themselves or through their parent: the label and the icons in on-surface at the list's disabled
// label and icon opacities, and no state layer, hover or pointer feedback.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/icon_control.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_control.h"
#include "ui/controls/text/text_format.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::slotted;
using testing::UiFixture;

// An entry `id` of `type` under `parent` with a text "<id>.t" and a leading icon "<id>.i".
std::vector<ordered_json> entry(const std::string& id, const std::string& type,
                                const std::string& parent, ordered_json attrs,
                                std::vector<std::string> children = {})
{
    children.insert(children.begin(), {id + ".t", id + ".i"});
    ordered_json record = control(id, type, parent, std::move(attrs), children);
    if (parent != "mb")
        record = slotted(record, "controls");
    return {record, slotted(control(id + ".t", "text", id, {{"value", id}}), "content"),
            slotted(control(id + ".i", "icon", id, {{"name", "add"}}), "leading")};
}

// A bar with a disabled submenu "off", a plain submenu "file" holding an item "undo", a disabled
// item "redo" and a disabled submenu "more", and a disabled item "quit" on the bar.
std::vector<ordered_json> page()
{
    const ordered_json disabled = {{"disabled", "true"}, {"onhover", "true"}, {"onclick", "true"}};
    std::vector<ordered_json> out = {control("mb", "menubar", "v", {}, {"off", "file", "quit"})};
    for (auto part : {entry("off", "submenubutton", "mb", disabled),
                      entry("file", "submenubutton", "mb", {}, {"undo", "redo", "more"}),
                      entry("undo", "menuitembutton", "file", {}),
                      entry("redo", "menuitembutton", "file", disabled),
                      entry("more", "submenubutton", "file", disabled, {"inner"}),
                      entry("inner", "menuitembutton", "more", {}),
                      entry("quit", "menuitembutton", "mb", disabled)})
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

MenuItemBox* itemOf(UiFixture& ui, const std::string& id)
{
    return qobject_cast<MenuItemBox*>(ui.box(id));
}

QColor labelColor(UiFixture& ui, const std::string& id)
{
    auto* text = dynamic_cast<TextControl*>(ui.host(id + ".t")->element());
    if (!text || text->textBox()->runs().empty())
        return {};
    const TextBox* box = text->textBox();
    const std::optional<Color> own = box->runs().front().style.color;
    return own ? toQColor(*own) : QColor();
}

QColor iconColor(UiFixture& ui, const std::string& id)
{
    auto* icon = dynamic_cast<IconControl*>(ui.host(id + ".i")->element());
    return icon ? icon->iconBox()->color() : QColor();
}

TEST(MenuDisabled, DisabledEntriesShowTheDisabledContentAndNoStateLayer)
{
    const ColorScheme& s = defaultTheme(Brightness::light)->colorScheme;
    const auto faded = [&](const char* token) {
        return toQColor(look::withOpacity(*s.onSurface, look::tokenNumber("list", token, 0)));
    };
    const QColor fadedLabel = faded("list-item-disabled-label-text-opacity");
    const QColor fadedIcon = faded("list-item-disabled-leading-icon-opacity");
    UiFixture ui({500, 400});
    ui.loadView(page());
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("file"));
    ui.settle();
    ASSERT_TRUE(ui.waitUntil([&] {
        MenuLayer* layer = MenuLayer::existing(ui.window.get());
        return layer && layer->depth() == 1 && !layer->isAnimating();
    }));

    for (const char* id : {"off", "redo", "more", "quit"}) {
        SCOPED_TRACE(id);
        MenuItemBox* box = itemOf(ui, id);
        ASSERT_TRUE(box);
        ui.backend.events.clear();
        QTest::mouseMove(ui.window.get(), ui.centerOf(id));
        ui.settle();
        EXPECT_TRUE(box->states().has(WidgetState::disabled));
        EXPECT_FALSE(box->states().has(WidgetState::hovered));
        EXPECT_EQ(box->look().stateLayer, 0u);
        EXPECT_EQ(toQColor(box->look().content), fadedLabel);
        EXPECT_EQ(toQColor(box->look().icon), fadedIcon);
        EXPECT_EQ(labelColor(ui, id), fadedLabel);
        EXPECT_EQ(iconColor(ui, id), fadedIcon);
        EXPECT_NE(ui.window->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(ui.backend.events.empty() ||
                    std::none_of(ui.backend.events.begin(), ui.backend.events.end(),
                                 [&](const auto& e) { return e.target == id; }));
    }

    // An enabled entry beside them keeps its colours and hover.
    QTest::mouseMove(ui.window.get(), ui.centerOf("undo"));
    ui.settle();
    EXPECT_EQ(labelColor(ui, "undo"), toQColor(*s.onSurface));
    EXPECT_NE(itemOf(ui, "undo")->look().stateLayer, 0u);
    EXPECT_EQ(ui.window->cursor().shape(), Qt::PointingHandCursor);

    // Enabled again, an entry takes its plain look back.
    ui.updateProps(ordered_json::array({{{"i", "redo"}, {"disabled", "false"}}}));
    EXPECT_EQ(labelColor(ui, "redo"), toQColor(*s.onSurface));
    EXPECT_FALSE(itemOf(ui, "redo")->states().has(WidgetState::disabled));
}

} // namespace
} // namespace zarn
