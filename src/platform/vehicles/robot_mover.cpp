/*
 * Merges the controls into a walk and a turn each frame step, switches the walk cycle to match,
 * then turns the robot and moves it along the new heading.
 */
#include "platform/vehicles/robot_mover.h"

#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/core/ground.h"
#include "platform/vehicles/attitude.h"

#include <cmath>

namespace nq {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

void RobotMover::on_disable() { set_walking(false); }

void RobotMover::set_walking(bool on) {
    const bool changed = on != walking_;
    walking_ = on;
    // The switch hears changes only, while the animator's flag is written on every call.
    if (walk_switch) {
        if (changed) walk_switch(on);
        return;
    }
    if (Animator* anim = object().get_in_children<Animator>()) anim->set_bool("is_walk", on);
}

void RobotMover::on_frame(float dt) {
    if (!(dt > 0.0f)) return;  // paused: stands where it is, mid-stride
    const ControlAxes axes =
        read_controls(engine().input(), touch_from_buttons(buttons), ControlSources::both, 0.0f, dt, controls);
    const float walk = axes.forward;
    // The stronger axis turns the robot, a tie going to roll: yaw 0.3 and roll -0.8 give -0.8.
    const float turn = std::abs(axes.yaw) > std::abs(axes.roll) ? axes.yaw : axes.roll;
    set_walking(walk != 0.0f || turn != 0.0f);
    if (!walking_) return;

    SceneObject& self = object();
    // A right turn lowers the heading; the robot stays upright.
    const float heading = wrap_angle(attitude_of(self.rotation()).heading - turn * turn_rate * kDegToRad * dt);
    self.set_rotation(orientation_from(heading, 0.0f));

    const glm::vec3 from = self.position();
    const float speed = walk > 0.0f ? walk * walk_speed : walk * back_speed;
    glm::vec3 to = from + heading_direction(heading) * (speed * dt);
    // Adds only the change in ground height, which keeps the robot's offset: ground rising from
    // 2.0 to 2.3 lifts it by 0.3.
    to.y += ground_height_at(engine(), to.x, to.z) - ground_height_at(engine(), from.x, from.z);
    self.set_position(to);
}

}  // namespace nq
