/*
 * Checks that debugLog is silent while the global switch is off and joins its arguments without
 * separators on stderr once it is on.
 */
#include <gtest/gtest.h>

#include "core/debug_log.h"

namespace {

TEST(DebugLog, SilentUntilEnabled)
{
    zarn::setDebugLogging(false);
    testing::internal::CaptureStderr();
    zarn::debugLog("Page build: ", "page");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    zarn::setDebugLogging(true);
    testing::internal::CaptureStderr();
    zarn::debugLog("Page build: ", "page", 42);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Page build: page42"), std::string::npos);
    // Turned off again because the switch outlives the test.
    zarn::setDebugLogging(false);
}

} // namespace
