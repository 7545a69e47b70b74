// Charts as a screen reader meets them on the desktop's accessibility bus: each chart is an
// object of the chart role, named by its kind, whose description reads its series and values.
// Skipped where the session's programs are not installed.
#include <string>

#include <gtest/gtest.h>

#include "desktop_session.h"
#include "page_messages.h"

namespace zarn::e2e {
namespace {

// A line, a bar and a pie chart of two or three values each, in a column.
Json chartControls()
{
    Json tree = pageTree({{"title", "Charts"}});
    tree["v"]["c"] = Json::array({"col"});
    tree["col"] = record("col", "v", "column", {"line", "bars", "pie"});
    const auto sized = [](Json chart) {
        chart["width"] = "300";
        chart["height"] = "120";
        return chart;
    };
    tree["line"] = sized(record("line", "col", "linechart", {"s"}));
    tree["s"] = record("s", "line", "data", {"s0", "s1"});
    tree["s0"] = record("s0", "s", "p");
    tree["s0"]["x"] = "0";
    tree["s0"]["y"] = "2";
    tree["s1"] = record("s1", "s", "p");
    tree["s1"]["x"] = "1";
    tree["s1"]["y"] = "5";
    tree["bars"] = sized(record("bars", "col", "barchart", {"g"}));
    tree["g"] = record("g", "bars", "group", {"r"});
    tree["g"]["x"] = "0";
    tree["r"] = record("r", "g", "rod");
    tree["r"]["toy"] = "7";
    tree["pie"] = sized(record("pie", "col", "piechart", {"a", "b"}));
    tree["a"] = record("a", "pie", "section");
    tree["a"]["value"] = "30";
    tree["b"] = record("b", "pie", "section");
    tree["b"]["value"] = "70";
    return tree;
}

TEST(ChartsOnXServer, AScreenReaderFindsEachChartWithADescriptionOfItsValues)
{
    if (const std::string missing = screenReaderSessionMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    DesktopSession session(chartControls(), QStringLiteral("Charts"),
                           DesktopSession::withScreenReader);
    ASSERT_TRUE(session.failure.empty()) << session.failure;

    struct Case {
        const char* name;
        std::vector<std::string> described; // pieces the description holds
    };
    const Case cases[] = {
        {"Line chart", {"Series 1", "x 0 y 2", "x 1 y 5"}},
        {"Bar chart", {"7"}},
        {"Pie chart", {"30", "70"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [code, answer] = runAtspiScript(
            *session.accessibility, QStringLiteral("atspi_find.py"),
            {QStringLiteral("chart"), QString::fromLatin1(c.name),
             QString::number(kSessionWaitMs / 1000)});
        ASSERT_EQ(code, 0) << answer;
        const Json found = Json::parse(answer, nullptr, false);
        ASSERT_TRUE(found.is_object()) << answer;
        const std::string description = found.value("description", "");
        for (const std::string& piece : c.described)
            EXPECT_NE(description.find(piece), std::string::npos) << description;
    }
}

} // namespace
} // namespace zarn::e2e
