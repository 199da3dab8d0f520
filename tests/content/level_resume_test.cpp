// A level the game was killed in comes back: the next launch's menu offers it once, taking it
// plays the kept record up to where it stopped and hands the level back paused as it was; a
// declined offer, an orderly end, a record from another build or one the store has moved past
// leave nothing of it behind.
#include "driver/autopilot/autoplay_run.h"
#include "driver/autopilot/ui_driver.h"
#include "driver/replay/level_resume.h"
#include "driver/replay/session_record.h"
#include "session/game_manager.h"
#include "session/saved_state.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace nq::test {
namespace {

// One launch of the game on a store file, as the program makes it.
struct Launch {
    explicit Launch(const std::string& prefs, const std::string& build = "build-1") {
        cfg.prefs_file = prefs;
        cfg.build = build;
        cfg.log_out = [this](const std::string& line) { log.push_back(line); };
        game = std::make_unique<GameApp>(cfg);
        resume = std::make_unique<LevelResume>(*game, cfg);
        std::string error;
        if (!game->keep_level_record(level_record_path(prefs), error)) log.push_back(error);  // as the window logs it
        game->start("GameMenu");
    }
    Launch(const Launch&) = delete;

    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            game->step(1);
            if (auto next = resume->after_frame(*game)) {
                game = std::move(next);
                ++take_overs;
            }
        }
    }
    bool tap(const char* operation) {
        UiDriver fingers(game->engine(), game->ui(), game->ads().service());
        return fingers.tap(operation);
    }
    bool shown(const char* name) const { return game->engine().find(name) != nullptr; }
    // Ends as a killed process does: no quit hooks, no saves; the record stays on disk.
    void kill() {
        game->discard();
        game.reset();
    }
    bool logged(const std::string& part) const {
        for (const auto& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    GameConfig cfg;
    std::vector<std::string> log;
    std::unique_ptr<GameApp> game;
    std::unique_ptr<LevelResume> resume;
    int take_overs = 0;
};

std::string level_clock() {
    const GameManager* gm = GameManager::Instance.get();
    return gm && gm->t_timeText ? gm->t_timeText->text : std::string();
}

// The autopilot takes the first launch from the menu into level 1 of mode 1 and some way through it.
void fly_into_level(Launch& l, long frames = 60 * 40) {
    run_autoplay_headless(*l.game, *parse_autoplay("1:1"), {}, frames);
    ASSERT_EQ(l.game->engine().scene_name(), "GamePlay");
}

TEST(LevelResume, AKilledLevelIsOfferedOnceAndHandedBackPausedAsItWas) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    StateHash at_kill;
    double time_at_kill = 0.0;
    std::uint64_t frame_at_kill = 0;
    std::string clock_at_kill;
    {
        Launch first(prefs);
        fly_into_level(first);
        at_kill = hash_state(first.game->engine(), first.game->store());
        time_at_kill = first.game->engine().time();
        frame_at_kill = first.game->engine().frame_count();
        clock_at_kill = level_clock();
        first.kill();
    }
    Launch second(prefs);
    EXPECT_TRUE(second.resume->offered());
    EXPECT_EQ(second.resume->offered_level(), 1);
    second.step(60 * 6);  // the loading screen, then the main menu with the offer over it
    ASSERT_TRUE(second.shown("ContinuePanel"));
    EXPECT_EQ(second.game->engine().find("ContinueText")->get<TextLabel>()->text, "Continue level 1");
    ASSERT_TRUE(second.tap("ContinueLevel"));
    second.step(1);
    ASSERT_EQ(second.take_overs, 1);
    Engine& e = second.game->engine();
    EXPECT_EQ(e.scene_name(), "GamePlay");
    EXPECT_EQ(e.time(), time_at_kill);
    EXPECT_EQ(e.frame_count(), frame_at_kill);
    EXPECT_EQ(level_clock(), clock_at_kill);
    const StateHash now = hash_state(e, second.game->store());
    EXPECT_EQ(now.transforms, at_kill.transforms);
    EXPECT_EQ(now.store, at_kill.store);
    // Paused: the clock stands until the player resumes.
    EXPECT_EQ(e.time_scale(), 0.0f);
    EXPECT_TRUE(second.shown("PausePannel"));
    second.step(60);
    EXPECT_EQ(e.time(), time_at_kill);
    ASSERT_TRUE(second.tap("ResumeGame"));
    second.step(60);
    EXPECT_GT(e.time(), time_at_kill + 0.9);
    EXPECT_EQ(second.game->store().file(), prefs);  // the new game runs on the player's store

    // Killed again, the level is offered again, and goes on from the later moment.
    const double later = e.time();
    second.kill();
    Launch third(prefs);
    third.step(60 * 6);
    ASSERT_TRUE(third.tap("ContinueLevel"));
    third.step(1);
    ASSERT_EQ(third.take_overs, 1);
    EXPECT_EQ(third.game->engine().time(), later);
}

