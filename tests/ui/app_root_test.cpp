// The application root around the controls: keys, extension factories, theme scopes, text
// direction and the nested application.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtNetwork/QTcpServer>

#include "session/zarn_server.h"
#include "ui/host/create_control.h"
#include "ui/wrappers/error_control.h"
#include "ui/app/zarn_app.h"
#include "ui/controls/app/zarn_app_control.h"
#include "ui/controls/page/page_control.h"
#include "ui/layout/render_box.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

// A key that starts with "test:" becomes the objectName of the control's box, with the prefix cut
// off, and stays out of the global key table. Other text enters that table, which maps it to the
// control's host. Control a takes the first path, b the second, and c starts with no key so that
// it can claim one later.
TEST(AppRoot, KeysNameTheElementOrRegisterAGlobalKey)
{
    UiFixture ui;
    ui.loadView({{{"i", "a"}, {"t", "container"}, {"key", "test:first"}},
                 {{"i", "b"}, {"t", "container"}, {"key", "shared"}},
                 {{"i", "c"}, {"t", "container"}}});
    EXPECT_EQ(ui.box("a")->objectName(), "first");
    EXPECT_EQ(ui.services->globalKey("test:first"), nullptr);
    EXPECT_EQ(ui.services->globalKey("shared"), ui.host("b"));

    // A later control with the same text takes the entry over.
    ui.updateProps(ordered_json::array({{{"i", "c"}, {"key", "shared"}}}));
    // At this point b is still alive and still carries "shared", so the table keeps one host for
    // each text and the last control to set it wins.
    EXPECT_EQ(ui.services->globalKey("shared"), ui.host("c"));

    // The entry goes with its control; an earlier owner does not take it back.
    ui.send(R"({"action":"removeControl","payload":{"ids":["c"]}})");
    // Checking that the host is gone first shows that the removal was carried out, so the lookup
    // below tests the table and not a message that had no effect.
    EXPECT_EQ(ui.host("c"), nullptr);
    EXPECT_EQ(ui.services->globalKey("shared"), nullptr);

    // Turning a value key into no key clears the name.
    ui.updateProps(ordered_json::array({{{"i", "a"}, {"key", ""}}}));
    EXPECT_EQ(ui.box("a")->objectName(), "");
}

// A fixed-size element an extension factory makes for the type "probe".
class ProbeBox : public layout::RenderBox {
protected:
    // The box wants 33 by 22 but has to stay within the constraints. With the width of 50 set on
    // the control in the test below, 33 is raised to 50 while the height stays 22.
    QSizeF performLayout(const layout::BoxConstraints& constraints) override
    {
        return constraints.constrain(QSizeF(33, 22));
    }
};

// The smallest element a factory can return. It creates its box with itself, so box() has a result
// before build() runs, and build() has nothing to do because the box reads nothing from the model.
class ProbeControl : public ControlElement {
public:
    explicit ProbeControl(ControlHost& host) : ControlElement(host) {}
    // The element owns the box and deletes it here. box() only lends the pointer, so callers must
    // not use it after the element is gone.
    ~ProbeControl() override { delete m_box; }
    void build(const ControlViewModel&, const BuildContext&) override {}
    layout::RenderBox* box() const override { return m_box; }

private:
    ProbeBox* m_box = new ProbeBox();
};

TEST(AppRoot, ExtensionFactoriesComeBeforeTheBuiltInElements)
{
    // Declared before the fixture so that it is destroyed after it: the factory holds a reference
    // to this list and may be called for as long as the fixture lives.
    std::vector<std::string> offered;
    ZarnAppOptions options;
    options.createControlFactories.push_back(
        [&offered](const CreateControlArgs& args) -> std::unique_ptr<ControlElement> {
            // The type is noted before the decision, so the list also holds the types this factory
            // declines.
            offered.push_back(args.model.control->type);
            if (args.model.control->type != "probe")
                return nullptr;
            return std::make_unique<ProbeControl>(args.host);
        });
    UiFixture ui({400, 300}, options);
    ui.loadView({{{"i", "p"}, {"t", "probe"}, {"width", "50"}}, {{"i", "c"}, {"t", "container"}}});

    // The built-in table is not what made this element: ProbeControl exists only in this test, so
    // the cast succeeds only if the factory's result was used.
    EXPECT_NE(dynamic_cast<ProbeControl*>(ui.host("p")->element()), nullptr);
    // Its box gets the common wrappers like any element.
    EXPECT_EQ(ui.rectOf("p").size(), QSizeF(50, 22));
    // A factory that returns nothing leaves the control to the built-in table.
    EXPECT_EQ(dynamic_cast<ErrorControl*>(ui.host("c")->element()), nullptr);
    // The container ended up as a built-in element, yet the factory was asked about it first. This
    // is what proves the order.
    EXPECT_NE(std::find(offered.begin(), offered.end(), "container"), offered.end());
}

