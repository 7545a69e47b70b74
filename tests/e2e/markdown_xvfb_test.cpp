// Markdown as a screen reader meets it on the desktop's accessibility bus: a link inside a
// paragraph is a link object named by its words, and its press action sends "tap_link" with the
// link's target to the peer. Skipped where the session's programs are not installed.
#include <string>

#include <gtest/gtest.h>

#include "desktop_session.h"
#include "page_messages.h"

namespace zarn::e2e {
namespace {

TEST(MarkdownOnXServer, AScreenReaderPressesALinkInAParagraph)
{
    if (const std::string missing = screenReaderSessionMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    Json tree = pageTree({{"title", "Notes"}});
    tree["v"]["c"] = Json::array({"md"});
    tree["md"] = record("md", "v", "markdown");
    tree["md"]["value"] = "Read [the *manual*](https://example.org/manual) first.";
    DesktopSession session(tree, QStringLiteral("Notes"), DesktopSession::withScreenReader);
    ASSERT_TRUE(session.failure.empty()) << session.failure;

    const auto [code, answer] =
        runAtspiPress(*session.accessibility,
                      {QStringLiteral("the manual"), QString::number(kSessionWaitMs / 1000),
                       QStringLiteral("LINK"), QStringLiteral("press")});
    ASSERT_EQ(code, 0) << answer;
    EXPECT_EQ(session.peer
                  ->waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "md"},
                             {"payload.eventName", "tap_link"},
                             {"payload.eventData", "https://example.org/manual"}},
                            1, kSessionWaitMs / 1000.0)
                  .size(),
              1u);
}

} // namespace
} // namespace zarn::e2e
