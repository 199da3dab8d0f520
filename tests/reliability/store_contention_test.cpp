// The store meets other processes: another program holding it write-locked (the sqlite3 shell in
// a transaction), a second copy of the game on the same file, and two writers of one balance.
// Saves never wait on a lock, what the lock refused is held whole and lands once it goes, and no
// coin is lost or doubled.
#include "driver/autopilot/autoplay_run.h"
#include "driver/game_app.h"
#include "platform/store/pref_store.h"
#include "platform/store/temp_folder.h"
#include "reliability/child_process.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace nq::test {
namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

bool have_sqlite_shell() { return std::system("command -v sqlite3 >/dev/null 2>&1") == 0; }

// The sqlite3 shell in a write transaction on `file`, held until the process is killed: its
// input is a pipe whose writing end it keeps itself, so it never reads the end of it.
std::function<void()> hold_write_lock(const fs::path& file) {
    return [file] {
        int in[2];
        if (::pipe(in) != 0) ::_exit(126);
        const std::string script = "BEGIN EXCLUSIVE;\n.print locked\n";
        if (::write(in[1], script.data(), script.size()) != static_cast<ssize_t>(script.size())) ::_exit(126);
        ::dup2(in[0], 0);
        ::execlp("sqlite3", "sqlite3", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    };
}

// A copy of the game's store held open by another process until it is killed.
std::function<void()> hold_store_open(const fs::path& file) {
    return [file] {
        auto store = PrefStore::open(file, {});
        std::printf("open\n");
        std::fflush(stdout);
        for (;;) ::pause();
    };
}

bool wait_for_line(ChildProcess& child, const std::string& text) {
    child.read_for(20.0, [&](const std::string& line) { return line == text; });
    return std::find(child.lines().begin(), child.lines().end(), text) != child.lines().end();
}

// What the file holds, read by a store of its own.
int stored_int(const fs::path& file, std::string_view key) { return PrefStore::open(file, {})->get_int(key); }

class StoreContention : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have_sqlite_shell()) GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    TempFolder dir;
    fs::path file = dir / "prefs.db";
};

// The lock was found making a save wait about a second, and the refused purchase rolled back.
TEST_F(StoreContention, LockedStoreNeverKeepsAWriteWaitingAndThePurchaseLandsWholeLater) {
    std::vector<std::string> log;
    auto store = PrefStore::open(file, [&](const std::string& line) { log.push_back(line); });
    store->set_int("TotalCash", 1000);
    ChildProcess locker(hold_write_lock(file));
    ASSERT_TRUE(wait_for_line(locker, "locked")) << locker.output();

    const auto start = clock_type::now();
    const bool landed = store->transaction([&] {
        saved::credit_coins(*store, -600);
        store->set_int("UnlockItem2", 1);
    });
    store->set_int("SelectIem", 1);
    store->retry();
    // Generous for a loaded machine; the fault this guards against waited a whole second a call.
    EXPECT_LT(seconds_since(start), 0.5);
    EXPECT_FALSE(landed);
    EXPECT_EQ(store->get_int("TotalCash"), 400);
    EXPECT_EQ(store->get_int("UnlockItem2"), 1);
    ASSERT_TRUE(store->save_trouble().has_value());
    EXPECT_EQ(store->save_trouble()->cause, PrefStore::SaveTrouble::Cause::locked);
    EXPECT_EQ(log.size(), 1u) << "one line for the whole spell";
    EXPECT_EQ(stored_int(file, "TotalCash"), 1000) << "the file holds none of the purchase yet";
    EXPECT_EQ(stored_int(file, "UnlockItem2"), 0);

    locker.kill();
    EXPECT_TRUE(store->retry());
    EXPECT_FALSE(store->save_trouble().has_value());
    EXPECT_EQ(stored_int(file, "TotalCash"), 400);
    EXPECT_EQ(stored_int(file, "UnlockItem2"), 1);
    EXPECT_EQ(stored_int(file, "SelectIem"), 1);
}