// Calls themeScopeRequest directly, without a window or a session. Each row gives a control, the
// brightness around it and the brightness of the platform, and says which scope must come out;
// nullopt means that the control opens none.
TEST(AppRoot, ThemeScopeRequests)
{
    struct Case {
        std::string id;
        ordered_json attrs;
        Brightness above;
        Brightness platform;
        std::optional<ThemeScopeRequest> expected;
    };
    using B = Brightness;
    // Two rows are easy to misread. "system" takes the platform's brightness, so dark on the
    // platform gives darkTheme even though it is light above. A theme without a mode ignores the
    // platform: with dark above, darkTheme is requested although the control sets only "theme".
    const std::vector<Case> cases = {
        {"c", ordered_json::object(), B::light, B::light, std::nullopt},
        {"page", {{"thememode", "dark"}, {"theme", "{}"}}, B::light, B::light, std::nullopt},
        {"c", {{"thememode", "Dark"}}, B::light, B::light,
         ThemeScopeRequest{"darkTheme", B::dark, false, false}},
        {"c", {{"thememode", "light"}}, B::dark, B::dark,
         ThemeScopeRequest{"theme", B::light, false, false}},
        {"c", {{"thememode", "system"}}, B::light, B::dark,
         ThemeScopeRequest{"darkTheme", B::dark, false, true}},
        // Only a theme: the brightness above applies and missing values are inherited.
        {"c", {{"theme", "{}"}}, B::dark, B::light,
         ThemeScopeRequest{"darkTheme", B::dark, true, false}},
        {"c", {{"darktheme", "{}"}}, B::light, B::dark,
         ThemeScopeRequest{"theme", B::light, true, false}},
        // An unknown mode counts as none.
        {"c", {{"thememode", "sepia"}}, B::light, B::light, std::nullopt},
    };
    for (const Case& c : cases) {
        // Every row uses the type container, including the one with the id "page". That row's
        // empty result therefore comes from the id, as neither the type nor the attributes rule a
        // scope out.
        ordered_json wire = {{"i", c.id}, {"p", ""}, {"t", "container"}, {"c", ordered_json::array()}};
        wire.update(c.attrs);
        const Control control = Control::fromJson(wire);
        BuildContext context;
        context.brightness = c.above;
        const auto request = themeScopeRequest(c.id, control, context, c.platform);
        // A mismatch ends the test here. After this line both optionals are filled or both are
        // empty, so testing request alone is enough before the two are dereferenced.
        ASSERT_EQ(request.has_value(), c.expected.has_value()) << wire.dump();
        if (!request)
            continue;
        EXPECT_EQ(request->themeAttr, c.expected->themeAttr) << wire.dump();
        EXPECT_EQ(request->brightness, c.expected->brightness) << wire.dump();
        EXPECT_EQ(request->inheritParent, c.expected->inheritParent) << wire.dump();
        EXPECT_EQ(request->followsPlatform, c.expected->followsPlatform) << wire.dump();
    }
}

