#pragma once
// Random play for robustness runs: taps (mostly on shown buttons), drags, held keys, pauses via
// the game's own buttons, trips to the background and back, while checking the game's promises
// every frame. Seeded, so a failing run can be replayed exactly.
#include "content/game_app.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace nq {

class Monkey {
public:
    Monkey(GameApp& game, std::uint64_t seed);

    // One random event (or a quiet spell), then one frame.
    void step();
    std::uint64_t events() const { return events_; }
    const std::vector<std::string>& violations() const { return violations_; }

    // Game seconds a screen may go without any control that takes input.
    static constexpr double max_seconds_without_input = 30.0;

private:
    void tap_shown_control();
    void tap_anywhere();
    void drag();
    void key();
    void check();
    glm::vec2 random_point();
    void violation(const std::string& what);

    GameApp& game_;
    std::mt19937_64 rng_;
    std::uint64_t events_ = 0;
    std::vector<std::string> violations_;
    double last_input_time_ = 0.0;
    int drag_frames_ = 0;
    glm::vec2 drag_pos_{0.0f};
    glm::vec2 drag_dir_{0.0f};
    int background_frames_ = 0;
};

}  // namespace nq
