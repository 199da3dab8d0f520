// Coins and unlocks survive a kill at any moment: runs are killed with SIGKILL at random moments;
// after each kill the file passes SQLite's integrity check, opens without being moved aside, and
// holds exactly what the last acknowledged save left (or that plus the save under way when the
// kill came), and no save ever split coins from what they paid for.
#include "driver/autopilot/ui_driver.h"
#include "driver/game_app.h"
#include "driver/replay/level_resume.h"
#include "driver/replay/session_record.h"
#include "content/gameplay/level_data.h"
#include "reliability/child_process.h"
#include "reliability/save_ledger.h"
#include "session/saved_state.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
// given save (where a kill can tear a write) plus a few microseconds, or just after the start of
// the first payout.
struct KillMoment {
    double delay = 0.0;   // seconds after the start, when `save` is 0 and `payout` unset
    int save = 0;         // kill after the start of this save (1-based)
    bool payout = false;  // kill after the start of the first save that pays coins
    int extra_us = 0;
};

bool is_payout_begin(const std::string& line) {
    return is_save_begin(line) && line.find(" TotalCash=int:") != std::string::npos;
}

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
    if (m.payout) {
        alive = child.read_for(120.0, is_payout_begin);
        if (alive) spin_for_microseconds(m.extra_us);
    } else if (m.save > 0) {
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
            const auto key = saved::plane_keys()[static_cast<std::size_t>(plane)];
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
constexpr int program_kills = 20;  // the sanitizer build runs ten times slower; kill safety is the disk's
#else
constexpr int program_kills = 200;
#endif

std::vector<std::string> program_args(const std::string& file, const std::vector<std::string>& play) {
    std::vector<std::string> args{"--headless", "--trace", "--prefs", file};
    args.insert(args.end(), play.begin(), play.end());
    return args;
}

struct UncutRun {
    int status = -1;
    double seconds = 0.0;  // wall clock
    int saves = 0;
    std::vector<std::string> lines;
};

// A run to its end on `file`, checked like a killed one: it leaves what it acknowledged.
UncutRun run_uncut(const std::string& file, const std::vector<std::string>& play) {
    std::vector<std::string> log;
    const StoreState before = open_and_read(file, log);
    const auto started = std::chrono::steady_clock::now();
    ChildProcess child(ChildProcess::exec(ChildProcess::program_argv(program_args(file, play))));
    UncutRun r;
    r.status = child.wait(900.0);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    r.lines = child.lines();
    SaveLedger ledger(before);
    for (const auto& line : r.lines) ledger.feed(line);
    for (const auto& f : ledger.faults()) ADD_FAILURE() << f;
    EXPECT_EQ(open_and_read(file, log), ledger.acknowledged()) << "a run that ends leaves what it acknowledged";
    r.saves = ledger.landed();
    return r;
}

// Level scores as the level end pays them.
int level_score(int mode, int level) { return builtin_level_layouts().level(mode, level).row.score; }

// The whole autopilot run, uncut: one payout per level won, of that level's score, landing with
// the level it opens; the balance it reports is the stored one.
TEST(KillAtAnyMoment, UncutAutoplayPaysEachWinOnce) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "twenty levels take minutes under the sanitizer; the normal build plays them";
#endif
    TempDir dir;
    const UncutRun run = run_uncut(dir.file("prefs.db"), {"--autoplay", "all"});
    ASSERT_EQ(run.status, 0);
    std::vector<int> paid, won;
    int cash = 0;
    for (const auto& line : run.lines) {
        const auto at = line.find(" store save begins ");
        if (at != std::string::npos) {
            const auto key = line.find(" TotalCash=int:", at);
            if (key != std::string::npos) {
                const int now = std::stoi(line.substr(key + 15));
                paid.push_back(now - cash);
                cash = now;
            }
        }
        int mode = 0, level = 0, coins = 0, left = 0;
        if (std::sscanf(line.c_str(), "%d:%d won time_left=%d coins=%d", &mode, &level, &left, &coins) == 4) {
            won.push_back(level_score(mode, level));
            EXPECT_EQ(coins, cash) << line;
        }
    }
    EXPECT_EQ(won.size(), static_cast<std::size_t>(saved::levels_in(1) + saved::levels_in(2)));
    EXPECT_EQ(paid, won);
}