TEST(AppRoot, ThemeScopeReachesTheSubtreeAndFollowsThePlatform)
{
    // The two schemes have equal contents, and the test tells them apart by address. They are
    // static because contexts keep plain pointers to them, which must stay valid until the
    // controls are gone.
    static const ColorScheme lightScheme, darkScheme;
    std::vector<ThemeScopeRequest> requests;
    // The hook stands between the request and the subtree: the context it returns is the one the
    // controls below are built with. It copies the outer context and replaces only brightness and
    // scheme, so the rest is inherited.
    setThemeScopeHook([&requests](const Control&, const ThemeScopeRequest& request,
                                  const BuildContext& context) {
        requests.push_back(request);
        BuildContext out = context;
        out.brightness = request.brightness;
        out.colorScheme = request.brightness == Brightness::dark ? &darkScheme : &lightScheme;
        return out;
    });
    {
        // The fixture has a block of its own, so its controls are destroyed while the hook and the
        // list it refers to still exist.
        UiFixture ui;
        ui.loadView({{{"i", "themed"}, {"t", "container"}, {"thememode", "system"}, {"c", {"inner"}}},
                     {{"i", "inner"}, {"p", "themed"}, {"n", "content"}, {"t", "container"}},
                     {{"i", "plain"}, {"t", "container"}}});
        // Only "themed" sets a mode, so there is one request; inner and plain cause none. The
        // platform counts as light at the start, which is why "system" leads to the light scheme
        // on the next line.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(ui.host("inner")->context().colorScheme, &lightScheme);
        // Outside the scope the page's theme applies.
        const ColorScheme* pageScheme = ui.host("v")->context().colorScheme;
        ASSERT_NE(pageScheme, nullptr);
        EXPECT_NE(pageScheme, &lightScheme);
        EXPECT_EQ(ui.host("plain")->context().colorScheme, pageScheme);

        // The platform turns dark: the scope is built again and the subtree follows.
        ui.services->store().dispatch(PageBrightnessChangeAction{Brightness::dark, nullptr});
        // The rebuild has to finish before the contexts are read, or inner would still show the
        // light scheme.
        ui.settle();
        EXPECT_EQ(ui.host("inner")->context().colorScheme, &darkScheme);
        EXPECT_EQ(ui.host("inner")->context().brightness, Brightness::dark);

        // Dropping the mode ends the scope.
        ui.updateProps(ordered_json::array({{{"i", "themed"}, {"thememode", ""}}}));
        EXPECT_EQ(ui.host("inner")->context().colorScheme,
                  ui.host("plain")->context().colorScheme);
        EXPECT_NE(ui.host("inner")->context().colorScheme, &darkScheme);
    }
    // The hook is set through a free function and does not end with the fixture. It holds a
    // reference to the local requests list, so it must be cleared before this function returns.
    setThemeScopeHook(nullptr);
}

TEST(AppRoot, RightToLeftMirrorsRowsColumnsAndTheStackStart)
{
    // The spacing of 0 lets the row's children touch, so their edges can be compared exactly. The
    // row's children differ in width, 40 and 60, so a swapped order would show.
    UiFixture ui;
    ui.loadView({{{"i", "row"}, {"t", "row"}, {"rtl", "true"}, {"spacing", "0"}, {"c", {"r1", "r2"}}},
                 {{"i", "r1"}, {"p", "row"}, {"t", "container"}, {"width", "40"}, {"height", "10"}},
                 {{"i", "r2"}, {"p", "row"}, {"t", "container"}, {"width", "60"}, {"height", "10"}},
                 {{"i", "col"}, {"t", "column"}, {"rtl", "true"}, {"horizontalalignment", "start"},
                  {"c", {"c1"}}},
                 {{"i", "c1"}, {"p", "col"}, {"t", "container"}, {"width", "30"}, {"height", "10"}},
                 {{"i", "st"}, {"t", "stack"}, {"rtl", "true"}, {"width", "200"}, {"height", "40"},
                  {"c", {"s1", "s2"}}},
                 {{"i", "s1"}, {"p", "st"}, {"t", "container"}, {"width", "20"}, {"height", "10"}},
                 {{"i", "s2"}, {"p", "st"}, {"t", "container"}, {"width", "20"}, {"height", "10"},
                  {"left", "5"}, {"top", "5"}}});
    const QRectF row = ui.rectOf("row");
    // The first child sits at the right end, the second to its left.
    EXPECT_DOUBLE_EQ(ui.rectOf("r1").right(), row.right());
    EXPECT_DOUBLE_EQ(ui.rectOf("r2").right(), ui.rectOf("r1").left());
    // A column's start is its right edge.
    EXPECT_DOUBLE_EQ(ui.rectOf("c1").right(), ui.rectOf("col").right());
    // The stack's default corner is the top right; edges stay where they say.
    const QRectF stack = ui.rectOf("st");
    EXPECT_DOUBLE_EQ(ui.rectOf("s1").right(), stack.right());
    // The left offset is not mirrored. In the 200 wide stack s2 covers 5 to 25 from the left edge,
    // while s1, which has no offsets, covers 180 to 200.
    EXPECT_DOUBLE_EQ(ui.rectOf("s2").left(), stack.left() + 5);

    // Back to left to right.
    ui.updateProps(ordered_json::array({{{"i", "row"}, {"rtl", "false"}}}));
    EXPECT_DOUBLE_EQ(ui.rectOf("r1").left(), ui.rectOf("row").left());
}

