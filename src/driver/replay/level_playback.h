#pragma once
// The level just played, watched again: a sandbox game is made from the session's record (its
// start's store values, seed and clocks, in memory), the record is run headless up to the frame
// the level began on, and from there its frames are played at 1x, 2x or 4x the pace they were
// recorded at, each check of the record compared as it comes. The sandbox has no store file, no
// sound, no ads on screen and a run state of its own: nothing it does reaches the player's game.
#include "driver/game_app.h"
#include "driver/replay/replay_file.h"
#include "driver/replay/session_record.h"
#include "content/run_state.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nq {

class SceneObject;

class LevelPlayback {
public:
    enum class View {
        orbit,    // free: turned and zoomed around the player's vehicle by drags and keys
        chase,    // behind and above the vehicle, along its heading
        cockpit,  // from the pilot's seat, banking with the plane
    };
    static constexpr int speeds[] = {1, 2, 4};
    static View next(View v);

    // From a session's record; null (with why) when it holds no level that has ended since the
    // last one began. `game` is the player's game's set-up, of which the sandbox takes the build.
    static std::unique_ptr<LevelPlayback> open(std::string_view record, const GameConfig& game, std::string& why);
    LevelPlayback(const LevelPlayback&) = delete;
    LevelPlayback& operator=(const LevelPlayback&) = delete;
    ~LevelPlayback();

    // Runs the record toward the level's first frame for at most `budget` seconds of the machine's
    // clock; true once it stands there.
    bool catch_up(double budget);
    bool ready() const { return player_->frames_run() >= replay_.level_begun; }
    float catch_up_share() const;  // 0..1 of the way to the level's first frame
    // The window's `dt` real seconds at the chosen speed, unless paused: the frames they cover.
    void advance(double dt);
    // The level's last frame in the flight scene has been shown, or a check differed.
    bool ended() const;
    const std::optional<std::string>& difference() const { return player_->difference(); }
    std::size_t checks_matched() const { return player_->checks_matched(); }
    // Seconds of the level shown so far and in all, at the pace it was recorded.
    double seconds_shown() const { return shown_; }
    double seconds_total() const { return total_; }
    LevelMark level() const { return level_; }

    int speed() const { return speed_; }
    void set_speed(int times) { speed_ = times; }
    bool paused() const { return paused_; }
    void set_paused(bool paused) { paused_ = paused; }
    View view() const { return view_; }
    void set_view(View v) { view_ = v; }
    // The orbit view: turned by degrees (x about the vertical, y up and down), zoomed by a factor
    // of its distance.
    void orbit(glm::vec2 degrees);
    void zoom(float factor);

    // Where the window looks from in the chosen view.
    struct Eye {
        glm::vec3 position{0.0f};
        glm::vec3 target{0.0f, 0.0f, 1.0f};  // a point it looks at
        glm::vec3 up{0.0f, 1.0f, 0.0f};
        float fov_degrees = 60.0f;  // vertical
        float far_plane = 4000.0f;  // metres
    };
    Eye camera() const;
    GameApp& game() { return *game_; }

private:
    LevelPlayback() = default;
    const SceneObject* vehicle() const;  // what the player drives or flies now, if anything
    void step_frame();
    void follow();  // the orbit's focus onto the vehicle

    Replay replay_;
    std::size_t last_frame_ = 0;  // the frames of the level end before this one (the next loads the level end)
    LevelMark level_;
    std::unique_ptr<GameApp> game_;
    std::unique_ptr<ReplayPlayer> player_;
    RunState own_ = RunState::fresh();  // the sandbox's, while the player's game runs
    double due_ = 0.0;                  // seconds of the window not yet played
    double shown_ = 0.0;
    double total_ = 0.0;
    int speed_ = 1;
    bool paused_ = false;
    View view_ = View::orbit;
    float yaw_ = 0.0f;                   // degrees about the vertical, 0: looking along +z
    float pitch_ = 22.0f;                // degrees down onto the vehicle
    float distance_ = 32.0f;             // metres
    bool aimed_ = false;                 // the orbit has been set behind the vehicle once
    glm::vec3 focus_{0.0f, 2.0f, 0.0f};  // the vehicle, or where it was last seen
};

}  // namespace nq