TEST(LevelResume, AGameKilledBeforeTheAnswerOffersTheLevelAgain) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    {
        Launch first(prefs);
        fly_into_level(first);
        first.kill();
    }
    {
        Launch second(prefs);
        second.step(60 * 6);
        ASSERT_TRUE(second.shown("ContinuePanel"));
        second.kill();
    }
    Launch third(prefs);
    EXPECT_TRUE(third.resume->offered());
}

TEST(LevelResume, DecliningDropsTheOfferAndAnOrderlyEndLeavesNoRecord) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    {
        Launch first(prefs);
        fly_into_level(first);
        first.kill();
    }
    {
        Launch second(prefs);
        second.step(60 * 6);
        ASSERT_TRUE(second.tap("DeclineLevel"));
        second.step(60);
        EXPECT_EQ(second.take_overs, 0);
        EXPECT_FALSE(second.shown("ContinuePanel"));
        EXPECT_EQ(second.game->engine().scene_name(), "GameMenu");
        second.kill();  // killed in the menu: no level was in progress
    }
    {
        Launch third(prefs);
        EXPECT_FALSE(third.resume->offered());
        fly_into_level(third);
        third.game->shutdown();
    }
    EXPECT_FALSE(std::filesystem::exists(level_record_path(prefs)));
    Launch fourth(prefs);
    EXPECT_FALSE(fourth.resume->offered());
}

// The offer waited through a kill before its answer, then a run without a menu (the autopilot)
// won a level: taking the offer would put the store back to the kill, coins, opened levels and
// stars with it. The next launch drops it instead, and the progress stays.
TEST(LevelResume, AnOfferTheStoreHasMovedPastIsDroppedAndTheProgressStays) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    {
        Launch first(prefs);
        fly_into_level(first);
        first.kill();
    }
    {
        Launch second(prefs);
        second.step(60 * 6);
        ASSERT_TRUE(second.shown("ContinuePanel"));
        second.kill();
    }
    std::vector<PrefStore::Entry> won;
    {
        GameConfig cfg;
        cfg.prefs_file = prefs;
        cfg.build = "build-1";
        GameApp later(cfg);
        std::string error;
        ASSERT_TRUE(later.keep_level_record(level_record_path(prefs), error)) << error;
        later.start("GameMenu");
        ASSERT_TRUE(run_autoplay_headless(later, *parse_autoplay("1:1"), {}).all_won);
        won = later.store().entries();
        later.shutdown();
    }
    Launch fourth(prefs);
    EXPECT_FALSE(fourth.resume->offered());
    EXPECT_TRUE(fourth.logged("was dropped: the store has changed since it was offered (")) << fourth.log.front();
    fourth.step(60 * 6);
    EXPECT_FALSE(fourth.shown("ContinuePanel"));
    EXPECT_EQ(saved::read(fourth.game->store(), saved::HighestLevelM1), 1);
    EXPECT_EQ(fourth.game->store().get_int("TotalCash"), [&] {
        for (const auto& e : won)
            if (e.key == "TotalCash") return std::stoi(e.value);
        return -1;
    }());
    EXPECT_FALSE(std::filesystem::exists(level_record_path(prefs).string() + ".offered"));
}

// The player quit from the menu without answering: the offer goes with a log line, so that no later
// launch can bring the kill's store back.
TEST(LevelResume, AnOrderlyCloseWithoutAnAnswerDropsTheOffer) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    {
        Launch first(prefs);
        fly_into_level(first);
        first.kill();
    }
    {
        Launch second(prefs);
        second.step(60 * 6);
        ASSERT_TRUE(second.shown("ContinuePanel"));
        second.resume->close_in_order();
        second.game->shutdown();
        EXPECT_TRUE(second.logged("is dropped: the game closed without an answer"));
    }
    for (const char* left : {".level", ".level.offered", ".level.store"})
        EXPECT_FALSE(std::filesystem::exists(prefs + left)) << left;
    Launch third(prefs);
    EXPECT_FALSE(third.resume->offered());
}

