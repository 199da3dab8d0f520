#pragma once
// Turns mouse and touch reports into the game's pointers: the mouse is pointer 0 while its left
// button is down, each finger gets the smallest free id from 1 while it touches. No SDL here.
#include "platform/core/input_events.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace nq {

class PointerTracker {
public:
    // A press while pressed or a release while released is dropped; moves count only while pressed.
    void mouse_button(bool down, glm::vec2 pos, std::vector<PointerEvent>& out);
    void mouse_move(glm::vec2 pos, std::vector<PointerEvent>& out);
    // device and finger identify a finger as the system reports it. A move or lift of a finger
    // that is not down is dropped.
    void finger(std::int64_t device, std::int64_t finger, PointerPhase phase, glm::vec2 pos,
                std::vector<PointerEvent>& out);
    // Lifts everything that is down, where it was last seen (the window lost the game).
    void lift_all(std::vector<PointerEvent>& out);

    int fingers_down() const { return static_cast<int>(fingers_.size()); }

private:
    struct Finger {
        int id;
        glm::vec2 pos;
    };
    bool mouse_down_ = false;
    glm::vec2 mouse_pos_{0.0f};
    std::map<std::pair<std::int64_t, std::int64_t>, Finger> fingers_;
};

}  // namespace nq
