#pragma once
// The autopilot's hands on a flying plane: from the plane's state and the next point to fly
// through, the stick and lever a pilot would hold. Across the ground it steers down the runway's
// heading towards the point and rotates at take-off speed; in the air it banks towards the point's
// bearing and holds the climb angle to it, within what the plane's wing and engine give.
#include "driver/autopilot/pad_commands.h"
#include "platform/vehicles/flight_model.h"

#include <glm/vec3.hpp>

#include <optional>

namespace nq {

class FlightGuidance {
public:
    explicit FlightGuidance(const FlightParams& params);

    // `ground_y`: the height of the ground under the plane (world y). `then`, when known, is the point
    // to fly through after the target: the plane arrives slow enough to turn onto it.
    PadCommand towards(const FlightState& state, glm::vec3 target, float ground_y,
                       std::optional<glm::vec3> then = std::nullopt) const;

    // True when `target` lies inside the circle the plane would fly at its steepest turn, on the
    // side it would turn to: it cannot be reached by turning, only by flying on first.
    bool inside_turn(const FlightState& state, glm::vec3 target) const;

    float turn_radius(float speed) const;  // m, at the steepest bank the guidance uses
    // m/s: the fastest it flies a bend of the ring courses at, the top speed of a plane that turns
    // them at full power.
    float course_speed() const;
    float bank_limit() const { return bank_limit_; }

private:
    PadCommand on_ground(const FlightState& state, glm::vec3 target) const;
    float speed_for_bend(float radius) const;  // m/s: turns on `radius`, within the plane's speeds

    FlightModel model_;
    float bank_limit_ = 0.0f;  // rad
};

}  // namespace nq