TEST(LevelResume, AFinishedLevelIsNotOffered) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    {
        Launch first(prefs);
        run_autoplay_headless(*first.game, *parse_autoplay("1:1"), {});
        ASSERT_NE(first.game->engine().scene_name(), "GamePlay");
        first.kill();
    }
    Launch second(prefs);
    EXPECT_FALSE(second.resume->offered());
}

TEST(LevelResume, ARecordFromAnotherBuildIsDroppedWithALogLine) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    {
        Launch first(prefs, "build-1");
        fly_into_level(first);
        first.kill();
    }
    Launch second(prefs, "build-2");
    EXPECT_FALSE(second.resume->offered());
    EXPECT_TRUE(second.logged("was dropped: it was written by another build of the game"));
    second.step(60 * 6);
    EXPECT_FALSE(second.shown("ContinuePanel"));
}

TEST(LevelResume, ARecordTheStoreHasMovedPastIsDroppedAndNothingOfItApplied) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    {
        Launch first(prefs);
        fly_into_level(first);
        first.kill();
    }
    {
        auto store = PrefStore::open(prefs, {});
        saved::write(*store, saved::TotalCash, 4321);  // another copy of the game paid out meanwhile
    }
    Launch second(prefs);
    ASSERT_TRUE(second.resume->offered());
    second.step(60 * 6);
    ASSERT_TRUE(second.tap("ContinueLevel"));
    second.step(1);
    EXPECT_EQ(second.take_overs, 0);
    EXPECT_TRUE(second.logged("was dropped: the store has changed since it was written (TotalCash)"));
    EXPECT_EQ(second.game->engine().scene_name(), "GameMenu");
    EXPECT_EQ(saved::read(second.game->store(), saved::TotalCash), 4321);
    EXPECT_FALSE(second.shown("ContinuePanel"));
}

TEST(LevelResume, ABrokenRecordIsDroppedWithALogLineNamingIt) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    std::ofstream(level_record_path(prefs)) << "quendral-replay 1\nseed x\n";
    Launch l(prefs);
    EXPECT_FALSE(l.resume->offered());
    EXPECT_TRUE(l.logged("p.db.level.offered:2: seed: 'x' is not a whole number"));
    EXPECT_FALSE(std::filesystem::exists(level_record_path(prefs).string() + ".offered"));
}

// What the window launch meets beside the store and did not make: a FIFO once held it for ever, a
// link had the store's copy written through it, a record of a billion frames aborted every launch.
// Each is left alone or dropped with a log line, and the launch goes on to its menu.
TEST(LevelResume, SideFilesTheGameDidNotMakeAreNeverFollowedNorWaitedOn) {
    struct Case {
        const char* what;
        const char* name;  // beside p.db
        const char* said;
    };
    const Case cases[] = {
        {"fifo", ".level", "p.db.level is a FIFO, not a file the game made"},
        {"fifo", ".level.store", "p.db.level.store is a FIFO, not a file the game made"},
        {"fifo", ".level.offered", "p.db.level.offered is a FIFO, not a file the game made"},
        {"link", ".level.store", "p.db.level.store is a symbolic link, not a file the game made"},
        {"link", ".level", "p.db.level is a symbolic link, not a file the game made"},
        {"frames", ".level", "repeat: x100000000 takes the frames past the 1000000 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + c.name);
        TempDir dir;
        const std::string prefs = dir.file("p.db");
        const std::string target = dir.file("notes.txt");
        std::ofstream(target) << "the player's own notes\n";
        {
            Launch first(prefs);
            fly_into_level(first, 60 * 25);
            first.kill();
        }
        const std::string at = prefs + c.name;
        if (std::string(c.what) == "frames") {
            std::string text;
            {
                std::ifstream in(at);
                text.assign(std::istreambuf_iterator<char>(in), {});
            }
            const std::size_t frames = text.find("\nframes\n");
            ASSERT_NE(frames, std::string::npos);
            text.insert(frames + 8, "f 0.016666668 x100000000\n");
            std::ofstream(at, std::ios::trunc) << text;
        } else {
            std::filesystem::remove(at);
            if (std::string(c.what) == "fifo")
                ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
            else
                std::filesystem::create_symlink(target, at);
        }
        Launch l(prefs);
        EXPECT_FALSE(l.resume->offered());
        EXPECT_TRUE(l.logged(c.said)) << (l.log.empty() ? "nothing logged" : l.log.front());
        l.step(60 * 6);
        EXPECT_FALSE(l.shown("ContinuePanel"));
        EXPECT_EQ(l.game->engine().scene_name(), "GameMenu");
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the player's own notes\n");
    }
}

}  // namespace
}  // namespace nq::test
