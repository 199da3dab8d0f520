// The main loop's pacing, calm screens' draws, stage figures and governor, fed with times instead
// of sleeping.
#include "platform/core/frame_pacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace nq {
namespace {

TEST(FramePacer, KeepsTheDisplaysBeatAndMovesItAfterALateFrame) {
    FramePacer pacer(50.0);  // 20 ms a frame
    EXPECT_NEAR(pacer.wait_after_frame(0.005), 0.020, 1e-9) << "the first frame sets the beat";
    EXPECT_NEAR(pacer.wait_after_frame(0.032), 0.013, 1e-9) << "due at 45 ms";
    EXPECT_NEAR(pacer.wait_after_frame(0.120), 0.0, 1e-9) << "late: at once, no burst to catch up";
    EXPECT_NEAR(pacer.wait_after_frame(0.125), 0.015, 1e-9) << "the beat now runs from 120 ms";
    EXPECT_NEAR(FramePacer(0.0).interval(), 1.0 / 60.0, 1e-12) << "no refresh reported: 60";
}

// Frames of a calm screen at 60 a second for `seconds` from `start`, the scene changing every
// frame (a turntable) and the UI as `ui_at` says; `input` touches on every frame. The draws.
int calm_draws_over(
    CalmDraws& calm, double start, double seconds, bool input,
    const std::function<std::uint64_t(int)>& ui_at = [](int) { return 7u; }) {
    int draws = 0;
    const int frames = static_cast<int>(seconds * 60.0);
    for (int f = 0; f < frames; ++f) {
        const double now = start + f / 60.0;
        if (input) calm.input(now);
        if (calm.draw(now, 1000u + static_cast<std::uint64_t>(now * 60.0), ui_at(f))) ++draws;
    }
    return draws;
}

TEST(CalmDraws, AMovingSceneLeftAloneDrawsAtTheIdleRateAndAtTheDisplaysAfterInput) {
    CalmDraws calm(60.0);
    const int idle = calm_draws_over(calm, 0.0, 10.0, false);
    EXPECT_GE(idle, 10 * CalmDraws::idle_rate * 0.95);
    EXPECT_LE(idle, 10 * CalmDraws::idle_rate * 1.4) << "a quarter of leeway, no more";
    EXPECT_NEAR(calm.rate(10.0), CalmDraws::idle_rate, 1e-9);
    EXPECT_EQ(calm_draws_over(calm, 10.0, 2.0, true), 120) << "the player at it: every frame";
    EXPECT_NEAR(calm.rate(12.0), 60.0, 1e-9);
    // A second after the last touch it calms down again.
    EXPECT_LE(calm_draws_over(calm, 13.0, 2.0, false), 2 * CalmDraws::idle_rate * 1.4);
}

TEST(CalmDraws, AChangeOfTheUiIsDrawnAtOnceAndAStillScreenNotAtAll) {
    CalmDraws calm(60.0);
    EXPECT_TRUE(calm.draw(0.0, 1, 1)) << "the first frame";
    EXPECT_FALSE(calm.draw(1.0, 1, 1)) << "nothing new";
    EXPECT_TRUE(calm.draw(1.01, 2, 1)) << "the scene moved after a long still";
    EXPECT_FALSE(calm.draw(1.02, 3, 1)) << "the scene moving again so soon waits its turn";
    EXPECT_TRUE(calm.draw(1.03, 3, 2)) << "a timer's text changed: at once";
    EXPECT_NEAR(calm.rate(1.1), 60.0, 1e-9) << "a UI that moves is watched at the display's rate";
    EXPECT_FALSE(calm.draw(5.0, 3, 2));
    calm.forget();
    EXPECT_TRUE(calm.draw(5.01, 3, 2)) << "the window was uncovered: drawn again";
    // A count going up every frame (the level end's coins) is drawn every frame.
    CalmDraws counting(60.0);
    EXPECT_EQ(calm_draws_over(counting, 0.0, 1.0, false, [](int f) { return static_cast<std::uint64_t>(f); }), 60);
}

TEST(FrameStats, ReportsMediansOncePerPeriodThenStartsAfresh) {
    FrameStats stats(5.0);
    for (int i = 0; i < 300; ++i) {
        FrameTimes t;
        t.logic = 0.0002;
        t.render = i % 10 == 0 ? 0.050 : 0.012;  // a slow frame in ten does not move the median
        t.triangles = 54000;
        t.shadow = 0.002;
        t.scene = 0.006;
        t.resolve = 0.003;
        t.shadow_triangles = 9000;
        stats.add(i / 60.0, t);
        if (i < 299) {
            ASSERT_EQ(stats.take_report(i / 60.0), "") << i;
        }
    }
    const std::string line = stats.take_report(5.0);
    EXPECT_NE(line.find("300 frames 60.0 fps"), std::string::npos) << line;
    EXPECT_NE(line.find("logic 0.20 ms"), std::string::npos) << line;
    EXPECT_NE(line.find("render 12.00 ms"), std::string::npos) << line;
    EXPECT_NE(line.find("54000 triangles"), std::string::npos) << line;
    EXPECT_NE(line.find("shadow 2.00 ms (9000 tri) scene 6.00 ms resolve 3.00 ms"), std::string::npos)
        << "the render stage's passes: " << line;
    EXPECT_EQ(stats.take_report(6.0), "") << "nothing gathered since";
}

// A machine whose 3D view costs `other` seconds plus `per_pixel` for each of its pixels
// (`full_pixels` at the quality's own picture), whose frames add `extra` (logic, UI) and every
// `every`th frame `jitter` more: it draws each frame at the step the governor is at, as the
// window loop does.
struct Machine {
    double other = 0.004;
    double per_pixel = 16e-9;
    double full_pixels = 590000.0;
    double extra = 0.0;
    double jitter = 0.0;
    int every = 4;
    long frame = 0;
    double cost_at(std::size_t step) const {
        const double r = FrameGovernor::steps[step].resolution;
        return other + per_pixel * full_pixels * r * r + extra;
    }
    // What the start's measure finds on it.
    FrameCost measured() const { return {other, per_pixel}; }
    struct Run {
        int ups = 0, downs = 0, late = 0;  // step changes, frames past the beat
    };
    // Feeds `seconds` of frames at 60 a second.
    Run run(FrameGovernor& g, double seconds) {
        Run r;
        for (long i = 0; i < std::lround(seconds * 60.0); ++i) {
            const std::size_t before = g.step();
            const double t = cost_at(g.step()) + (++frame % every == 0 ? jitter : 0.0);
            r.late += t > g.budget();
            g.add_frame(t);
            r.ups += g.step() < before;
            r.downs += g.step() > before;
        }
        return r;
    }
};

// The measured start: the least trimmed step whose 3D view fits the share of the frame it is
// given, or the last step when none does; the reason says which and with what figures.
TEST(FrameGovernor, StartsAtTheLeastTrimmedStepTheMeasuredCostFits) {
    struct Case {
        double other, per_pixel;
        std::size_t start;
        const char* says;
    };
    const Case cases[] = {
        {0.001, 10e-9, 0, "the quality's own picture fits: 6.9 ms of the 10.8 ms a 60 Hz frame leaves it"},
        {0.004, 16e-9, 3, "trim 3 (resolution 0.79, detail 0.67): 9.9 ms of the 10.8 ms"},
        {0.012, 16e-9, FrameGovernor::steps.size() - 1, "(the last trim) is over the 10.8 ms"},
    };
    for (const Case& c : cases) {
        FrameGovernor g(60.0);
        g.start_from({c.other, c.per_pixel}, 590000.0);
        EXPECT_EQ(g.step(), c.start) << c.says;
        EXPECT_NE(g.start_reason().find(c.says), std::string::npos) << g.start_reason();
        g.set_enabled(false);
        EXPECT_EQ(g.step(), 0u) << "off: the quality's own picture";
        EXPECT_EQ(g.trim().resolution, 1.0f);
        g.set_enabled(true);
        EXPECT_EQ(g.step(), c.start) << "on again: from the measured start";
    }
}

// Given what the machine's start measure found, play keeps the beat from its first frame: it
// may earn a finer step with room, never tries one the cost says would run late.
TEST(FrameGovernor, FromTheMeasuredStartPlayKeepsTheBeatFromItsFirstFrame) {
    Machine m;
    m.extra = 0.003;
    m.jitter = 0.002;
    FrameGovernor g(60.0);
    g.start_from(m.measured(), m.full_pixels);
    ASSERT_EQ(g.step(), 3u);
    const Machine::Run r = m.run(g, 60.0);
    EXPECT_EQ(r.late, 0);
    EXPECT_EQ(r.downs, 0);
    EXPECT_EQ(g.step(), 2u) << "the step with room earned back, the next one would run late";
}

// Without a measure (the governor switched on later) long frames step down, two steps at once
// while one is not expected to be enough, to the finest step that keeps the beat, and stay.
TEST(FrameGovernor, LongFramesStepDownToTheFinestStepThatKeepsTheBeat) {
    Machine m;
    m.other = 0.003;
    m.per_pixel = 30e-9;  // 20.7 ms at the quality's own picture
    FrameGovernor g(60.0);
    EXPECT_EQ(g.step(), 0u);
    m.run(g, 0.5);
    EXPECT_EQ(g.step(), 2u) << "far over: two steps in the first window";
    m.run(g, 5.0);
    const std::size_t settled = g.step();
    EXPECT_LE(m.cost_at(settled), g.budget());
    EXPECT_GT(m.cost_at(settled - 1), g.budget() * 0.97);
    const Machine::Run r = m.run(g, 60.0);
    EXPECT_EQ(r.ups + r.downs, 0) << "no flicker once settled";
    EXPECT_EQ(r.late, 0);

    m.per_pixel = 200e-9;  // hopeless: the last step, never beyond
    m.run(g, 10.0);
    EXPECT_EQ(g.step(), FrameGovernor::steps.size() - 1);
}

// A lone hitch in a window (a scene loaded, a save written) is no cost of the picture; frames that
// keep running a little past the beat are.
TEST(FrameGovernor, ALoneHitchKeepsThePictureFramesPastTheBeatTrimIt) {
    FrameGovernor g(60.0);
    g.start_from({0.004, 10e-9}, 590000.0);
    ASSERT_EQ(g.step(), 0u);
    for (int i = 0; i < 600; ++i) g.add_frame(i % 30 == 7 ? 0.120 : 0.012);
    EXPECT_EQ(g.step(), 0u) << "one 120 ms frame every half second";
    for (int i = 0; i < 30; ++i) g.add_frame(i % 3 == 0 ? 0.0185 : 0.012);
    EXPECT_EQ(g.step(), 1u) << "a third of the frames 1.8 ms late: 3.6 % of the time lost";
}

// A heavier stretch (the airport seen from the ground) trims the picture; once it lightens the
// finer steps come back one at a time, each after lasting room, never a step that the measured
// cost says would run late.
TEST(FrameGovernor, GivesThePictureBackAfterLastingRoomOnly) {
    Machine m;
    m.other = 0.001;
    FrameGovernor g(60.0);
    g.start_from(m.measured(), m.full_pixels);
    ASSERT_EQ(g.step(), 0u);
    m.other = 0.009;
    m.run(g, 3.0);
    const std::size_t heavy = g.step();
    ASSERT_GT(heavy, 1u);
    m.other = 0.001;
    m.run(g, FrameGovernor::room_seconds - 0.6);
    EXPECT_EQ(g.step(), heavy) << "not yet two seconds of room";
    m.run(g, 1.2);
    EXPECT_EQ(g.step(), heavy - 1);
    m.run(g, 30.0);
    EXPECT_EQ(g.step(), 0u) << "all the way back";
}

// The measured cost can be wrong (the flight costs more per pixel than the start's view): a finer
// step that runs late goes back at once and waits longer before each next try.
TEST(FrameGovernor, AFinerStepThatRanLateWaitsLongerEachTime) {
    Machine m;
    m.per_pixel = 28e-9;  // step 1 runs 1.6 ms late, step 2 keeps the beat
    FrameGovernor g(60.0);
    g.start_from({m.other, m.per_pixel * 0.1}, m.full_pixels);  // a measure that promised too much
    m.run(g, 5.0);
    ASSERT_GT(g.step(), 0u);
    std::vector<double> tries;  // seconds of play at each try of the finer step
    for (int s = 0; s < 120 * 60; ++s) {
        const std::size_t before = g.step();
        m.run(g, 1.0 / 60.0);
        if (g.step() < before) tries.push_back(s / 60.0);
    }
    ASSERT_GE(tries.size(), 3u);
    EXPECT_LE(tries.size(), 6u) << "in two minutes";
    for (std::size_t k = 2; k < tries.size(); ++k)
        EXPECT_GT(tries[k] - tries[k - 1], tries[k - 1] - tries[k - 2]) << "each wait longer than the last";
}

// With a present that waits for the display, the wait is the display's beat: only a frame that
// missed the beat counts what ran past it.
TEST(FrameGovernor, APresentThatWaitsForTheDisplayIsNotWork) {
    const double beat = 1.0 / 60.0;
    EXPECT_DOUBLE_EQ(FrameGovernor::working_seconds(0.006, 0.004, false, beat), 0.010);
    EXPECT_DOUBLE_EQ(FrameGovernor::working_seconds(0.006, beat - 0.006, true, beat), 0.006) << "made the beat";
    EXPECT_NEAR(FrameGovernor::working_seconds(0.006, 2 * beat - 0.006, true, beat), beat, 1e-12) << "missed it";
}

// The log of frame times is a file the benchmarks read: one line a frame, in game time order,
// in milliseconds; a file that cannot be written says so.
TEST(FrameTimeLog, WritesEveryFrameInMillisecondsAfterItsHeader) {
    FrameTimeLog log;
    log.add(32.95, 0.0125, 41000);
    log.add(32.9667, 0.0311, 39500);
    const std::string path = ::testing::TempDir() + "frame_times.txt";
    ASSERT_TRUE(log.write(path));
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[128];
    std::string text;
    while (std::fgets(line, sizeof line, f)) text += line;
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(text, "# game_s frame_ms triangles\n32.9500 12.500 41000\n32.9667 31.100 39500\n");
    EXPECT_FALSE(log.write(::testing::TempDir() + "no-such-folder/frame_times.txt"));
}

}  // namespace
}  // namespace nq
