// Sessions written down and played back: the same start and the same input give the same game,
// frame for frame, and a replay that no longer matches names the first second that differs.
#include "ads/time_management.h"
#include "driver/autopilot/autoplay_run.h"
#include "driver/game_app.h"
#include "driver/replay/session_record.h"
#include "session/saved_state.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace nq::test {
namespace {

// Copies the whole file through its stream buffer, so line breaks and spaces stay as they are for
// the tests that search and edit the text. A file that cannot be opened gives an empty string,
// which the callers' searches then fail to find anything in.
std::string read_text(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The autopilot plays `pick` from the menu for `frames` frames on a store holding `cash`, recorded.
Replay record_autoplay(const std::string& file, const char* pick, long frames, int cash = 0) {
    // Seed and wall clock are fixed so that each recording starts from the same values. The test
    // below checks that seed 77 comes back in the replay's start.
    GameConfig cfg;
    cfg.seed = 77;
    cfg.wall_ms = 1'790'000'000'000;
    GameApp game(cfg);
    // The cash is in the store before record() and start(), so it belongs to the starting state
    // the replay carries. A `cash` of 0 writes nothing and leaves the store without the entry.
    if (cash) saved::write(game.store(), saved::TotalCash, cash);
    std::string error;
    EXPECT_TRUE(game.record(file, error)) << error;
    game.start("GameMenu");
    // `pick` has to be a text parse_autoplay accepts, such as "1:2", because its result is
    // dereferenced unchecked.
    run_autoplay_headless(game, *parse_autoplay(pick), {}, frames);
    game.shutdown();
    auto replay = read_replay(file, error);
    EXPECT_TRUE(replay) << error;
    // A function that returns a value cannot use ASSERT, so a failed read is noted by the EXPECT
    // above and an empty replay goes back. Callers assert on its contents before they rely on
    // them.
    return replay ? *replay : Replay{};
}

// What one playback came to. `difference` is empty when no check disagreed; `matched` counts the
// checks that agreed before the end, so after a mismatch it is also the index of the check that
// failed.
struct Played {
    std::optional<std::string> difference;
    std::size_t frames = 0, matched = 0;
    int cash = 0;
};

// Plays a replay in a new game with no autopilot: the input comes from the recorded frames. The
// replay's settings go into the config before the GameApp is built from it, and the game is
// started before the player steps it. The cash is read last, from the store of the game that was
// just played.
Played play(const Replay& replay) {
    GameConfig cfg;
    apply_replay_config(replay, cfg);
    GameApp game(cfg);
    start_replay(game, replay);
    ReplayPlayer player(game, replay);
    while (player.step()) {}
    return {player.difference(), player.frames_run(), player.checks_matched(),
            saved::read(game.store(), saved::TotalCash)};
}

TEST(Replay, RecordedFlightPlaysBackWithEveryCheckMatching) {
    TempDir dir;
    // 60 * 50 is 3000 frames, 50 seconds at 60 frames a second. The 1234 is an odd starting sum,
    // so that the total at the end shows both the restored store and the new pay.
    const Replay r = record_autoplay(dir.file("flight.replay"), "1:2", 60 * 50, 1234);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.frames.size(), 3000u);
    EXPECT_EQ(r.start.seed, 77u);
    ASSERT_GE(r.checks.size(), 49u);  // one a second of the real clock
    const Played p = play(r);
    EXPECT_FALSE(p.difference) << *p.difference;
    EXPECT_EQ(p.frames, r.frames.size());
    EXPECT_EQ(p.matched, r.checks.size());
    // The starting store came back with it, and the first level, won inside the 50 s now that its
    // cut scene is skipped, paid its 300 again.
    EXPECT_EQ(p.cash, 1234 + 300);
}

TEST(Replay, ChangedInputIsReportedAtTheFirstSecondItShowsIn) {
    TempDir dir;
    Replay r = record_autoplay(dir.file("menu.replay"), "1:1", 60 * 20);
    // One of the autopilot's taps, a few seconds in, lands in a corner instead.
    std::size_t at = 60 * 8;
    while (at < r.frames.size() && r.frames[at].input.pointers.empty()) ++at;
    // Without a tap after frame 480 there would be nothing to change, and the indexing below would
    // run past the frames.
    ASSERT_LT(at, r.frames.size());
    // Only the input in memory changes. The checks keep the hashes of the original run, which is
    // what the altered game is then held against.
    for (PointerEvent& e : r.frames[at].input.pointers) e.pos = {2.0f, 2.0f};
    const Played p = play(r);
    ASSERT_TRUE(p.difference);
    // Every check before the change matched; the first after it differed (and is the one named).
    std::size_t before = 0;
    // A check's frame is the number of frames played before it, while `at` is an index from 0.
    // With `at` 480, a check at frame 480 has seen frames 0 to 479 and not the moved tap, so it
    // still counts as before; hence <= and not <.
    for (const ReplayCheck& c : r.checks) before += c.frame <= at ? 1 : 0;
    // At least, not exactly: the moved tap need not show in the state by the very next check.
    EXPECT_GE(p.matched, before);
    const ReplayCheck& named = r.checks[p.matched];
    EXPECT_GT(named.frame, at);
    // The space after the number keeps a short number from matching a longer one: "second 1" would
    // also be found in "second 12".
    EXPECT_NE(p.difference->find("second " + std::to_string(named.second) + " "), std::string::npos) << *p.difference;
}

// The recording starts with 500 in the store and the copy played back says 501. The 120 frames
// reach two seconds, but the first check, at frame 60, already disagrees, so none is matched.
TEST(Replay, AStartingStoreThatDiffersIsNamedAsTheStore) {
    TempDir dir;
    Replay r = record_autoplay(dir.file("store.replay"), "1:1", 120, 500);
    for (auto& e : r.start.store)
        if (e.key == saved::TotalCash.name) e.value = "501";
    const Played p = play(r);
    ASSERT_TRUE(p.difference);
    EXPECT_EQ(p.matched, 0u);
    EXPECT_NE(p.difference->find("second 1 (frame 60): store"), std::string::npos) << *p.difference;
}

TEST(Replay, TheWrittenFileReadsBackAsRecorded) {
    TempDir dir;
    const std::string file = dir.file("round.replay");
    // The writer is driven by hand, with no game behind it, so values a real session would rarely
    // give can be put through the file.
    ReplayWriter w;
    std::string error;
    ASSERT_TRUE(w.open(file, error)) << error;
    ReplayStart s;
    s.build = "b1";
    // The largest unsigned 64-bit number, which a signed reading could not hold. The negative
    // clock and offset below test the sign the other way.
    s.seed = 18446744073709551615ull;
    s.wall_ms = -5;
    s.utc_offset = -3600;
    s.quality = 2;
    s.viewport = {800.0f, 600.0f};
    // The format separates fields by spaces and records by line breaks, so a name with spaces and
    // a value with a space, a percent sign and a line break must be encoded to come back whole.
    // The empty string must stay an entry and not vanish.
    s.store = {
        {"Name with space", PrefType::String, "a b%c\n"}, {"Vol", PrefType::Float, "0.1"}, {"E", PrefType::String, ""}};
    w.start(s);
    ReplayFrame quiet;
    quiet.input.dt = 1.0f / 60.0f;
    ReplayFrame busy;
    busy.input.dt = 0.1f;
    busy.input.app = {AppEvent::background, AppEvent::foreground};
    busy.input.wall_ms = 123;
    busy.viewport = glm::vec2(1024.0f, 768.0f);
    busy.input.gamepad.connected = true;
    // A third has no exact binary or short decimal form, so the exact comparison after reading
    // holds only if the file keeps enough digits to restore the same float.
    busy.input.gamepad.left_stick = {-0.25f, 1.0f / 3.0f};
    busy.input.gamepad.start = true;
    busy.input.pointers = {{2, PointerPhase::move, {1.5f, 2.25f}}};
    busy.input.keys = {{Key::escape, true}, {Key::f11, false}};
    // Three equal frames in a row, the case the format's repeat count is for. They must come back
    // as separate frames 0 to 2, which puts the busy frame at index 3 and the held one at 4.
    for (int i = 0; i < 3; ++i) w.frame(quiet);
    w.frame(busy);
    ReplayFrame held = quiet;  // no events: the gamepad stays as it was
    held.input.gamepad = busy.input.gamepad;
    w.frame(held);
    // Five frames have been written by now, and a check may not name a frame past those before it.
    // The last hash part has all 64 bits set, to show that none is lost.
    w.check({1, 5, {1, 2, 3, 0xffffffffffffffffull}});
    w.finish();
    w.close();

    const auto r = read_replay(file, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->start.build, "b1");
    EXPECT_EQ(r->start.seed, s.seed);
    EXPECT_EQ(r->start.wall_ms, -5);
    EXPECT_EQ(r->start.utc_offset, -3600);
    EXPECT_EQ(r->start.quality, 2);
    EXPECT_EQ(r->start.viewport, s.viewport);
    ASSERT_EQ(r->start.store.size(), 3u);
    EXPECT_EQ(r->start.store[0].value, "a b%c\n");
    EXPECT_EQ(r->start.store[1].type, PrefType::Float);
    EXPECT_EQ(r->start.store[2].value, "");
    ASSERT_EQ(r->frames.size(), 5u);
    EXPECT_EQ(r->frames[2].input.dt, quiet.input.dt);
    const ReplayFrame& b = r->frames[3];
    EXPECT_EQ(b.input.dt, 0.1f);
    EXPECT_EQ(b.input.app, busy.input.app);
    EXPECT_EQ(b.input.wall_ms, 123);
    EXPECT_EQ(b.viewport, busy.viewport);
    EXPECT_EQ(b.input.gamepad.left_stick, busy.input.gamepad.left_stick);
    EXPECT_TRUE(b.input.gamepad.start);
    ASSERT_EQ(b.input.pointers.size(), 1u);
    EXPECT_EQ(b.input.pointers[0].id, 2);
    EXPECT_EQ(b.input.pointers[0].phase, PointerPhase::move);
    EXPECT_EQ(b.input.pointers[0].pos, glm::vec2(1.5f, 2.25f));
    ASSERT_EQ(b.input.keys.size(), 2u);
    EXPECT_EQ(b.input.keys[1].key, Key::f11);
    EXPECT_FALSE(b.input.keys[1].down);
    // The held frame brought no gamepad change, so its pressed button must be carried over from
    // the busy frame before it.
    EXPECT_TRUE(r->frames[4].input.gamepad.start);
    ASSERT_EQ(r->checks.size(), 1u);
    EXPECT_EQ(r->checks[0].hash, (StateHash{1, 2, 3, 0xffffffffffffffffull}));
}

// One malformed text and the beginning of the message it must give.
struct BrokenCase {
    const char* text;
    const char* error;  // what the message says after the file's name
};

TEST(Replay, ABrokenFileIsRefusedNamingTheLineAndTheField) {
    // Each text is parsed under the file name "r". Lines count from 1, so in "quendral-replay
    // 1\nseed 12x\n" the fault is at "r:2"; a message with "r:" and no number is about the file as
    // a whole. Most texts break one rule and are otherwise cut short, so the reader must stop at
    // the first fault for the expected message to appear.
    const BrokenCase cases[] = {
        {"", "r: format: empty"},
        {"hello 1\n", "r:1: format: not a replay"},
        {"quendral-replay 2\n", "r:1: version: 2 is not 1"},
        {"quendral-replay 1\nseed 12x\n", "r:2: seed: '12x' is not a whole number"},
        {"quendral-replay 1\nquality 7\n", "r:2: quality: 7 is not 0, 1 or 2"},
        {"quendral-replay 1\nstore K bool =1\n", "r:2: store type: 'bool' is not int, float or string"},
        {"quendral-replay 1\nstore K int 1\n", "r:2: store value"},
        {"quendral-replay 1\ncolour red\n", "r:2: line: 'colour' is not a field of the start"},
        {"quendral-replay 1\nseed 1\n", "r: frames: the file ends before its frames begin"},
        {"quendral-replay 1\nframes\nf 0.1 k f12 d\n", "r:3: key: 'f12' is not a key of the game"},
        {"quendral-replay 1\nframes\nf 0.1 p 0 x 1 2\n", "r:3: pointer phase: 'x' is not d, m or u"},
        {"quendral-replay 1\nframes\nf -1\n", "r:3: frame duration: -1 is not 0 to 10 seconds"},
        {"quendral-replay 1\nframes\nf 0.1 pad 1 0 0\n", "r:3: pad right stick x: missing"},
        {"quendral-replay 1\nframes\nf 0.1\nh 1 2 0 0 0 0\n", "r:4: check frame: 2 is past the 1 frames"},
        {"quendral-replay 1\nframes\nf 0.1 x2\nend 3\n", "r:4: end frame count: 3 frames said, 2 read"},
        // Repeats are held to the end line's count, or to what a replay may hold, before a frame is made.
        {"quendral-replay 1\nframes\nf 0.1 x3\nend 2\n",
         "r:3: repeat: x3 takes the frames past the file's end (2 frames)"},
        {"quendral-replay 1\nframes\nf 0.016666668 x100000000\nend 100000000\n",
         "r: end frame count: 100000000 is past the 1000000 frames a replay may hold"},
        {"quendral-replay 1\nframes\nf 0.016666668 x2000000000\n",
         "r:3: repeat: x2000000000 takes the frames past the 1000000 frames a replay may hold"},
        // The start and the events take the ranges the game takes.
        {"quendral-replay 1\nwall 9223372036854775807\n", "r:2: wall: 9223372036854775807 is not -62135596800000 to"},
        {"quendral-replay 1\nwall -9223372036854775808\n", "r:2: wall: -9223372036854775808 is not"},
        {"quendral-replay 1\nframes\nf 0.1 w 9223372036854775807\n", "r:3: wall clock: 9223372036854775807 is not"},
        {"quendral-replay 1\nscene 99999\n", "r:2: scene: '99999' is not GameMenu, GamePlay, GameEnd or 0..2"},
        {"quendral-replay 1\nscene -1\n", "r:2: scene: '-1' is not"},
        {"quendral-replay 1\nscene Nowhere\n", "r:2: scene: 'Nowhere' is not"},
        {"quendral-replay 1\nutc-offset 2000000000\n", "r:2: utc-offset: 2000000000 is not -64800 to 64800 seconds"},
        {"quendral-replay 1\nviewport 0 720\n", "r:2: viewport width: 0 is not 1 to 16384 pixels"},
        {"quendral-replay 1\nframes\nf 0.1 v 1280 1e30\n", "r:3: viewport height: 1e+30 is not 1 to 16384 pixels"},
        {"quendral-replay 1\nframes\nf 0.1\n", "r: end: the file ends without its end line"},
    };
    for (const BrokenCase& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_replay(c.text, "r", error)) << c.text;
        // rfind from position 0 finds the text only at the very start, so this is a "starts with"
        // test. Entries may therefore stop early, as "r:2: scene: '-1' is not" does.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for:\n" << c.text << "got: " << error;
    }
}

