// Coins and unlocks survive a kill at any moment: runs are killed with SIGKILL at random moments;
// after each kill the file passes SQLite's integrity check, opens without being moved aside, and
// holds exactly what the last acknowledged save left (or that plus the save under way when the
// kill came), and no save ever split coins from what they paid for.
#include "content/game_app.h"
#include "reliability/child_process.h"
#include "reliability/save_ledger.h"
#include "session/saved_state.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>

namespace nq::test {
namespace {

StoreState open_and_read(const std::string& file, std::vector<std::string>& log) {
    auto store = PrefStore::open(file, [&](const std::string& line) { log.push_back(line); });
    return state_of(*store);
}

void spin_for_microseconds(int us) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if ((now.tv_sec - start.tv_sec) * 1000000L + (now.tv_nsec - start.tv_nsec) / 1000 >= us) return;
    }
}

bool is_save_begin(const std::string& line) { return line.find(" store save begins") != std::string::npos; }

// One kill round's verdict on the file; empty when sound.
std::string check_after_kill(const std::string& file, const StoreState& before, const ChildProcess& child) {
    SaveLedger ledger(before);
    for (const auto& line : child.lines()) ledger.feed(line);
    std::string problems;
    for (const auto& f : ledger.faults()) problems += "  " + f + "\n";
    const std::string check = integrity_check(file);
    if (check != "ok") problems += "  integrity check: " + check + "\n";
    std::vector<std::string> log;
    const StoreState disk = open_and_read(file, log);
    for (const auto& line : log) problems += "  opening it logged: " + line + "\n";
    const auto in_flight = ledger.in_flight();
    if (disk != ledger.acknowledged() && (!in_flight || disk != *in_flight)) {
        problems += "  on disk:" + describe(disk) + "\n  acknowledged:" + describe(ledger.acknowledged()) + "\n";
        if (in_flight) problems += "  or with the save under way:" + describe(*in_flight) + "\n";
    }
    return problems;
}

// How a round picks its moment: a wall-clock delay into the run, or just after the start of a
// given save (where a kill can tear a write) plus a few microseconds.
struct KillMoment {
    double delay = 0.0;     // seconds after the start, when `save` is 0
    int save = 0;           // kill after the start of this save (1-based)
    int extra_us = 0;
};

KillMoment pick_moment(std::mt19937& rng, double run_seconds, int run_saves) {
    KillMoment m;
    if (run_saves > 0 && rng() % 2 == 0) {
        m.save = std::uniform_int_distribution<int>(1, run_saves)(rng);
        m.extra_us = std::uniform_int_distribution<int>(0, 400)(rng);
    } else {
        m.delay = std::uniform_real_distribution<double>(0.0, run_seconds)(rng);
    }
    return m;
}

// Runs the child until the moment, then kills it. False when it ended on its own first.
bool kill_at(ChildProcess& child, const KillMoment& m) {
    bool alive = true;
    if (m.save > 0) {
        int seen = 0;
        alive = child.read_for(120.0, [&](const std::string& line) { return is_save_begin(line) && ++seen == m.save; });
        if (alive) spin_for_microseconds(m.extra_us);
    } else {
        alive = child.read_for(m.delay);
    }
    child.kill();
    return alive && child.was_killed();
}

// A small purchase and payout driver on the real store and the game's own trace: level payouts
// that raise the opened level, plane purchases, single writes, and journal folds.
void drive_purchases_and_payouts(const std::string& file, unsigned seed) {
    GameConfig cfg;
    cfg.prefs_file = file;
    cfg.trace = true;
    GameApp game(cfg);
    PrefStore& store = game.store();
    std::mt19937 rng(seed);
    for (int op = 0; op < 200000; ++op) {
        const int roll = static_cast<int>(rng() % 10);
        const int cash = saved::read(store, saved::TotalCash);
        if (roll < 4) {
            const auto key = rng() % 2 ? saved::HighestLevelM1 : saved::HighestLevelM2;
            const int level = static_cast<int>(rng() % 10) + 1;
            store.transaction([&] {
                saved::write(store, saved::TotalCash, cash + 100 * level);
                if (level > saved::read(store, key) && level < 10) saved::write(store, key, level);
            });
        } else if (roll < 7) {
            const int plane = static_cast<int>(rng() % 9) + 1;
            const auto key = saved::PlaneKeys[static_cast<std::size_t>(plane)];
            const int price = 500 * plane;
            if (saved::read(store, key) == 0 && cash >= price) {
                store.transaction([&] {
                    saved::write(store, saved::TotalCash, cash - price);
                    saved::write(store, key, 1);
                });
            }
        } else if (roll < 9) {
            saved::write(store, saved::SelectIem, static_cast<int>(rng() % 10));
            saved::write(store, saved::Volume, static_cast<float>(rng() % 100) / 100.0f);
        } else {
            store.flush();
        }
    }
}

