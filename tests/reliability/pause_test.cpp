// A pause holds everything that runs on game time, the level clock's time-out included: a level
// end that started while paused would wait on a stopped clock with nothing on screen to resume it.
#include "levelend/game_end.h"
#include "session/gameplay_session.h"

namespace nq::test {
namespace {

using PausedFlight = GameplaySession;

TEST_F(PausedFlight, TimeOutThatFallsDueWhilePausedWaitsForTheResume) {
    // A first session finds the frame on which the clock's time-out loads the level end.
    start({1, 2});
    int last_frame = 0;
    while (engine().scene_name() == "GamePlay" && last_frame < 60 * 200) {
        frames(1);
        ++last_frame;
    }
    ASSERT_EQ(engine().scene_name(), "GameEnd") << "the clock never ran out";

    // The same session again, paused by a tap on that very frame.
    start({1, 2});
    frames(last_frame - 1);
    ASSERT_EQ(engine().scene_name(), "GamePlay");
    tap(engine().find("PauseButton"));
    app.run_for(10.0);   // real time: game time stands still
    EXPECT_EQ(engine().scene_name(), "GamePlay") << "the level ended while paused";
    EXPECT_EQ(engine().time_scale(), 0.0f);

    tap(engine().find("resume_button"));
    frames(2);
    ASSERT_EQ(engine().scene_name(), "GameEnd");
    seconds(10.0);
    ASSERT_TRUE(GameEnd::Instance.alive());
    EXPECT_TRUE(GameEnd::Instance->levelFailPannel.alive() && GameEnd::Instance->levelFailPannel->shown())
        << "the level end shows its result";
}

}  // namespace
}  // namespace nq::test
