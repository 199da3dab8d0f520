// The kept replays still play out as they were recorded. One that differs means the game now
// plays differently for the same input: a fault, or a change made on purpose, after which
// scripts/record-replays records them again.
#include "driver/game_app.h"
#include "driver/replay/session_record.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nq::test {
namespace {

TEST(ReplayFixtures, EveryKeptReplayStillMatchesToItsEnd) {
    const std::filesystem::path folder = std::filesystem::path(NQ_SOURCE_DIR) / "tests/fixtures/replays";
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".replay") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string error;
        const auto replay = read_replay(entry.path(), error);
        ASSERT_TRUE(replay) << error;
        GameConfig cfg;
        apply_replay_config(*replay, cfg);
        GameApp game(cfg);
        start_replay(game, *replay);
        ReplayPlayer player(game, *replay);
        while (player.step()) {}
        EXPECT_FALSE(player.difference())
            << *player.difference() << " (re-record with scripts/record-replays if the game changed on purpose)";
        EXPECT_EQ(player.frames_run(), replay->frames.size());
        EXPECT_EQ(player.checks_matched(), replay->checks.size());
        EXPECT_GE(replay->checks.size(), 30u);
        ++played;
    }
    EXPECT_EQ(played, 3);
}

}  // namespace
}  // namespace nq::test
