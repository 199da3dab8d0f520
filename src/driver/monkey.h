#pragma once
// Random play for robustness runs: taps (mostly on shown buttons), drags, held keys, pauses via
// the game's own buttons, trips to the background and back, while checking the game's promises
// every frame. Seeded, so a failing run can be replayed exactly. Scenes change only through what
// the game offers a player. The monkey learns which controls leave a screen and holds back from
// them until it has stayed a while of its own choosing (so levels also run out, crash or finish),
// and a screen it has tapped around for long without leaving gets its untried controls first.
#include "driver/game_app.h"

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace nq {

class Monkey {
public:
    Monkey(GameApp& game, std::uint64_t seed);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // One random event (or a quiet spell), then one frame.
    void step();
    std::uint64_t events() const { return events_; }
    const std::vector<std::string>& violations() const { return violations_; }
    // Scene loads seen, and how often each scene was entered (the first scene counts once).
    int scene_changes() const { return scene_changes_; }
    const std::map<std::string, int>& scene_visits() const { return scene_visits_; }

    // Seconds of the real clock a screen may go without any control that takes input (a paused
    // screen counts: it must offer a way on). Time in the background does not count.
    static constexpr double max_seconds_without_input = 30.0;
    // Real seconds in one scene after which the monkey favours controls it has not tapped there.
    static constexpr double explore_after_seconds = 45.0;
    // Real seconds the monkey means to stay on a screen before it uses the controls that leave it.
    static constexpr double min_stay_seconds = 5.0, short_stay_seconds = 60.0, max_stay_seconds = 400.0;
    // A run keeps its first violations only: one fault can repeat every frame.
    static constexpr std::size_t max_violations_kept = 100;

private:
    // What the game keeps in the store that the checks follow from frame to frame.
    struct Saved {
        int cash = 0;
        std::vector<int> planes;  // owned or not, by plane index
        int highest_m1 = 0, highest_m2 = 0;
    };

    void tap_shown_control();
    void tap_anywhere();
    void tap_at(glm::vec2 ref_pos);
    // True while the monkey means to stay and the control at this point has left the scene before.
    bool holds_back_from(glm::vec2 ref_pos);
    double pick_stay();
    void drag();
    void key();
    void check(const Saved& before, const std::string& clock_before, bool was_paused);
    void check_written_ranges(bool baseline);
    Saved read_saved() const;
    std::string level_clock() const;
    glm::vec2 random_point();
    void violation(const std::string& what);

    // Counts scene loads (a retry reloads the scene it is in).
    class LoadCounter final : public EngineSystem {
    public:
        int loads = 0;
        void on_scene_loaded(Engine&) override { ++loads; }
    };

    GameApp& game_;
    LoadCounter load_counter_;
    int loads_seen_ = 0;
    std::mt19937_64 rng_;
    std::uint64_t events_ = 0;
    std::vector<std::string> violations_;
    double last_input_real_ = 0.0;
    int drag_frames_ = 0;
    glm::vec2 drag_pos_{0.0f};
    glm::vec2 drag_dir_{0.0f};
    int background_frames_ = 0;

    std::string scene_;
    double scene_since_real_ = 0.0;
    int scene_changes_ = 0;
    std::map<std::string, int> scene_visits_;
    std::set<std::string> tapped_here_;                     // names of the controls tapped since the scene began
    double stay_seconds_ = 0.0;                             // how long the monkey means to stay in this scene
    std::string tapped_this_frame_;                         // the control the last frame's tap hit, if any
    std::map<std::string, std::set<std::string>> leaving_;  // by scene: controls whose tap loaded a scene
    std::map<std::string, std::string> last_written_;       // the range-checked keys as last seen
    int log_sink_ = 0;
    std::vector<std::string> fault_lines_;  // log lines that tell of a fault, since the last check
};

}  // namespace nq
