#include "platform/core/frame_pacing.h"

#include <algorithm>
#include <cstdio>

namespace nq {

namespace {

double median_of(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

}  // namespace

FramePacer::FramePacer(double fps) : interval_(1.0 / 60.0) { set_rate(fps); }

void FramePacer::set_rate(double fps) { interval_ = 1.0 / (fps > 0.0 ? fps : 60.0); }

double FramePacer::wait_after_frame(double now) {
    next_ = next_ < 0.0 ? now + interval_ : next_ + interval_;
    if (next_ < now) next_ = now;  // late: the next frame starts at once, and the beat moves
    return next_ - now;
}

double CalmDraws::rate(double now) const {
    const bool busy = now - last_input_ < input_seconds || now - last_ui_change_ < ui_seconds;
    return busy ? display_rate_ : std::min(idle_rate, display_rate_);
}

bool CalmDraws::draw(double now, std::uint64_t scene, std::uint64_t ui) {
    const bool ui_changed = !shown_ || ui != ui_;
    if (!ui_changed && scene == scene_) return false;
    // A quarter of the interval is the loop's leeway: its wake-ups jitter, and a frame put off for
    // being a little early would halve the rate.
    const bool player_at_it = now - last_input_ < input_seconds;
    if (!ui_changed && !player_at_it && now - last_draw_ < 0.75 / idle_rate) return false;
    if (ui_changed) last_ui_change_ = now;
    scene_ = scene;
    ui_ = ui;
    shown_ = true;
    last_draw_ = now;
    return true;
}

void FrameStats::add(double now, const FrameTimes& t) {
    if (since_ < 0.0) since_ = now;
    frames_.push_back(t);
}

void FrameStats::restart(double now) {
    frames_.clear();
    since_ = now;
}

std::string FrameStats::take_report(double now) {
    if (since_ < 0.0 || now - since_ < period_ || frames_.empty()) return {};
    auto median = [&](auto field) {
        std::vector<double> v;
        v.reserve(frames_.size());
        for (const FrameTimes& f : frames_) v.push_back(static_cast<double>(f.*field));
        return median_of(std::move(v));
    };
    char line[384];
    std::snprintf(
        line, sizeof(line),
        "frame-stats: %zu frames %.1f fps | logic %.2f ms | frame build %.2f ms | render %.2f ms | swap %.2f ms | "
        "%.0f draws %.0f triangles | render: shadow %.2f ms (%.0f tri) scene %.2f ms resolve %.2f ms ui %.2f ms",
        frames_.size(), static_cast<double>(frames_.size()) / (now - since_), median(&FrameTimes::logic) * 1000.0,
        median(&FrameTimes::build) * 1000.0, median(&FrameTimes::render) * 1000.0, median(&FrameTimes::swap) * 1000.0,
        median(&FrameTimes::draw_calls), median(&FrameTimes::triangles), median(&FrameTimes::shadow) * 1000.0,
        median(&FrameTimes::shadow_triangles), median(&FrameTimes::scene) * 1000.0,
        median(&FrameTimes::resolve) * 1000.0, median(&FrameTimes::ui) * 1000.0);
    frames_.clear();
    since_ = now;
    return line;
}

bool FrameTimeLog::write(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "# game_s frame_ms triangles\n");
    for (const Frame& fr : frames_) std::fprintf(f, "%.4f %.3f %ld\n", fr.game_time, fr.seconds * 1000.0, fr.triangles);
    return std::fclose(f) == 0;
}

void FrameGovernor::set_rate(double fps) { budget_ = 1.0 / (fps > 0.0 ? fps : 60.0); }

void FrameGovernor::reset() {
    step_ = 0;
    frames_.clear();
    roomy_ = 0.0;
}

void FrameGovernor::set_enabled(bool on) {
    if (on != enabled_) reset();
    enabled_ = on;
}

void FrameGovernor::add_frame(double seconds) {
    if (!enabled_) return;
    frames_.push_back(seconds);
    if (frames_.size() < window) return;
    const double median = median_of(frames_);
    double total = 0.0;
    for (double f : frames_) total += f;
    frames_.clear();
    if (median > budget_ * too_long) {
        step_ = std::min(step_ + 1, steps.size() - 1);
        roomy_ = 0.0;
    } else if (median < budget_ * room) {
        // Room is counted in the frames' own time: a fast machine earns its step back no sooner.
        roomy_ += std::max(total, budget_ * static_cast<double>(window));
        if (roomy_ >= room_seconds && step_ > 0) {
            --step_;
            roomy_ = 0.0;
        }
    } else {
        roomy_ = 0.0;
    }
}

}  // namespace nq
