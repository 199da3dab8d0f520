// A pause holds everything that runs on game time, the level clock's time-out included: a level
// end that started while paused would wait on a stopped clock with nothing on screen to resume it.
#include "driver/autopilot/autoplay_run.h"
#include "driver/game_app.h"
#include "driver/replay/session_record.h"
#include "levelend/game_end.h"
#include "session/gameplay_session.h"
#include "session/saved_state.h"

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
    app.run_for(10.0);  // real time: game time stands still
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

// Notes the frame in which a scene loads.
struct LoadWatch final : EngineSystem {
    std::string scene;
    std::uint64_t frame = 0;
    void on_scene_loaded(Engine& e) override {
        if (frame == 0 && e.scene_name() == scene) frame = e.frame_count();
    }
};

// A level won by the autopilot, played again from its record with P pressed in the frame whose
// finish loads the level end: the pause once carried into it and stood its clock at 0 for good
// (1442 frames of nothing, no result, no coins). The level end now runs as without the pause.
TEST(PausedWin, APauseInTheFrameTheLevelEndLoadsDoesNotCarryIntoIt) {
    GameConfig cfg;
    GameApp first(cfg);
    LoadWatch watch;
    watch.scene = "GameEnd";
    first.engine().add_system(&watch);
    first.start("GameMenu");
    ASSERT_TRUE(run_autoplay_headless(first, *parse_autoplay("1:1"), {}).all_won);
    first.engine().remove_system(&watch);
    ASSERT_GT(watch.frame, 0u);
    std::string error;
    const auto record = parse_replay(first.tape()->text(), "tape", error, true);
    ASSERT_TRUE(record) << error;
    ASSERT_GE(record->frames.size(), watch.frame);

    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused in the frame of the load" : "not paused");
        GameConfig again;
        apply_replay_config(*record, again);
        GameApp game(again);
        start_replay(game, *record);
        for (std::size_t i = 0; i + 1 < watch.frame; ++i) game.engine().run(record->frames[i].input);
        FrameInput last = record->frames[watch.frame - 1].input;
        if (paused) last.keys.push_back({Key::p, true});
        game.engine().run(last);
        ASSERT_EQ(game.engine().scene_name(), "GameEnd");
        game.run_for(10.0);
        EXPECT_EQ(game.engine().time_scale(), 1.0f) << "the pause carried into the level end";
        ASSERT_TRUE(GameEnd::Instance.alive());
        EXPECT_TRUE(GameEnd::Instance->levelCompletePanel.alive() && GameEnd::Instance->levelCompletePanel->shown())
            << "the level end shows its result";
        EXPECT_GT(saved::read(game.store(), saved::HighestLevelM1), 0) << "the next level is opened";
    }
}

}  // namespace
}  // namespace nq::test
