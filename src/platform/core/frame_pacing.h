#pragma once
// Helpers of a windowed main loop, plain logic on times it is given (seconds of a steady
// clock), so they are tested by feeding times, never by sleeping:
// - FramePacer keeps frames to the display's rate, so a menu standing still does not spin;
// - CalmDraws picks the frames of a menu or the pause panel that are worth drawing;
// - FrameStats gathers how long each stage of a frame takes and reports the medians now and then;
// - FrameGovernor watches frame times and trims the picture when frames run long;
// - MachineMeasure (machine_measure.h) gives it what a frame costs on this machine at start.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nq {

// The middle value (the upper one of an even count); 0 for none.
double median_of(std::vector<double> values);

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

// What drawing a frame costs on this machine as the 3D view grows: seconds = fixed + per_pixel *
// pixels of the 3D view. Measured at start (MachineMeasure), never taken from the passes' code,
// so a cheaper pass shows up as a cheaper frame the next time the game starts.
struct FrameCost {
    double fixed = 0.0;      // seconds that do not grow with the 3D view (presenting it, say)
    double per_pixel = 0.0;  // seconds per pixel of the 3D view
    double at(double pixels) const { return fixed + per_pixel * pixels; }
};

// Holds play at the display's rate by trimming the picture within the quality level the player
// chose (never above it). It starts where the machine's measured cost says the picture fits,
// steps down when a window's frames run past the beat and steps back up only when the finer step
// is expected to keep the beat, judged from the measured cost; a finer step that still
// ran late waits longer each time before it is tried again, so the picture does not flicker.
class FrameGovernor {
public:
    struct Trim {
        float resolution;  // share of the quality's resolution scale
        float detail;      // share of the quality's detail distances
    };
    // Gentlest first, each step about 15 % fewer pixels: on a software renderer the pixels of the
    // 3D view are most of a frame, and coarser scenery takes the vertices down beside them.
    static constexpr std::array<Trim, 8> steps{{{1.0f, 1.0f},
                                                {0.93f, 0.85f},
                                                {0.86f, 0.75f},
                                                {0.79f, 0.67f},
                                                {0.72f, 0.6f},
                                                {0.65f, 0.55f},
                                                {0.58f, 0.5f},
                                                {0.5f, 0.5f}}};
    // A frame past its beat costs the display's rate only the time it ran over (the pacer moves
    // the beat), so a window is judged by that time: its share of the window is the rate lost.
    static constexpr std::size_t window = 30;     // frames judged together
    static constexpr double late = 0.02;          // of a window's time lost past the beat: a step down
    static constexpr double fits = 0.004;         // at most this lost, expected at the finer step...
    static constexpr double room_seconds = 2.0;   // ...for this long of frames steps back up
    static constexpr double retry_seconds = 8.0;  // a finer step that ran late waits this long, doubled each time
    static constexpr double start_share = 0.65;   // of the budget: what the start's 3D view and present may take
                                                  // (the rest is the game's logic, its frame build and UI)

    explicit FrameGovernor(double fps = 60.0) { set_rate(fps); }
    void set_rate(double fps);
    double budget() const { return budget_; }
    // One frame's working time in seconds (everything but the pacer's wait; see working_seconds).
    void add_frame(double seconds);
    // A frame's working time from its stages: with a present that waits for the display (vsync),
    // the wait is the display's beat, not work, and only what ran past the beat counts.
    static double working_seconds(double before_present, double present, bool present_waits, double budget);
    // The measured cost and the pixels of the 3D view at the quality's own picture: picks the
    // start step (the least trimmed one that fits) and goes there.
    void start_from(const FrameCost& cost, double full_pixels);
    // Back to the start step (a new quality level: start_from first, with its pixels).
    void reset();
    // Off (the player's setting, or the benchmarks' flag): the quality's own picture and no frame
    // judged; switched on again it starts from the start step.
    void set_enabled(bool on);
    std::size_t step() const { return enabled_ ? step_ : 0; }
    Trim trim() const { return steps[step()]; }
    std::size_t start_step() const { return start_; }
    // Why the start step was chosen, for --frame-stats ("" until start_from).
    const std::string& start_reason() const { return start_reason_; }

private:
    double pixels(std::size_t step) const;
    // The share of the window's time the pacer loses to frames past the beat, were the window's
    // frames drawn at step `at`: what the measured cost says the pixels between the steps take
    // comes on or off (a frame's other costs stay as they are); without a measured cost, the
    // whole frame scales with the pixels.
    double lost_share(std::size_t at) const;
    void go(std::size_t step);

    double budget_ = 1.0 / 60.0;
    bool enabled_ = true;
    std::size_t step_ = 0;
    std::size_t start_ = 0;
    std::vector<double> frames_;
    double clock_ = 0.0;  // seconds of frames judged, each at least a beat: the governor's own clock
    double roomy_ = 0.0;  // seconds of frames in a row with room for the finer step
    std::optional<FrameCost> cost_;
    double full_pixels_ = 0.0;
    std::string start_reason_;
    // A finer step that ran late: which one, since when, and for how long it is not tried again.
    std::size_t refused_ = steps.size();
    double refused_at_ = 0.0;
    double refused_for_ = 0.0;
    std::size_t came_up_to_ = steps.size();  // the step last reached by stepping up (its first windows are on trial)
    double came_up_at_ = 0.0;
};

}  // namespace nq