// The whole game on a locked store: `--autoplay 1:1` once paid nothing and took 12 s. The win now
// shows and is paid in memory at once, no level-end frame waits on the lock, and the coins and the
// opened level land together as soon as the lock is gone.
TEST_F(StoreContention, WonLevelIsPaidAtOnceAndLandsWhenTheLockGoes) {
    GameConfig cfg;
    cfg.prefs_file = file;
    GameApp game(cfg);
    ChildProcess locker(hold_write_lock(file));
    ASSERT_TRUE(wait_for_line(locker, "locked")) << locker.output();
    game.start();
    Autopilot pilot(game, reachable_plan({{1, 1}}, game.store()));
    // Frames that load a scene build it (the level's navigation mesh among it): they are not
    // waiting on the store, and are measured apart.
    double worst_level_end_frame = 0.0, worst_frame = 0.0, worst_load = 0.0;
    for (long frame = 0; !pilot.finished() && frame < 60 * 300; ++frame) {
        const bool at_level_end = game.engine().scene_name() == "GameEnd";
        const std::string scene = game.engine().scene_name();
        const auto start = clock_type::now();
        pilot.act();
        game.step(1);
        double& worst = game.engine().scene_name() == scene ? worst_frame : worst_load;
        worst = std::max(worst, seconds_since(start));
        if (at_level_end && game.engine().scene_name() == "GameEnd")
            worst_level_end_frame = std::max(worst_level_end_frame, seconds_since(start));
    }
    ::testing::Test::RecordProperty("worst_frame_ms", static_cast<int>(worst_frame * 1000.0 + 0.5));
    ::testing::Test::RecordProperty("worst_scene_load_frame_ms", static_cast<int>(worst_load * 1000.0 + 0.5));
    ::testing::Test::RecordProperty("worst_level_end_frame_ms", static_cast<int>(worst_level_end_frame * 1000.0 + 0.5));
    ASSERT_TRUE(pilot.all_won()) << pilot.failure();
    EXPECT_EQ(pilot.outcomes().at(0).coins, 300);
    EXPECT_LT(worst_level_end_frame, 0.5);
    EXPECT_EQ(stored_int(file, "TotalCash"), 0);
    EXPECT_EQ(stored_int(file, "HighestLevelM1"), 0);

    locker.kill();
    game.run_for(1.0);
    EXPECT_EQ(stored_int(file, "TotalCash"), 300);
    EXPECT_EQ(stored_int(file, "HighestLevelM1"), 1);
}

// What the file holds, read without saving anything (changes kept beside it included).
PrefStore::Entry stored(const fs::path& file, std::string_view key) {
    PrefStore::OpenOptions look;
    look.read_only = true;
    for (const auto& e : PrefStore::open(file, {}, look)->entries())
        if (e.key == key) return e;
    return {};
}

// The game won a level and quit while another program held the store locked: the close used to
// lose the win. It is kept beside the store, and the next launch saves it, once.
TEST_F(StoreContention, WinThatTheLockKeptFromTheFileLandsAtTheNextLaunchOnce) {
    PrefStore::open(file, {})->set_int("SelectMode", 1);  // the player's store, from an earlier launch
    {
        ChildProcess locker(hold_write_lock(file));
        ASSERT_TRUE(wait_for_line(locker, "locked")) << locker.output();
        ChildProcess game(ChildProcess::exec(
            ChildProcess::program_argv({"--headless", "--trace", "--autoplay", "1:1", "--prefs", file.string()})));
        ASSERT_EQ(game.wait(120.0), 0) << game.output();
        EXPECT_NE(game.output().find("1:1 won time_left="), std::string::npos) << game.output();
        EXPECT_NE(game.output().find("kept in prefs.db-held"), std::string::npos) << game.output();
        EXPECT_EQ(stored(file, "TotalCash").value, "") << "the lock kept the win from the file";
        locker.kill();
    }
    ASSERT_TRUE(fs::exists(dir / "prefs.db-held"));
    const auto launch = ChildProcess::program_argv({"--headless", "--frames", "3", "--prefs", file.string()});
    for (int run = 1; run <= 2; ++run) {
        ChildProcess game(ChildProcess::exec(launch));
        EXPECT_EQ(game.wait(60.0), 0) << game.output();
        EXPECT_EQ(stored(file, "TotalCash").value, "300") << "launch " << run;
        EXPECT_EQ(stored(file, "HighestLevelM1").value, "1") << "launch " << run;
        EXPECT_FALSE(fs::exists(dir / "prefs.db-held")) << "launch " << run;
    }
}