// `--autoplay` runs killed at random moments, all on one store, each going on from what the last
// kill left: single levels among those the store has opened, and every tenth run the whole plan.
// Every fourth run is killed just after its payout began. Rounds go on until enough kills came
// after saves and after payouts, so a loaded machine, which shifts the random moments against the
// run, takes more rounds rather than failing.
TEST(KillAtAnyMoment, AutoplayRunsSurviveEveryKill) {
    TempDir scratch, dir;
    const std::string file = dir.file("prefs.db");
    // How long one level's run takes, and how many saves it makes.
    const UncutRun level = run_uncut(scratch.file("prefs.db"), {"--autoplay", "1:1"});
    ASSERT_EQ(level.status, 0);
    ASSERT_GT(level.saves, 0);

    std::mt19937 rng(2026);
    int killed = 0, saves = 0, payouts = 0, killed_after_payout = 0, round_count = 0;
    constexpr int payout_kills = program_kills / 10 + 1;
    std::vector<std::string> log;
    for (int round = 0; killed < program_kills || saves <= program_kills || killed_after_payout < payout_kills;
         ++round) {
        round_count = round + 1;
        // Other levels can be shorter than the measured one, and a loaded machine stretches that
        // measurement, so a good share of rounds may end on their own before their kill.
        ASSERT_LT(round, program_kills * 10)
            << "runs keep ending before their kill: " << killed << " kills, " << saves << " saves landed, "
            << killed_after_payout << " kills after a payout began";
        const StoreState before = open_and_read(file, log);
        std::vector<std::string> play{"--autoplay", "all"};
        KillMoment moment = pick_moment(rng, 3.0 * level.seconds, 3 * level.saves);
        if (round % 10 != 0) {
            auto store = PrefStore::open(file, {});
            const int mode = static_cast<int>(rng() % 2) + 1;
            const int highest = saved::read(*store, mode == 1 ? saved::HighestLevelM1 : saved::HighestLevelM2);
            const int open = std::clamp(highest + 1, 1, 10);
            const int pick = std::uniform_int_distribution<int>(1, open)(rng);
            play[1] = std::to_string(mode) + ":" + std::to_string(pick);
            moment = pick_moment(rng, level.seconds, level.saves);
            if (round % 4 == 1) moment = {0.0, 0, true, std::uniform_int_distribution<int>(0, 400)(rng)};
        }
        ChildProcess child(ChildProcess::exec(ChildProcess::program_argv(program_args(file, play))));
        ASSERT_TRUE(child.started());
        const bool was_killed = kill_at(child, moment);
        killed += was_killed ? 1 : 0;
        bool paid = false;
        for (const auto& line : child.lines()) {
            saves += line.find(" store save landed") != std::string::npos;
            payouts += is_payout_begin(line);
            paid = paid || is_payout_begin(line);
        }
        killed_after_payout += was_killed && paid ? 1 : 0;
        const std::string problems = check_after_kill(file, before, child);
        const std::string out = child.output();
        ASSERT_TRUE(problems.empty()) << "round " << round << " (" << play[1] << "):\n"
                                      << problems << "last output:\n"
                                      << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    }
    ::testing::Test::RecordProperty("rounds", round_count);
    ::testing::Test::RecordProperty("saves_landed", saves);
    ::testing::Test::RecordProperty("payouts_begun", payouts);
    ::testing::Test::RecordProperty("kills_after_a_payout", killed_after_payout);
}