// A level mark names a level the game has: each mode's last level is read, the one past it refused.
TEST(Replay, ALevelMarkIsReadUpToItsModesLastLevel) {
    // The limit comes from levels_in and not from a written number, so the test stays right when a
    // mode gains levels.
    for (int mode : {1, 2}) {
        const int last = saved::levels_in(mode);
        // The mark stands on the third line, after the heading and "frames", which is why the
        // refusal names "r:3".
        auto text = [mode](int level) {
            return "quendral-replay 1\nframes\nlevel " + std::to_string(mode) + " " + std::to_string(level) +
                "\nf 0.1\nend 1\n";
        };
        std::string error;
        EXPECT_TRUE(parse_replay(text(last), "r", error)) << error;
        EXPECT_FALSE(parse_replay(text(last + 1), "r", error));
        EXPECT_EQ(
            error.rfind("r:3: level: " + std::to_string(mode) + ":" + std::to_string(last + 1) + " is not a level", 0),
            0u)
            << error;
    }
}

TEST(Replay, ARecordCutOffByAKillReadsUpToItsLastWholeLine) {
    // The last line lacks both the pointer's second coordinate and its line break, as when writing
    // stops midway. The plain call refuses it; with the last argument true, the x2 line still
    // gives two frames, the partial line gives none, and `ended` stays false.
    const std::string text = "quendral-replay 1\nframes\nf 0.1 x2\nf 0.1 p 0 d 1";
    std::string error;
    EXPECT_FALSE(parse_replay(text, "r", error));
    const auto r = parse_replay(text, "r", error, true);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->frames.size(), 2u);
    EXPECT_FALSE(r->ended);
}

