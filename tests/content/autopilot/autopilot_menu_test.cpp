// The autopilot in the menu: a level its mode has not opened is not played but reported locked,
// and the run goes on with the next level of the plan that is open.
#include "driver/autopilot/autopilot.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

TEST(AutopilotMenu, ALockedLevelIsReportedAndTheNextOpenOneIsChosen) {
    GameApp game(GameConfig{});
    saved::write(game.store(), saved::HighestLevelM2, 4);
    game.start("GameMenu");
    Autopilot pilot(game, {{1, 3}, {2, 5}});
    while (!pilot.finished() && game.engine().scene_name() == "GameMenu" && game.engine().time() < 60.0) {
        pilot.act();
        game.step(1);
    }
    ASSERT_EQ(pilot.outcomes().size(), 1u);
    EXPECT_EQ(pilot.outcomes()[0].pick, (LevelPick{1, 3}));
    EXPECT_EQ(pilot.outcomes()[0].result, LevelResult::locked);
    EXPECT_EQ(game.engine().scene_name(), "GamePlay") << "mode 2 level 5 is open and was chosen";
    EXPECT_EQ(saved::read(game.store(), saved::SelectMode), 2);
    EXPECT_EQ(saved::read(game.store(), saved::SelectLevel), 5);
    EXPECT_FALSE(pilot.all_won());
}

}  // namespace
}  // namespace nq