TEST(AppRoot, RightToLeftPassesDownTheTree)
{
    UiFixture ui;
    ui.loadView({{{"i", "outer"}, {"t", "container"}, {"rtl", "true"}, {"c", {"row"}}},
                 {{"i", "row"}, {"p", "outer"}, {"n", "content"}, {"t", "row"}, {"c", {"r1"}}},
                 {{"i", "r1"}, {"p", "row"}, {"t", "container"}, {"width", "40"}, {"height", "10"}}});
    // Neither the row nor r1 sets rtl. The value reaches r1 through two levels of contexts, from
    // outer by way of the row.
    EXPECT_TRUE(ui.host("r1")->context().rightToLeft);
    EXPECT_DOUBLE_EQ(ui.rectOf("r1").right(), ui.rectOf("row").right());
}

// A local port with nobody listening.
quint16 closedPort()
{
    // Listening without naming a port lets the system pick a free one. The number has to be read
    // before close(), because serverPort() returns 0 once the server no longer listens.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Gives null if the control is missing or is of another kind, so callers assert the result before
// using it. The pointer is only lent: the application ends with its control.
ZarnApp* nestedApp(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    auto* control = host ? dynamic_cast<ZarnAppControl*>(host->element()) : nullptr;
    return control ? control->app() : nullptr;
}

TEST(AppRoot, NestedApplicationReportsItsFailureOnTheEnclosingSession)
{
    UiFixture ui;
    const std::string url = "tcp://127.0.0.1:" + std::to_string(closedPort());
    // Nobody answers at this address, so the attempts must run into the time limit. The short
    // interval and limit keep the wait for the error brief.
    ui.loadView({{{"i", "na"},
                  {"t", "zarnapp"},
                  {"url", url},
                  {"reconnectintervalms", "20"},
                  {"reconnecttimeoutms", "100"},
                  {"width", "100"},
                  {"height", "50"}}});
    ZarnApp* app = nestedApp(ui, "na");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(ui.rectOf("na").size(), QSizeF(100, 50));
    ASSERT_NE(app->services(), nullptr);
    // These links let the nested application report outwards: it knows the services around it and
    // the id of the control that holds it, and the error below arrives under that id.
    EXPECT_EQ(app->services()->parentAppServices(), ui.services.get());
    EXPECT_EQ(app->services()->options().controlId, "na");
    EXPECT_EQ(app->services()->store().state().pageUri, url);

    // The events watched are those of the enclosing fixture's backend, not of the nested session,
    // which never connects.
    ASSERT_TRUE(ui.waitUntil([&] { return !ui.backend.events.empty(); }));
    EXPECT_EQ(ui.backend.events.front(),
              (testing::RecordedEvent{"na", "error", std::string(ZarnServer::kTimeoutError)}));

    // Another attribute keeps the application, its store and its session.
    ZarnAppServices* services = app->services();
    ui.updateProps(ordered_json::array({{{"i", "na"}, {"width", "120"}}}));
    EXPECT_EQ(nestedApp(ui, "na"), app);
    EXPECT_EQ(app->services(), services);

    // A new address makes new services; removing the control ends the application.
    ui.updateProps(ordered_json::array({{{"i", "na"}, {"url", url + "/other"}}}));
    // The services are fetched from the application again, since the pointer taken earlier belongs
    // to the ones that were replaced.
    EXPECT_EQ(app->services()->store().state().pageUri, url + "/other");
    // A QPointer becomes null when its object is deleted, so the end of the application can be
    // checked without touching the dead object.
    QPointer<ZarnApp> guard(app);
    ui.send(R"({"action":"removeControl","payload":{"ids":["na"]}})");
    EXPECT_TRUE(guard.isNull());
}

TEST(AppRoot, NestedApplicationRendersItsPageInsideItsControl)
{
    UiFixture ui;
    // The page does not come over this address. The test dispatches the registration message to
    // the nested store itself.
    ui.loadView({{{"i", "na"}, {"t", "zarnapp"}, {"url", "tcp://127.0.0.1:1"}, {"width", "200"},
                  {"height", "120"}}});
    ZarnApp* app = nestedApp(ui, "na");
    ASSERT_NE(app, nullptr);
    // The controls are keyed by id and linked both ways, through the parent in "p" and the
    // children in "c". The view's padding of 0 puts the box right in the corner, which the
    // position check below relies on.
    const ordered_json nestedPage = {
        {"page", {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}}},
        {"v", {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {"box"}}, {"padding", "0"}}},
        {"box",
         {{"i", "box"}, {"p", "v"}, {"t", "container"}, {"c", ordered_json::array()},
          {"width", "50"}, {"height", "30"}, {"bgcolor", "green"}}}};
    const ordered_json message = {
        {"action", "registerWebClient"},
        {"payload", {{"session", {{"id", "n1"}, {"controls", nestedPage}}}, {"appInactive", false}}}};
    ZarnAppServices* nested = app->services();
    // The dispatch goes to the nested store only, so the ids "page" and "v", which the enclosing
    // page uses too, do not clash.
    nested->store().dispatch(*actionForMessage(Message::fromText(message.dump()), nullptr));
    // Host, box and layout appear one after the other, so each is tested before the next is used.
    // A width of 50 shows that the box has been laid out.
    ASSERT_TRUE(ui.waitUntil([&] {
        ControlHost* box = nested->host("box");
        return box && box->box() && box->box()->width() == 50;
    }));
    // The nested page fills the control; its content starts at the control's corner.
    const QRectF outer = ui.rectOf("na");
    // The box belongs to the nested services, so its rectangle is worked out here from scene
    // coordinates, the same ones ui.rectOf is compared in.
    layout::RenderBox* box = nested->host("box")->box();
    const QRectF inner(box->mapToScene(QPointF(0, 0)), box->size());
    EXPECT_EQ(outer.size(), QSizeF(200, 120));
    EXPECT_EQ(inner, QRectF(outer.topLeft(), QSizeF(50, 30)));
    const QImage shot = ui.screenshot("nested_application");
    // "green" is the Material swatch.
    EXPECT_EQ(shot.pixelColor(inner.center().toPoint()).rgb(), QColor(0x4C, 0xAF, 0x50).rgb());
}