TEST(Replay, TheDeviceClockRunsWithTheFramesAndDatesTheDailyBonus) {
    GameConfig cfg;
    cfg.wall_ms = 1'790'000'000'000;
    GameApp game(cfg);
    // The stored time is in seconds while the config's clock is in milliseconds. It lies 7200
    // seconds before the game's start, and must be stored before start() for the menu's
    // TimeManagement to find it.
    game.store().set_string(TimeManagement::DAILY_BONUS_LAST_TIME, std::to_string(1'790'000'000 - 7200));
    game.start("GameMenu");
    ASSERT_TRUE(TimeManagement::instance);
    EXPECT_EQ(TimeManagement::instance->bonusTimeDifference, std::chrono::seconds(7200));
    // 90 frames of a sixtieth are 1.5 seconds, so the clock moves on by 1500 ms.
    game.step(90, 1.0f / 60.0f);
    EXPECT_EQ(game.engine().wall_clock_ms(), 1'790'000'001'500);
    game.engine().set_background(true);
    game.step(60);  // no time passes in the background, for the device clock neither
    EXPECT_EQ(game.engine().wall_clock_ms(), 1'790'000'001'500);
}

TEST(ReplayProgram, RecordedRunReplaysAndAnAlteredOneFailsNamingTheSecond) {
    TempDir dir;
    const std::string file = dir.file("run.replay");
    const std::string prefs = dir.file("p.db");
    // Recording and replaying are separate processes, so only the file links them. 1500 frames are
    // 25 seconds, hence the 25 checks expected.
    ProgramResult r =
        run_quendral("--headless --autoplay 1:1 --frames 1500 --prefs '" + prefs + "' --record '" + file + "'");
    ASSERT_EQ(r.status, 1) << r.output;  // stopped before the level ended
    r = run_quendral("--headless --replay '" + file + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("matched: 1500 frames, 25 checks"), std::string::npos) << r.output;

    std::string text = read_text(file);
    const auto at = text.find("\nh 20 ");
    ASSERT_NE(at, std::string::npos);
    // The six characters found are put back after two added frame lines, so the check itself is
    // kept and the file holds more frames than its end line says. Status 2 is a file refused;
    // status 1, further down, is a replay that ran and differed.
    text.replace(at, 6, "\nf 0.016666668 p 0 d 640 360\nf 0.5\nh 20 ");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // program opens it.
    std::ofstream(dir.file("altered.replay")) << text;
    r = run_quendral("--headless --replay '" + dir.file("altered.replay") + "'");
    EXPECT_EQ(r.status, 2) << r.output;  // the end line's count no longer holds
    EXPECT_NE(r.output.find("altered.replay:"), std::string::npos) << r.output;

    // Read again from disk, to start from the unaltered recording.
    text = read_text(file);
    const auto check = text.find("\nh 20 ");
    const auto line_end = text.find('\n', check + 1);
    // Rebuilds the text with only the last character of the check's line changed: to 1 if it was
    // 0, otherwise to 0. The length and the fields stay valid, so the file is still read and fails
    // only when second 20 is compared, at frame 20 * 60 = 1200.
    const std::string nudged = text.substr(0, check) + "\nh 20 " + text.substr(check + 6, line_end - check - 7) +
        (text[line_end - 1] == '0' ? "1" : "0") + text.substr(line_end);
    std::ofstream(dir.file("nudged.replay")) << nudged;
    r = run_quendral("--headless --replay '" + dir.file("nudged.replay") + "'");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("differs at second 20 (frame 1200): scene differ"), std::string::npos) << r.output;
}

TEST(ReplayProgram, AGameAfterAnotherInTheSameProcessPlaysAsAFreshProcessDoes) {
    {
        // A first game visits the menu twice, which the run's class-wide values remember.
        GameApp first(GameConfig{});
        first.start("GameMenu");
        first.run_for(8.0);
        first.engine().load_scene(0);
        first.run_for(8.0);
    }
    TempDir dir;
    const std::string file = dir.file("second.replay");
    // The second game records in this process and the replay runs in a new one, so anything the
    // first game left behind that affects play would show as a difference. Only the file is used,
    // not the returned replay.
    record_autoplay(file, "1:1", 60 * 25);
    const ProgramResult r = run_quendral("--headless --replay '" + file + "'");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(ReplayProgram, AFailedAutoplayLeavesItsReplayAndAPassingMonkeyNone) {
    TempDir dir;
    const ProgramResult r = run_quendral("--headless --autoplay 1:1 --frames 200 --prefs '" + dir.file("p.db") + "'");
    ASSERT_EQ(r.status, 1);
    const auto at = r.output.find("replay of this run: ");
    ASSERT_NE(at, std::string::npos) << r.output;
    // The marker text is 20 characters long; the path runs from there to the end of that line.
    const std::string file = r.output.substr(at + 20, r.output.find('\n', at) - at - 20);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const ProgramResult again = run_quendral("--headless --replay '" + file + "'");
    // The program chose this path itself, so the test removes the file once the replay has read
    // it.
    std::filesystem::remove(file);
    // The run failed its level, yet its replay gives 0: the status of a replay says whether it
    // matched, not whether the level was won.
    EXPECT_EQ(again.status, 0) << again.output;

    const ProgramResult monkey = run_quendral("--headless --monkey 3 --seconds 5 --prefs '" + dir.file("m.db") + "'");
    EXPECT_EQ(monkey.status, 0) << monkey.output;
    EXPECT_EQ(monkey.output.find("replay of this run"), std::string::npos) << monkey.output;
}

// A replay names the platform it was recorded on. One from another platform is refused plainly
// (its states cannot match here), and an older file that names none still plays and checks.
TEST(ReplayProgram, AReplayFromAnotherPlatformSaysSoAndAnOlderOneWithoutAPlatformStillChecks) {
    TempDir dir;
    const std::string file = dir.file("run.replay");
    ProgramResult r = run_quendral("--headless --seconds 3 --prefs '" + dir.file("p.db") + "' --record '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string text = read_text(file);
    // The line breaks on both sides make the match a whole line, never part of another.
    const std::string ours = "\nplatform " + replay_platform() + "\n";
    const auto at = text.find(ours);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 300);

    std::string foreign = text;
    foreign.replace(at, ours.size(), "\nplatform web-wasm32\n");
    std::ofstream(dir.file("foreign.replay")) << foreign;
    r = run_quendral("--headless --replay '" + dir.file("foreign.replay") + "'");
    // Refused with 2 before any comparison, so "differs" must not appear in the output either.
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("was recorded on web-wasm32 and this game runs on " + replay_platform()), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("differs"), std::string::npos) << r.output;

    std::string older = text;
    // One line break stays in place of the two, so the neighbouring lines remain apart with no
    // empty line between them.
    older.replace(at, ours.size(), "\n");
    std::ofstream(dir.file("older.replay")) << older;
    r = run_quendral("--headless --replay '" + dir.file("older.replay") + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("matched"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace nq::test
