#pragma once
// Walks the robot pilot under the player's control: forward and back, turning on the spot, from its
// on-screen hold buttons, the arrow or WASD keys and the gamepad's left stick. The animator's "is_walk"
// is on while it moves or turns. It keeps its height above the ground as it walks.
#include "platform/core/behaviour.h"
#include "platform/vehicles/player_controls.h"

#include <functional>

namespace nq {

class RobotMover final : public Behaviour {
public:
    DirectionButtons buttons;  // the robot's control buttons: forward, back, turn left, turn right
    float walk_speed = 3.0f;   // m/s forwards
    float back_speed = 1.5f;   // m/s backwards
    float turn_rate = 120.0f;  // degrees per second
    ControlSettings controls;
    // The scene's switch of the walk cycle, called as the robot starts and stops walking; without
    // one, the animator's "is_walk" is set here.
    std::function<void(bool)> walk_switch;

    bool walking() const { return walking_; }

private:
    void on_disable() override;
    void on_frame(float dt) override;
    void set_walking(bool on);

    bool walking_ = false;
};

}  // namespace nq
