// The start's measure of what a frame costs, fed with the times a machine would give it.
#include "platform/core/machine_measure.h"

#include <gtest/gtest.h>

#include <string>

namespace nq {
namespace {

constexpr double full_pixels = 1280.0 * 720.0;

// Feeds the measure until it is done, from a machine whose 3D view costs `fixed` plus
// `per_pixel` a pixel, with the odd slow frame and the slow first frames of a fresh start.
// The shares of the resolution it was asked for, frame by frame.
std::vector<float> measure_on(MachineMeasure& m, double fixed, double per_pixel) {
    std::vector<float> asked;
    for (int frame = 0; m.measuring() && frame < 1000; ++frame) {
        const float r = m.resolution();
        asked.push_back(r);
        const double pixels = full_pixels * r * r;
        double view = fixed + per_pixel * pixels;
        if (frame < MachineMeasure::first_frames) view += 0.2;  // shaders built, meshes uploaded
        if (frame % 5 == 3) view *= 2.5;                        // another program took the core
        m.add(view, 0.0004, pixels);
    }
    return asked;
}

TEST(MachineMeasure, FindsTheFixedAndThePerPixelCostThroughSlowFrames) {
    MachineMeasure m;
    const std::vector<float> asked = measure_on(m, 0.003, 15e-9);
    ASSERT_FALSE(m.measuring());
    const std::size_t each = MachineMeasure::settle_frames + MachineMeasure::frames_each;
    ASSERT_EQ(asked.size(), MachineMeasure::first_frames + MachineMeasure::resolutions.size() * each);
    EXPECT_EQ(asked.front(), 1.0f);
    EXPECT_EQ(asked.back(), MachineMeasure::resolutions.back()) << "each size in turn";
    const auto cost = m.cost();
    ASSERT_TRUE(cost);
    EXPECT_NEAR(cost->per_pixel, 15e-9, 0.5e-9);
    EXPECT_NEAR(cost->fixed, 0.0034, 0.0003) << "the present is part of the fixed cost";
    const std::string said = m.describe();
    EXPECT_NE(said.find("3D view 16.82 ms at 922k px,"), std::string::npos) << said;
    EXPECT_NE(said.find("present 0.40 ms"), std::string::npos) << said;
}

TEST(MachineMeasure, FiguresThatMakeNoSenseGiveNoCostAndARestartMeasuresAgain) {
    MachineMeasure m;
    measure_on(m, 0.010, -5e-9);  // cheaper as it grows
    EXPECT_FALSE(m.cost());
    m.restart();
    EXPECT_TRUE(m.measuring());
    EXPECT_FALSE(m.cost()) << "not done";
    measure_on(m, 0.002, 10e-9);
    ASSERT_TRUE(m.cost());
    EXPECT_NEAR(m.cost()->per_pixel, 10e-9, 0.5e-9);
}

}  // namespace
}  // namespace nq
