// Every level's hint names as many rings or pads as its level file lays out, so a course that is
// changed in the files cannot leave its hint counting the old one.
#include "session/level_hints.h"

#include "content/gameplay/level_data.h"

#include <gtest/gtest.h>

#include <regex>

namespace nq {
namespace {

TEST(LevelHints, EveryLevelHasAHintAndItsCountMatchesTheLevelFile) {
    const LevelLayouts& layouts = builtin_level_layouts();
    for (int mode : {1, 2}) {
        for (int level = 1; level <= level_count; ++level) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
            const std::string hint = level_hint(mode, level);
            ASSERT_FALSE(hint.empty());
            std::smatch count;
            if (std::regex_search(hint, count, std::regex("([0-9]+)"))) {
                EXPECT_EQ(std::stoul(count[1]), layouts.level(mode, level).checkpoints.size());
            }
        }
    }
    EXPECT_EQ(level_hint(1, 11), "");
    EXPECT_EQ(level_hint(3, 1), "");
}

}  // namespace
}  // namespace nq
