#pragma once
// Three helpers of a windowed main loop, plain logic on times it is given (seconds of a steady
// clock), so they are tested by feeding times, never by sleeping:
// - FramePacer keeps frames to the display's rate, so a menu standing still does not spin;
// - CalmDraws picks the frames of a menu or the pause panel that are worth drawing;
// - FrameStats gathers how long each stage of a frame takes and reports the medians now and then;
// - FrameGovernor watches frame times and trims the picture when frames run long.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nq {

class FramePacer {
public:
    // fps at or below 0 falls back to 60.
    explicit FramePacer(double fps = 60.0);
    void set_rate(double fps);
    double interval() const { return interval_; }
    // Called when a frame is done: the seconds to wait before the next one starts. A frame that
    // ran late moves the beat instead of bringing a burst of frames to catch up.
    double wait_after_frame(double now);
    // The next frame starts a new beat (it was woken early by the player's input).
    void restart() { next_ = -1.0; }

private:
    double interval_;
    double next_ = -1.0;  // when the next frame is due; below 0 before the first frame
};

// Which frames of a calm screen (the menus, the pause panel, the level end) are drawn: only those
// that show something new. A change of the UI (a press, a panel, a timer's text, a count going up)
// is drawn at once; a 3D scene that keeps moving on its own (the hangar's turntable) at a modest
// rate, unless the player is at it (a touch, a key or the stick in the last second). A screen
// that shows nothing new draws nothing at all.
class CalmDraws {
public:
    static constexpr double idle_rate = 12.0;     // frames a second of a scene moving on its own
    static constexpr double input_seconds = 1.0;  // the display's rate this long after input
    static constexpr double ui_seconds = 0.5;     // ...and this long after the UI last changed

    explicit CalmDraws(double display_fps = 60.0) { set_display_rate(display_fps); }
    void set_display_rate(double fps) { display_rate_ = fps > 0.0 ? fps : 60.0; }
    // The player touched, pressed or moved something at `now`.
    void input(double now) { last_input_ = now; }
    // Frames a second the loop wakes at now: the display's while the player is at it or the UI
    // moves, idle_rate otherwise.
    double rate(double now) const;
    // Whether the frame at `now`, whose 3D scene and UI have the digests `scene` and `ui`, is
    // drawn; a frame drawn becomes what is on screen.
    bool draw(double now, std::uint64_t scene, std::uint64_t ui);
    // What is on screen is unknown (the window was uncovered, resized, or drawn outside these
    // rules): the next frame is drawn.
    void forget() { shown_ = false; }

private:
    double display_rate_ = 60.0;
    double last_input_ = -1e9;
    double last_ui_change_ = -1e9;
    double last_draw_ = -1e9;
    std::uint64_t scene_ = 0, ui_ = 0;  // what the window shows, when shown_
    bool shown_ = false;
};

// What one frame spent where, in seconds.
struct FrameTimes {
    double logic = 0.0;   // input, physics, behaviours, scene loads
    double build = 0.0;   // the scene turned into a frame to draw
    double render = 0.0;  // drawing it
    double swap = 0.0;    // handing it to the display
    long triangles = 0;
    int draw_calls = 0;
    // The render stage's passes (the renderer's own figures).
    double shadow = 0.0;   // the sun's shadow map
    double scene = 0.0;    // the 3D view
    double resolve = 0.0;  // the 3D view onto the window (edges smoothed, or scaled up)
    double ui = 0.0;       // the UI on top
    long shadow_triangles = 0;
};

class FrameStats {
public:
    explicit FrameStats(double period = 5.0) : period_(period) {}
    void add(double now, const FrameTimes& t);
    // Once every period: one line of medians ("frame-stats: 300 frames 60.0 fps | logic 0.25 ms
    // ..."), and the gathering starts afresh. Empty when not due.
    std::string take_report(double now);
    // Drops what was gathered (a new scene: its frames are reported on their own).
    void restart(double now);

private:
    double period_;
    double since_ = -1.0;
    std::vector<FrameTimes> frames_;
};

// Every frame's working time beside the game time it ended at, for the benchmarks to cut a
// stretch of play out of (a level from its first checkpoint to its end) and take percentiles;
// written to a file when the run ends, so the frames themselves build no text.
class FrameTimeLog {
public:
    struct Frame {
        double game_time;  // seconds of game time when the frame was done
        double seconds;    // its working time (everything but the pacer's wait)
        long triangles;
    };
    explicit FrameTimeLog(std::size_t room = 1 << 16) { frames_.reserve(room); }
    void add(double game_time, double seconds, long triangles) { frames_.push_back({game_time, seconds, triangles}); }
    const std::vector<Frame>& frames() const { return frames_; }
    // One line a frame, "GAME_S FRAME_MS TRIANGLES", after a header line starting with '#'.
    // False when the file cannot be written.
    bool write(const std::string& path) const;

private:
    std::vector<Frame> frames_;
};

class FrameGovernor {
public:
    struct Trim {
        float resolution;  // share of the quality's resolution scale
        float detail;      // share of the quality's detail distances
    };
    // Gentlest first: the frame is bound by its vertices, so the detail goes before the pixels.
    static constexpr std::array<Trim, 5> steps{
        {{1.0f, 1.0f}, {1.0f, 0.85f}, {0.9f, 0.72f}, {0.8f, 0.6f}, {0.7f, 0.5f}}};
    static constexpr std::size_t window = 30;    // frames judged together, by their median
    static constexpr double too_long = 1.1;      // of the budget: one such window steps down
    static constexpr double room = 0.7;          // of the budget: below it for...
    static constexpr double room_seconds = 3.0;  // ...this long of frames steps back up

    explicit FrameGovernor(double fps = 60.0) { set_rate(fps); }
    void set_rate(double fps);
    // One frame's working time in seconds (everything but the pacer's wait).
    void add_frame(double seconds);
    // Back to the quality's own picture (a new quality level, a new scene).
    void reset();
    // Off (the player's setting, or the benchmarks' flag): the quality's own picture and no frame
    // judged; switched on again it starts from that picture.
    void set_enabled(bool on);
    std::size_t step() const { return step_; }
    Trim trim() const { return steps[step_]; }

private:
    double budget_ = 1.0 / 60.0;
    bool enabled_ = true;
    std::size_t step_ = 0;
    std::vector<double> frames_;
    double roomy_ = 0.0;  // seconds of frames in a row with room to spare
};

}  // namespace nq