// One launch of a player's game on `file` flying level 3 of mode 1 with a fixed input: the
// gamepad as a function of the frame. A level the last launch was killed in is taken from the
// menu's offer and resumed from its pause. At frame `end_frame` it prints the state's hash and
// ends as a killed one does, leaving its record.
void fly_with_resumes(const std::string& file, std::uint64_t end_frame) {
    GameConfig cfg;
    cfg.prefs_file = file;
    cfg.build = "kill-test";
    cfg.log_out = [](const std::string& line) {
        std::printf("log: %s\n", line.c_str());
        std::fflush(stdout);
    };
    auto game = std::make_unique<GameApp>(cfg);
    LevelResume resume(*game, cfg);
    std::string error;
    if (!game->keep_level_record(level_record_path(file), error)) std::printf("no record: %s\n", error.c_str());
    auto tap = [&](const char* op) {
        UiDriver fingers(game->engine(), game->ui(), game->ads().service());
        return fingers.tap(op);
    };
    bool resumed = false;
    if (resume.offered()) {
        game->start("GameMenu");
        for (int frame = 0; frame < 3000 && game->engine().scene_name() == "GameMenu"; ++frame) {
            tap("ContinueLevel");
            game->step(1);
            if (auto next = resume.after_frame(*game)) {
                game = std::move(next);
                std::printf("continued at frame %llu\n", static_cast<unsigned long long>(game->engine().frame_count()));
                std::fflush(stdout);
                tap("ResumeGame");
                resumed = true;
                break;
            }
        }
    } else {
        game->start("GamePlay");
    }
    Engine& e = game->engine();
    // The frame after a resume (it takes the Resume tap) always runs: its input holds the resume.
    while ((e.frame_count() < end_frame || resumed) && e.scene_name() == "GamePlay") {
        resumed = false;
        const float f = static_cast<float>(e.frame_count());
        GamepadState pad;
        pad.connected = true;
        pad.left_stick = {0.6f * std::sin(f * 0.011f), 0.5f * std::cos(f * 0.017f)};
        pad.right_trigger = 0.5f + 0.5f * std::sin(f * 0.005f);
        e.input().set_gamepad(pad);
        game->step(1);
        if (e.frame_count() % 60 == 0) {
            std::printf("at frame %llu\n", static_cast<unsigned long long>(e.frame_count()));  // for the killer
            std::fflush(stdout);
        }
        spin_for_microseconds(100);  // about a tenth of a frame's time on a phone: kills land mid-level
    }
    if (SessionRecorder* record = game->level_record()) record->flush(true);  // a kill from here on loses nothing
    const StateHash h = hash_state(e, game->store());
    std::printf("final %s frame %llu %016llx %016llx %016llx %016llx\n", e.scene_name().c_str(),
                static_cast<unsigned long long>(e.frame_count()), static_cast<unsigned long long>(h.transforms),
                static_cast<unsigned long long>(h.clocks), static_cast<unsigned long long>(h.store),
                static_cast<unsigned long long>(h.scene));
    std::fflush(stdout);
    game->discard();
}

// The frame a flying launch has reported reaching ("at frame N"), or -1 for another line.
long long frame_reported(const std::string& line) {
    unsigned long long f = 0;
    return std::sscanf(line.c_str(), "at frame %llu", &f) == 1 ? static_cast<long long>(f) : -1;
}

