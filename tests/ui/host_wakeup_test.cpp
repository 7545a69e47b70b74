// Which hosts a store change wakes: the parent that lists a record even when the record names
// another parent, and the page when the loading flag or the page error changes.
#include <gtest/gtest.h>

#include "ui/host/control_element.h"
#include "ui/host/create_control.h"
#include "ui/layout/stack_box.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

TEST(HostWakeup, ParentThatListsARecordFollowsItAfterTheRecordNamesAnotherParent)
{
    UiFixture ui;
    ui.loadView({{{"i", "p1"}, {"t", "column"}, {"c", {"x"}}},
                 {{"i", "p2"}, {"t", "column"}},
                 {{"i", "x"}, {"p", "p1"}, {"t", "container"}, {"width", "20"}, {"height", "20"}}});
    ASSERT_NE(ui.host("p1")->childHost("x"), nullptr);

    // Sent again under p2: it keeps its place in p1's list and is not linked into p2.
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"x","p":"p2","t":"container","c":[],"width":"20","height":"20"}],"trimIDs":[]}})");
    ASSERT_NE(ui.host("p1")->childHost("x"), nullptr);

    // Hidden, p1 drops it; shown again, p1 mounts it again.
    ui.updateProps(ordered_json::array({{{"i", "x"}, {"visible", "false"}}}));
    EXPECT_EQ(ui.host("p1")->childHost("x"), nullptr);
    ui.updateProps(ordered_json::array({{{"i", "x"}, {"visible", "true"}}}));
    EXPECT_NE(ui.host("p1")->childHost("x"), nullptr);
}

// A page that notes the loading flag and error it sees at each build.
class StatusPage : public ControlElement {
public:
    StatusPage(ControlHost& host, std::vector<std::pair<bool, std::string>>& seen)
        : ControlElement(host), m_seen(seen), m_box(new layout::StackBox())
    {
    }
    ~StatusPage() override { delete m_box; }
    void build(const ControlViewModel&, const BuildContext&) override
    {
        const AppState& state = services().store().state();
        m_seen.emplace_back(state.isLoading, state.error);
    }
    layout::RenderBox* box() const override { return m_box; }
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

private:
    std::vector<std::pair<bool, std::string>>& m_seen;
    layout::StackBox* m_box;
};

TEST(HostWakeup, PageRebuildsWhenTheLoadingFlagOrTheErrorChanges)
{
    std::vector<std::pair<bool, std::string>> seen;
    ZarnAppOptions options;
    options.createControlFactories.push_back(
        [&seen](const CreateControlArgs& args) -> std::unique_ptr<ControlElement> {
            if (args.model.control->type != "page")
                return nullptr;
            return std::make_unique<StatusPage>(args.host, seen);
        });
    UiFixture ui({400, 300}, options);
    ui.loadView({});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), std::make_pair(false, std::string()));

    struct Step {
        Action action;
        std::pair<bool, std::string> expected;
    };
    const std::vector<Step> steps = {
        {PageReconnectingAction{200}, {true, ""}},
        {SessionCrashedAction{{"it broke"}}, {true, "it broke"}},
        {AppBecomeActiveAction{nullptr}, {true, ""}},
    };
    for (const Step& step : steps) {
        ui.services->store().dispatch(step.action);
        ui.settle();
        EXPECT_EQ(seen.back(), step.expected);
    }
    // A change of neither rebuilds nothing.
    const std::size_t builds = seen.size();
    ui.services->store().dispatch(PageReconnectingAction{400});
    ui.settle();
    EXPECT_EQ(seen.size(), builds);
}

} // namespace
} // namespace zarn
