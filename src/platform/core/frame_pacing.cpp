/*
 * Times the frames of a main loop and decides how much each one draws, from times the caller
 * passes in. FramePacer and CalmDraws say when to run and draw a frame, while FrameStats and
 * FrameTimeLog turn finished frames into text. FrameGovernor collects frame times into windows,
 * estimates the time lost at its current and neighbouring steps, and moves between them. Its
 * start_from reads the budget, so set_rate has to come before it.
 */
#include "platform/core/frame_pacing.h"

#include <algorithm>
#include <cstdio>

namespace nq {

// Takes its own copy because nth_element reorders the values; {4, 1, 3, 2} gives 3.
double median_of(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

FramePacer::FramePacer(double fps) : interval_(1.0 / 60.0) { set_rate(fps); }

void FramePacer::set_rate(double fps) { interval_ = 1.0 / (fps > 0.0 ? fps : 60.0); }

// Due times advance from the last due time, not from now, so small delays do not add up. At 100
// fps a frame done at 5.000 waits 10 ms; the next, done at 5.013, is followed by a wait of 7 ms
// until 5.020.
double FramePacer::wait_after_frame(double now) {
    next_ = next_ < 0.0 ? now + interval_ : next_ + interval_;
    if (next_ < now) next_ = now;  // late: the next frame starts at once, and the beat moves
    return next_ - now;
}

// The min keeps a display slower than idle_rate at its own rate.
double CalmDraws::rate(double now) const {
    const bool busy = now - last_input_ < input_seconds || now - last_ui_change_ < ui_seconds;
    return busy ? display_rate_ : std::min(idle_rate, display_rate_);
}

bool CalmDraws::draw(double now, std::uint64_t scene, std::uint64_t ui) {
    // An unknown screen counts as a UI change, so it is drawn even when both digests match.
    const bool ui_changed = !shown_ || ui != ui_;
    if (!ui_changed && scene == scene_) return false;
    // A quarter of the interval is the loop's leeway: its wake-ups jitter, and a frame put off for
    // being a little early would halve the rate.
    const bool player_at_it = now - last_input_ < input_seconds;
    // The spacing is 0.75 / 12 = 0.0625 s. A frame put off leaves scene_ as it was, so its change
    // still counts as new on the next call.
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
        // Each field gets its own median, so the figures of one line may come from different
        // frames and need not add up.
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
    // Buffered text may reach the file only at fclose, so a failed write can first show here.
    return std::fclose(f) == 0;
}

void FrameGovernor::set_rate(double fps) { budget_ = 1.0 / (fps > 0.0 ? fps : 60.0); }

// With a 16 ms budget, 6 ms of work and a 10 ms present count as 6 ms, the rest being the wait; 4
// ms and a 30 ms present count as 18 ms.
double FrameGovernor::working_seconds(double before_present, double present, bool present_waits, double budget) {
    if (!present_waits) return before_present + present;
    return std::max(before_present, before_present + present - budget);
}

// Resolution scales both sides of the view, so 0.5 leaves a quarter of the pixels.
double FrameGovernor::pixels(std::size_t step) const {
    const double r = steps[step].resolution;
    return full_pixels_ * r * r;
}

// At the current step with a 10 ms budget, 28 frames of 10 ms, one of 15 and one of 50 lose 5 of
// 295 ms once the worst is left out: 0.017, just under late.
double FrameGovernor::lost_share(std::size_t at) const {
    const bool costed = cost_ && full_pixels_ > 0.0;
    const double shift = costed ? cost_->per_pixel * (pixels(at) - pixels(step_)) : 0.0;
    const double a = steps[step_].resolution, b = steps[at].resolution;
    const double scale = costed ? 1.0 : b * b / (a * a);
    double lost = 0.0, total = 0.0, worst = 0.0;
    for (double f : frames_) {
        // Taking pixel cost off a short frame could go below zero.
        const double t = std::max(f * scale + shift, 0.0);
        lost += std::max(t - budget_, 0.0);
        total += std::max(t, budget_);
        worst = std::max(worst, t);
    }
    // The window's worst frame is left out: a lone hitch (a scene loaded, a file written) is no
    // cost of the picture.
    lost -= std::max(worst - budget_, 0.0);
    total -= std::max(worst, budget_);
    return total > 0.0 ? lost / total : 0.0;
}

void FrameGovernor::start_from(const FrameCost& cost, double full_pixels) {
    cost_ = cost;
    full_pixels_ = full_pixels;
    const double allowed = budget_ * start_share;
    // At 60 Hz 10.8 ms is allowed. A cost of 2 ms plus 10 ns for each of 1,000,000 pixels gives 12
    // ms at step 0 and 10.6 ms at step 1, so k stops at 1. The last step is taken even if it does
    // not fit.
    std::size_t k = 0;
    while (k + 1 < steps.size() && cost.at(pixels(k)) > allowed) ++k;
    const double fps = 1.0 / budget_;
    char line[256];
    if (k == 0) {
        std::snprintf(line, sizeof(line),
                      "the quality's own picture fits: %.1f ms of the %.1f ms a %.0f Hz frame leaves it",
                      cost.at(pixels(0)) * 1000.0, allowed * 1000.0, fps);
    } else {
        const bool fit = cost.at(pixels(k)) <= allowed;
        std::snprintf(line, sizeof(line),
                      "trim %zu (resolution %.2f, detail %.2f): %.1f ms %s the %.1f ms a %.0f Hz frame leaves it, "
                      "the quality's own picture %.1f ms",
                      k, static_cast<double>(steps[k].resolution), static_cast<double>(steps[k].detail),
                      cost.at(pixels(k)) * 1000.0, fit ? "of" : "(the last trim) is over", allowed * 1000.0, fps,
                      cost.at(pixels(0)) * 1000.0);
    }
    start_reason_ = line;
    start_ = k;
    reset();
}

// Room gathered at the old step says nothing about the new one, so the count starts again.
void FrameGovernor::go(std::size_t step) {
    step_ = step;
    roomy_ = 0.0;
}

void FrameGovernor::reset() {
    go(start_);
    frames_.clear();
    // steps.size() is no valid step and stands for "none", here and in came_up_to_.
    refused_ = steps.size();
    refused_for_ = 0.0;
    came_up_to_ = steps.size();
}

void FrameGovernor::set_enabled(bool on) {
    if (on != enabled_) reset();
    enabled_ = on;
}

// Frames are judged in separate windows. Between fits and late the step stays put, which keeps it
// from swinging to and fro.
void FrameGovernor::add_frame(double seconds) {
    if (!enabled_) return;
    frames_.push_back(seconds);
    if (frames_.size() < window) return;
    double total = 0.0;  // the window's seconds, each frame at least a beat (the pacer holds it there)
    for (double f : frames_) total += std::max(f, budget_);
    clock_ += total;
    // On trial means this window ended within 60 beats of the step up, 1 s at 60 Hz.
    const bool on_trial = step_ == came_up_to_ && clock_ - came_up_at_ <= 2.0 * static_cast<double>(window) * budget_;
    const double lost = lost_share(step_);
    if (lost > late) {
        // The same step failing again and again waits 8, 16, 32 and then at most 64 s; a different
        // one starts at 8.
        if (on_trial) {
            // The finer step did not fit after all: back, and it waits longer before the next try.
            refused_for_ = refused_ == step_ ? std::min(refused_for_ * 2.0, retry_seconds * 8.0) : retry_seconds;
            refused_ = step_;
            refused_at_ = clock_;
            came_up_to_ = steps.size();
        }
        std::size_t next = std::min(step_ + 1, steps.size() - 1);
        // Far past the budget: two steps at once when one is not expected to be enough (back from
        // a trial, one: the step it came from kept the beat).
        if (!on_trial && next + 1 < steps.size() && lost_share(next) > late) ++next;
        // Cleared only after lost_share has read them; the next window must hold frames of the new
        // step alone.
        frames_.clear();
        go(next);
        return;
    }
    const bool room = step_ > 0 && lost_share(step_ - 1) < fits;
    frames_.clear();
    // One window without room breaks the run, so room_seconds has to be reached without a gap.
    if (!room) {
        roomy_ = 0.0;
        return;
    }
    roomy_ += total;
    const std::size_t finer = step_ - 1;
    const bool waiting = finer == refused_ && clock_ - refused_at_ < refused_for_;
    // At 60 Hz four windows of 0.5 s reach the 2 s; the 1e-9 absorbs rounding in that sum. roomy_
    // keeps growing during a refusal, so the step up can follow as soon as it ends.
    if (roomy_ + 1e-9 >= room_seconds && !waiting) {
        go(finer);
        came_up_to_ = finer;
        came_up_at_ = clock_;
    }
}

}  // namespace nq