// A level killed at random moments, the game launched again and the level continued each time,
// ends as one uncut run of the same input: the same state at the end and the same store.
// The kills are placed by what the child reports, not by the machine's clock alone, so that a fast
// or a loaded machine kills as often mid-flight: every other launch is killed a little after the
// flight reaches a random frame ahead of where the last one got, and the others at a random moment
// of their start (the menu, the catch-up, or the first frames flown). The last launch flies to the end.
TEST(KillAtAnyMoment, ALevelKilledAndContinuedEndsAsAnUncutRunOfItsInput) {
    TempDir dir;
    const std::string file = dir.file("prefs.db");
    {
        auto store = PrefStore::open(file, {});
        saved::write(*store, saved::SelectMode, 1);
        saved::write(*store, saved::SelectLevel, 3);
    }
    constexpr long long end_frame = 60 * 120;  // two minutes into the level: about a second of the machine's
    constexpr int flight_kills = 4, start_kills = 3;

    std::mt19937 rng(4711);
    int killed = 0, continued = 0;
    long long reached = 0;       // the furthest frame a launch reported
    double start_seconds = 0.0;  // how long the first launch took to report its first frame
    std::string final_line, last_output;
    std::vector<std::string> dropped;
    for (int round = 0; final_line.empty(); ++round) {
        ASSERT_LT(round, flight_kills + start_kills + 1) << "the level never reached its end\n" << last_output;
        ChildProcess child([&] { fly_with_resumes(file, static_cast<std::uint64_t>(end_frame)); });
        ASSERT_TRUE(child.started());
        const auto t0 = std::chrono::steady_clock::now();
        bool was_killed = false;
        if (round < flight_kills + start_kills && round % 2 == 0) {
            // A frame ahead, leaving room for the flight kills still to come.
            const int left = flight_kills - round / 2;
            const long long span = std::max<long long>((end_frame - reached) / (left + 1), 60);
            const long long target = reached + std::uniform_int_distribution<long long>(1, span)(rng);
            const bool alive = child.read_for(120.0, [&](const std::string& line) {
                const long long f = frame_reported(line);
                if (f >= 0 && start_seconds == 0.0)
                    start_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                return f >= target;
            });
            if (alive) spin_for_microseconds(std::uniform_int_distribution<int>(0, 3000)(rng));
            child.kill();
            was_killed = alive && child.was_killed();
            EXPECT_TRUE(was_killed) << "round " << round << ": the flight ended before frame " << target;
        } else if (round < flight_kills + start_kills) {
            // Up to half as long again as the first launch took to fly its first second, and never
            // past the first second this one flies.
            const double delay = std::uniform_real_distribution<double>(0.0, 1.5)(rng) * start_seconds;
            const bool alive = child.read_for(delay, [](const std::string& line) { return frame_reported(line) >= 0; });
            child.kill();
            was_killed = alive && child.was_killed();
        } else {
            child.wait(120.0);
        }
        killed += was_killed ? 1 : 0;
        for (const auto& line : child.lines()) {
            continued += line.rfind("continued at frame", 0) == 0;
            if (line.rfind("final ", 0) == 0) final_line = line;
            if (line.find("was dropped") != std::string::npos) dropped.push_back(line);
            reached = std::max(reached, frame_reported(line));
        }
        last_output = child.output();
    }
    EXPECT_NE(final_line.find("final GamePlay frame "), std::string::npos) << final_line << "\n" << last_output;
    EXPECT_GE(killed, flight_kills) << "too few kills came before the level's end";
    EXPECT_GE(continued, flight_kills) << "too few launches continued the level";
    EXPECT_TRUE(dropped.empty()) << dropped.front();

    // The same input in one go: the record of the level holds all of it, from the first launch.
    std::string error;
    const auto record = read_replay(level_record_path(file), error, true);
    ASSERT_TRUE(record) << error;
    GameConfig cfg;
    apply_replay_config(*record, cfg);
    GameApp uncut(cfg);
    start_replay(uncut, *record);
    ReplayPlayer player(uncut, *record);
    while (player.step()) {}
    EXPECT_FALSE(player.difference()) << *player.difference();
    const StateHash h = hash_state(uncut.engine(), uncut.store());
    char expected[160];
    std::snprintf(expected, sizeof expected, "final GamePlay frame %llu %016llx %016llx %016llx %016llx",
                  static_cast<unsigned long long>(uncut.engine().frame_count()),
                  static_cast<unsigned long long>(h.transforms), static_cast<unsigned long long>(h.clocks),
                  static_cast<unsigned long long>(h.store), static_cast<unsigned long long>(h.scene));
    EXPECT_EQ(final_line, expected);
    std::vector<std::string> log;
    EXPECT_EQ(open_and_read(file, log), state_of(uncut.store()));
}

}  // namespace
}  // namespace nq::test