// Two writers of one balance, each holding an older copy of it in memory: each change is made
// against what the file holds, so every coin of both lands and a plane bought is paid for.
TEST_F(StoreContention, BalanceChangesAddToWhatAnotherWriterSaved) {
    auto first = PrefStore::open(file, {});
    first->set_int("TotalCash", 1000);
    auto second = PrefStore::open(file, {});
    EXPECT_EQ(saved::credit_coins(*first, 300), 1300);
    second->transaction([&] {
        saved::credit_coins(*second, -600);
        second->set_int("UnlockItem2", 1);
    });
    EXPECT_EQ(second->get_int("TotalCash"), 700) << "the second writer sees the first one's coins once it saves";
    saved::credit_coins(*first, 500);
    EXPECT_EQ(first->get_int("TotalCash"), 1200);
    EXPECT_EQ(stored_int(file, "TotalCash"), 1200);
    EXPECT_EQ(stored_int(file, "UnlockItem2"), 1);
}

// Two copies of the game without a window on one store: the second says it waits for the first,
// plays when the first has closed, and the file ends with both copies' wins.
TEST_F(StoreContention, SecondCopyWaitsItsTurnAndBothWinsArePaid) {
    // --verbose: the first copy's note of its volume, on the terminal, says it has the store open.
    const auto args =
        std::vector<std::string>{"--headless", "--autoplay", "1:1", "--verbose", "--prefs", file.string()};
    ChildProcess first(ChildProcess::exec(ChildProcess::program_argv(args)));
    ASSERT_TRUE(first.read_for(20.0, [](const std::string& line) { return line.rfind("Volume : ", 0) == 0; }))
        << first.output();
    ChildProcess second(ChildProcess::exec(ChildProcess::program_argv(args)));
    EXPECT_EQ(first.wait(120.0), 0) << first.output();
    EXPECT_EQ(second.wait(120.0), 0) << second.output();
    EXPECT_NE(second.output().find("in use by another copy of the game"), std::string::npos) << second.output();
    EXPECT_NE(second.output().find("waiting for it to close"), std::string::npos) << second.output();
    EXPECT_NE(first.output().find("1:1 won"), std::string::npos) << first.output();
    EXPECT_NE(second.output().find("coins=600"), std::string::npos) << second.output();
    EXPECT_EQ(stored_int(file, "TotalCash"), 600);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"prefs.db"}) << "no lock file is left behind";
}

// A copy of the game in a window refuses a store that another copy has open, before any window
// opens, and says why; a copy that was killed holds nothing.
TEST_F(StoreContention, WindowedSecondCopyRefusesWithAClearMessage) {
    {
        ChildProcess holder(hold_store_open(file));
        ASSERT_TRUE(wait_for_line(holder, "open")) << holder.output();
        ChildProcess second(
            ChildProcess::exec(ChildProcess::program_argv({"--prefs", file.string(), "--frames", "2"})));
        EXPECT_EQ(second.wait(60.0), 1) << second.output();
        EXPECT_NE(second.output().find("another copy of the game is playing on this save"), std::string::npos)
            << second.output();
        holder.kill();
    }
    auto store = PrefStore::open(file, {});
    EXPECT_FALSE(store->in_use_by_other_copy()) << "the lock went with its killed holder";
    store->set_int("TotalCash", 5);
    EXPECT_TRUE(store->saved());
}

}  // namespace
}  // namespace nq::test