TEST(AppRoot, NestedPageFollowsTheEnclosingThemeMode)
{
    UiFixture ui;
    ui.loadView({{{"i", "na"}, {"t", "zarnapp"}, {"url", "tcp://127.0.0.1:1"}}});
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", "dark"}}}));
    ZarnApp* app = nestedApp(ui, "na");
    ASSERT_NE(app, nullptr);

    // The nested application's own session brings its page.
    auto loadNested = [&](const ordered_json& pageAttrs) {
        // The base page has no mode of its own; pageAttrs adds one where a call needs it. The
        // result is sent as a complete session, as in the test above.
        ordered_json page = {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", ordered_json::array()}};
        page.update(pageAttrs);
        const ordered_json message = {
            {"action", "registerWebClient"},
            {"payload",
             {{"session", {{"id", "n1"}, {"controls", {{"page", page}}}}}, {"appInactive", false}}}};
        if (auto action = actionForMessage(Message::fromText(message.dump()), nullptr))
            app->services()->store().dispatch(std::move(*action));
    };
    auto nestedMode = [&]() -> std::optional<ThemeMode> {
        ControlHost* page = app->services()->host("page");
        auto* control = page ? dynamic_cast<PageControl*>(page->element()) : nullptr;
        return control ? control->themeMode() : std::optional<ThemeMode>(ThemeMode::system);
    };
    // The enclosing page was already dark before this page arrived, so the mode must be picked up
    // at load and not only on a change.
    loadNested(ordered_json::object());
    EXPECT_EQ(nestedMode(), ThemeMode::dark);

    // Here the nested page already exists, and the change has to reach it without a new load.
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", "light"}}}));
    EXPECT_EQ(nestedMode(), ThemeMode::light);

    // Its own mode wins.
    loadNested({{"thememode", "system"}});
    // The enclosing page is light at this point, so "system" cannot have been inherited.
    EXPECT_EQ(nestedMode(), ThemeMode::system);
}

} // namespace
} // namespace zarn