TEST(KillAtAnyMoment, DriverPurchasesAndPayoutsSurviveEveryKill) {
    TempDir dir;
    const std::string file = dir.file("prefs.db");
    std::mt19937 rng(1122);
    int killed = 0;
    for (int round = 0; round < 100; ++round) {
        std::vector<std::string> log;
        const StoreState before = open_and_read(file, log);
        ChildProcess child([&, round] { drive_purchases_and_payouts(file, static_cast<unsigned>(round)); });
        ASSERT_TRUE(child.started());
        killed += kill_at(child, pick_moment(rng, 0.05, 60)) ? 1 : 0;
        const std::string problems = check_after_kill(file, before, child);
        ASSERT_TRUE(problems.empty()) << "round " << round << ":\n" << problems;
    }
    EXPECT_EQ(killed, 100);
    std::vector<std::string> log;
    const StoreState last = open_and_read(file, log);
    EXPECT_GT(saved::read(*PrefStore::open(file, {}), saved::TotalCash), 0) << describe(last);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr int program_kills = 40;   // the sanitizer build runs ten times slower; kill safety is the disk's
#else
constexpr int program_kills = 200;
#endif

// The real program, killed at random moments across many runs on one store: each run goes on from
// what the last kill left.
void kill_program_runs(const std::function<std::vector<std::string>(int round)>& play, int kills) {
    TempDir dir;
    const std::string file = dir.file("prefs.db");
    auto args_of = [&](int round) {
        std::vector<std::string> args{"--headless", "--trace", "--prefs", file};
        for (auto& a : play(round)) args.push_back(a);
        return args;
    };

    // A run to its end first: how long one takes and how many saves it makes.
    std::vector<std::string> log;
    StoreState before = open_and_read(file, log);
    const auto started = std::chrono::steady_clock::now();
    int calibration_saves = 0;
    {
        ChildProcess whole(ChildProcess::exec(ChildProcess::program_argv(args_of(-1))));
        ASSERT_EQ(whole.wait(600.0), 0) << whole.output();
        SaveLedger ledger(before);
        for (const auto& line : whole.lines()) ledger.feed(line);
        for (const auto& f : ledger.faults()) ADD_FAILURE() << f;
        EXPECT_EQ(open_and_read(file, log), ledger.acknowledged()) << "a run that ends leaves what it acknowledged";
        calibration_saves = ledger.landed();
    }
    const double run_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_GT(calibration_saves, 0) << "the run saved nothing: nothing to kill it over";

    std::mt19937 rng(2026);
    int killed = 0, saves = 0;
    for (int round = 0; killed < kills; ++round) {
        ASSERT_LT(round, kills * 3) << "runs keep ending before their kill";
        before = open_and_read(file, log);
        ChildProcess child(ChildProcess::exec(ChildProcess::program_argv(args_of(round))));
        ASSERT_TRUE(child.started());
        killed += kill_at(child, pick_moment(rng, run_seconds, calibration_saves)) ? 1 : 0;
        for (const auto& line : child.lines()) saves += line.find(" store save landed") != std::string::npos;
        const std::string problems = check_after_kill(file, before, child);
        ASSERT_TRUE(problems.empty()) << "round " << round << ":\n" << problems << "last output:\n"
                                      << child.output().substr(child.output().size() > 3000 ? child.output().size() - 3000 : 0);
    }
    ::testing::Test::RecordProperty("saves_landed_across_kills", saves);
    EXPECT_GT(saves, 0) << "no kill came after a landed save";
}

TEST(KillAtAnyMoment, RandomPlayOfTheProgramSurvivesEveryKill) {
    kill_program_runs(
        [](int round) {
            return std::vector<std::string>{"--monkey", std::to_string(round < 0 ? 1 : round + 2), "--frames", "6000"};
        },
        program_kills);
}

}  // namespace
}  // namespace nq::test
