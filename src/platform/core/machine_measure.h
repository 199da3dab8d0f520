#pragma once
// What drawing a frame costs on this machine, measured in the game's first frames (the menu's
// loading screen, whose panel hides the 3D view behind it): the 3D view is drawn whole at a few
// resolutions in turn, each pass waited for, and a straight line through each size's median gives
// the frame governor its cost (FrameCost). Plain logic on the times it is given, like the pacer.
#include "platform/core/frame_pacing.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace nq {

class MachineMeasure {
public:
    // Shares of the quality's resolution scale the 3D view is drawn at, in turn.
    static constexpr std::array<float, 3> resolutions{1.0f, 0.75f, 0.5f};
    static constexpr int first_frames = 4;   // the run's first frames are not counted (shaders, uploads)
    static constexpr int settle_frames = 2;  // nor each size's first ones (a new target)
    static constexpr int frames_each = 8;    // counted at each size

    bool measuring() const { return size_ < resolutions.size(); }
    // The share of the quality's resolution scale to draw the next frame at.
    float resolution() const { return resolutions[measuring() ? size_ : 0]; }
    // One frame drawn at resolution(): the seconds its 3D view took (its passes, each waited for),
    // the seconds its present took, and the pixels of its 3D view.
    void add(double view_seconds, double present_seconds, double pixels);
    // From the start again (the quality level changed under it).
    void restart();
    // Once done: the frame's cost through the medians, or none when the figures make no sense
    // (a 3D view that got cheaper as it grew, no frame counted).
    std::optional<FrameCost> cost() const;
    // The measured figures, for --frame-stats: "3D view 14.20 ms at 590k px, ...; present 0.31 ms".
    std::string describe() const;

private:
    struct Size {
        double pixels = 0.0;
        double view = 0.0;  // median seconds
    };
    std::size_t size_ = 0;
    int seen_ = 0;  // frames of this size so far, settling ones included
    int skipped_ = 0;
    std::vector<double> view_, present_all_;
    std::vector<Size> done_;
};

}  // namespace nq
