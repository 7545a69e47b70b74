// Attribute JSON nested far deeper than any attribute needs (60,000 levels, about 120 KB, with a
// key after the deep value): every kind of attribute that holds JSON refuses it as a decoding
// error. The control shows the error element where its bad JSON does, or keeps the documented
// default where the attribute falls back (a text's style, a menu's limits); the rest of the page
// shows either way.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

using testing::control;

constexpr std::size_t kDepth = 60'000;

// An object whose first member holds `depth` arrays inside each other, then a second member.
std::string deepJson()
{
    return R"({"a":)" + std::string(kDepth, '[') + std::string(kDepth, ']') + R"(,"b":1})";
}

struct DeepCase {
    const char* name;
    const char* type;
    const char* attribute;
    // Bad JSON there shows the error element (else the attribute falls back to its default).
    bool showsError = true;
    // The control whose error element shows (the one given the attribute, unless a span's
    // text shows it).
    const char* shows = "x";
    // Children of "x", as (id, type, attributes).
    std::vector<ordered_json> children = {};
    // The control's "themeMode" (a dark theme is read only in dark mode).
    const char* themeMode = "";
};

void PrintTo(const DeepCase& c, std::ostream* out)
{
    *out << c.type << " " << c.attribute;
}

const DeepCase kCases[] = {
    {"Theme", "container", "theme"},
    {"DarkTheme", "container", "darkTheme", true, "x", {}, "dark"},
    {"Border", "container", "border"},
    {"BorderRadius", "container", "borderRadius"},
    {"Gradient", "container", "gradient"},
    {"Shadow", "container", "shadow"},
    {"Blur", "container", "blur"},
    {"Padding", "container", "padding"},
    {"Margin", "container", "margin"},
    {"Alignment", "container", "alignment"},
    {"Image", "container", "image"},
    {"ColorFilter", "container", "colorFilter"},
    {"ForegroundDecoration", "container", "foregroundDecoration"},
    {"Rotate", "container", "rotate"},
    {"Scale", "container", "scale"},
    {"Offset", "container", "offset"},
    {"Animate", "container", "animate"},
    {"Tooltip", "container", "tooltip"},
    {"Badge", "container", "badge"},
    {"TextStyle", "text", "style", false},
    {"ButtonStyle", "elevatedbutton", "style"},
    {"MenuStyle", "submenubutton", "menuStyle"},
    {"SizeConstraints", "popupmenubutton", "sizeConstraints"},
    {"PopupAnimationStyle", "popupmenubutton", "popupAnimationStyle"},
    {"ResponsiveColumns", "responsiverow", "columns", false},
    {"SpanStyle", "text", "", false, "x",
     {control("s", "span", "x", {{"text", "deep"}, {"style", "DEEP"}})}},
};

class DeepAttributeJson : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepAttributeJson, ShowsTheErrorElement)
{
    const DeepCase& c = GetParam();
    const std::string deep = deepJson();
    ordered_json attrs = {{"value", "x"}, {"text", "x"}};
    // The Python side sends attribute names in lower case.
    if (*c.attribute)
        attrs[QString(c.attribute).toLower().toStdString()] = deep;
    if (*c.themeMode)
        attrs["thememode"] = c.themeMode;
    std::vector<std::string> childIds;
    std::vector<ordered_json> records;
    for (ordered_json child : c.children) {
        for (auto& [key, value] : child.items())
            if (value == "DEEP")
                value = deep;
        childIds.push_back(child["i"]);
        records.push_back(child);
    }
    records.insert(records.begin(), control("x", c.type, "v", attrs, childIds));
    records.push_back(control("ok", "text", "v", {{"value", "still here"}}));
    UiFixture ui({400, 300});
    ui.loadView(records);

    const auto [message, details] = ui.shownError(c.shows);
    if (c.showsError) {
        EXPECT_TRUE(message.contains("deeper than 512")) << message.toStdString();
    } else {
        EXPECT_EQ(message, "");
        ASSERT_NE(ui.box("x"), nullptr);
        EXPECT_NE(ui.box("x")->window(), nullptr);
    }
    EXPECT_EQ(ui.shownError("ok"), (std::pair<QString, QString>{}));
    EXPECT_GT(ui.rectOf("ok").height(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DeepAttributeJson, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The page's own JSON attributes: the page shows the error element in place of its views.
TEST(DeepAttributeJson, PageThemeAndLocaleConfiguration)
{
    for (const char* attribute : {"theme", "darktheme", "localeconfiguration"}) {
        UiFixture ui({400, 300});
        ui.loadView({control("ok", "text", "v", {{"value", "x"}})});
        ordered_json props = {{"i", "page"}, {attribute, deepJson()}};
        if (std::string(attribute) == "darktheme")
            props["thememode"] = "dark";
        ui.updateProps(ordered_json::array({props}));
        EXPECT_TRUE(ui.shownError("page").first.contains("deeper than 512")) << attribute;
    }
}

} // namespace
} // namespace zarn
