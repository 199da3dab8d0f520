// The main loop's pacing, calm screens' draws, stage figures and governor, fed with times instead
// of sleeping.
#include "platform/core/frame_pacing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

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

// Feeds the governor `seconds` of frames that each take `frame` seconds of work, paced at 60.
void run(FrameGovernor& g, double frame, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) g.add_frame(frame);
}

TEST(FrameGovernor, LongFramesTrimDetailThenResolutionDownToItsLastStep) {
    FrameGovernor g(60.0);
    run(g, 0.010, 5.0);
    EXPECT_EQ(g.step(), 0u) << "frames with room keep the quality's own picture";
    run(g, 0.030, 0.5);
    EXPECT_EQ(g.step(), 1u);
    EXPECT_LT(g.trim().detail, 1.0f);
    EXPECT_EQ(g.trim().resolution, 1.0f) << "the detail goes first";
    run(g, 0.030, 10.0);
    EXPECT_EQ(g.step(), FrameGovernor::steps.size() - 1);
    EXPECT_GE(g.trim().resolution, 0.5f);
    EXPECT_GE(g.trim().detail, 0.5f);
}

TEST(FrameGovernor, GivesDetailBackOnlyAfterLastingRoomSoItDoesNotFlicker) {
    FrameGovernor g(60.0);
    run(g, 0.030, 1.0);
    const std::size_t trimmed = g.step();
    ASSERT_GE(trimmed, 1u);
    run(g, 0.016, 10.0);
    EXPECT_EQ(g.step(), trimmed) << "frames just inside the budget: no room to give back";
    run(g, 0.008, 2.5);
    EXPECT_EQ(g.step(), trimmed) << "room for less than three seconds";
    run(g, 0.008, 0.5);
    EXPECT_EQ(g.step(), trimmed - 1);
    run(g, 0.008, 2.0);
    run(g, 0.030, 0.5);
    run(g, 0.008, 2.5);
    EXPECT_EQ(g.step(), trimmed) << "a long window starts the count of room afresh";
    g.reset();
    EXPECT_EQ(g.step(), 0u);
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
