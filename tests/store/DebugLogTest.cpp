/*
 * Checks that the debug log keeps just the newest 512 lines in order: of 600 written, 0 to 87 are
 * dropped.
 */
#include <gtest/gtest.h>

#include "platform/Log.h"

namespace {

TEST(DebugLog, KeepsTheLast512LinesOldestFirst) {
  ClearDebugLog();
  for (int i = 0; i < 600; ++i) DebugLog("line " + std::to_string(i));
  const auto lines = RecentDebugLog();
  ASSERT_EQ(lines.size(), 512u);
  EXPECT_EQ(lines.front(), "line 88");
  EXPECT_EQ(lines.back(), "line 599");
  ClearDebugLog();
  EXPECT_TRUE(RecentDebugLog().empty());
}

}  // namespace
