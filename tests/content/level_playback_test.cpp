// "Watch replay" at the level end: the level just played is played again in a sandbox from the
// session's own record and follows it to the level's last frame, check for check; the player's
// store file and coins are untouched by it, no ad shows while it plays, and the offer goes once
// the next level starts.
#include "driver/autopilot/autopilot.h"
#include "driver/autopilot/ui_driver.h"
#include "driver/replay/level_playback.h"
#include "driver/replay/replay_watch.h"
#include "driver/replay/session_record.h"
#include "session/saved_state.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace nq::test {
namespace {

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Played {
    explicit Played(const std::string& prefs) {
        cfg.prefs_file = prefs;
        game = std::make_unique<GameApp>(cfg);
    }
    bool tap(const char* operation) {
        UiDriver fingers(game->engine(), game->ui(), game->ads().service());
        const bool ok = fingers.tap(operation);
        game->step(1);
        return ok;
    }
    bool shown(const char* name) const { return game->engine().find(name) != nullptr; }
    // One frame; the state of the last frame still in the flight scene is kept.
    void step() {
        game->step(1);
        if (game->engine().scene() == static_cast<int>(saved::SceneId::GamePlay))
            last_in_level = hash_state(game->engine(), game->store());
    }
    GameConfig cfg;
    std::unique_ptr<GameApp> game;
    StateHash last_in_level;
};

// Plays `pick` from the menu to its result panel: the autopilot flies it, or, when `idle`, takes
// it into the level and leaves the controls alone until the clock runs out.
void play_to_result(Played& p, LevelPick pick, bool idle) {
    Autopilot pilot(*p.game, {pick});
    p.game->start("GameMenu");
    for (int i = 0; i < 60 * 400 && !pilot.finished(); ++i) {
        const bool in_level = p.game->engine().scene() == static_cast<int>(saved::SceneId::GamePlay);
        if (!(idle && in_level)) pilot.act();
        p.step();
        if (idle && p.game->engine().scene() == static_cast<int>(saved::SceneId::GameEnd)) break;
    }
    for (int i = 0; i < 60 * 10 && !p.shown("levelCompletePanel") && !p.shown("levelFailPannel"); ++i) {
        UiDriver(p.game->engine(), p.game->ui(), p.game->ads().service()).dismiss_ad();
        p.step();
    }
    for (int i = 0; i < 30; ++i) {
        UiDriver(p.game->engine(), p.game->ui(), p.game->ads().service()).dismiss_ad();
        p.step();
    }
}

struct WatchCase {
    const char* name;
    LevelPick pick;
    bool idle;          // lost on the clock, not flown
    const char* panel;  // the result panel it ends on
};

class WatchReplay : public ::testing::TestWithParam<WatchCase> {};

TEST_P(WatchReplay, PlaysTheLevelAgainToItsLastFrameAndLeavesThePlayersGameAsItWas) {
    const WatchCase& c = GetParam();
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    Played p(prefs);
    saved::write(p.game->store(), saved::HighestLevelM1, 4);
    saved::write(p.game->store(), saved::TotalCash, 1000);
    play_to_result(p, c.pick, c.idle);
    ASSERT_TRUE(p.shown(c.panel));
    ASSERT_TRUE(p.shown("CompleteWatchButton") || p.shown("FailWatchButton"));
    p.game->store().flush();
    const std::string stored_before = file_bytes(prefs);
    const int coins_before = saved::read(p.game->store(), saved::TotalCash);

    ASSERT_TRUE(p.tap("WatchReplay"));
    ReplayWatch* watch = p.game->replay_watch();
    ASSERT_NE(watch, nullptr);
    LevelPlayback* playback = watch->playback();
    ASSERT_NE(playback, nullptr);
    EXPECT_FALSE(p.shown(c.panel));
    EXPECT_TRUE(p.shown("PlaybackBar"));
    p.step();  // the bar is laid out
    EXPECT_TRUE(p.tap("ChangeSpeed"));
    EXPECT_TRUE(p.tap("ChangeSpeed"));  // 4x
    for (int i = 0; i < 60 * 120 && !playback->ended(); ++i) {
        p.game->step(1);
        const AdsDrawList ads = p.game->ads().service().draw_list();
        ASSERT_TRUE(ads.banners.empty() && !ads.overlay)
            << "an ad showed during the replay: " << (ads.overlay ? ads.overlay->title : ads.banners.front().label)
            << " frame " << i;
    }
    ASSERT_TRUE(playback->ended());
    EXPECT_FALSE(playback->difference()) << *playback->difference();
    EXPECT_GT(playback->checks_matched(), 0u);
    EXPECT_NEAR(playback->seconds_shown(), playback->seconds_total(), 1e-3);
    EXPECT_EQ(playback->level().mode, c.pick.mode);
    EXPECT_EQ(playback->level().level, c.pick.level);
    const StateHash end = hash_state(playback->game().engine(), playback->game().store());
    EXPECT_EQ(end, p.last_in_level) << describe_difference(p.last_in_level, end);

    ASSERT_TRUE(p.tap("CloseReplay"));
    EXPECT_EQ(p.game->replay_watch(), nullptr);
    EXPECT_TRUE(p.shown(c.panel));
    EXPECT_FALSE(p.shown("PlaybackBar"));
    p.game->store().flush();
    EXPECT_EQ(saved::read(p.game->store(), saved::TotalCash), coins_before);
    EXPECT_EQ(file_bytes(prefs), stored_before);

    // The session that watched plays back as it went (its own replay opened again on the way):
    // what the level end did while the replay showed hangs on the player's input alone.
    p.step();
    std::string error;
    const auto session = parse_replay(p.game->tape()->text(), "the session", error, true);
    ASSERT_TRUE(session) << error;
    GameConfig again;
    apply_replay_config(*session, again);
    GameApp replayed(again);
    start_replay(replayed, *session);
    ReplayPlayer player(replayed, *session);
    while (player.step()) {}
    EXPECT_FALSE(player.difference()) << *player.difference();
    EXPECT_EQ(player.frames_run(), session->frames.size());
}

INSTANTIATE_TEST_SUITE_P(LevelEnd, WatchReplay,
                         ::testing::Values(WatchCase{"won", {1, 5}, false, "levelCompletePanel"},
                                           WatchCase{"lost", {1, 5}, true, "levelFailPannel"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nq::test

namespace nq::test {
namespace {

TEST(WatchReplayBar, PlaysAtTheChosenPaceHoldsWhilePausedAndCyclesTheViews) {
    TempDir dir;
    Played p(dir.file("p.db"));
    saved::write(p.game->store(), saved::HighestLevelM1, 4);
    play_to_result(p, {1, 5}, false);
    ASSERT_TRUE(p.tap("WatchReplay"));
    LevelPlayback* playback = p.game->replay_watch()->playback();
    ASSERT_NE(playback, nullptr);
    for (int i = 0; i < 600 && !playback->ready(); ++i) p.step();
    ASSERT_TRUE(playback->ready());
    p.step();  // the bar is laid out
    struct Pace {
        const char* press;  // before a second of the window
        double seconds;     // of the level it shows
    };
    const Pace paces[] = {{nullptr, 1.0},         {"ChangeSpeed", 2.0},   {"ChangeSpeed", 4.0},
                          {"PausePlayback", 0.0}, {"PausePlayback", 4.0}, {"ChangeSpeed", 1.0}};
    for (const Pace& pace : paces) {
        if (pace.press) {
            ASSERT_TRUE(p.tap(pace.press)) << pace.press;
        }
        const double before = playback->seconds_shown();
        for (int i = 0; i < 60; ++i) p.step();
        EXPECT_NEAR(playback->seconds_shown() - before, pace.seconds, 0.05) << (pace.press ? pace.press : "1x");
    }
    EXPECT_EQ(playback->view(), LevelPlayback::View::orbit);
    ASSERT_TRUE(p.tap("ChangeView"));
    EXPECT_EQ(playback->view(), LevelPlayback::View::chase);
    p.game->engine().input().push_key({Key::c, true});  // the camera key, as in play
    p.step();
    p.game->engine().input().push_key({Key::c, false});
    p.step();
    EXPECT_EQ(playback->view(), LevelPlayback::View::cockpit);
    ASSERT_TRUE(p.tap("ChangeView"));
    EXPECT_EQ(playback->view(), LevelPlayback::View::orbit);
}

TEST(WatchReplayOffer, IsGoneOnceTheNextLevelStartsAndAbsentWithoutALevel) {
    TempDir dir;
    Played p(dir.file("p.db"));
    saved::write(p.game->store(), saved::HighestLevelM1, 4);
    play_to_result(p, {1, 5}, false);
    ASSERT_TRUE(p.shown("CompleteWatchButton"));
    ASSERT_TRUE(p.tap("GoToNextLevel"));
    for (int i = 0; i < 60 * 10 && p.game->engine().scene() != static_cast<int>(saved::SceneId::GamePlay); ++i)
        p.step();
    ASSERT_EQ(p.game->engine().scene_name(), "GamePlay");
    std::string why;
    EXPECT_EQ(p.game->open_level_playback(why), nullptr);
    EXPECT_FALSE(why.empty());

    // A level end nobody played a level before (a run started there) offers nothing.
    Played fresh(dir.file("q.db"));
    fresh.game->start("GameEnd");
    for (int i = 0; i < 60 * 6; ++i) {
        UiDriver(fresh.game->engine(), fresh.game->ui(), fresh.game->ads().service()).dismiss_ad();
        fresh.step();
    }
    ASSERT_TRUE(fresh.shown("levelFailPannel"));
    EXPECT_FALSE(fresh.shown("FailWatchButton"));
    EXPECT_EQ(fresh.game->open_level_playback(why), nullptr);
}

}  // namespace
}  // namespace nq::test
