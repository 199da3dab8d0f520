#pragma once
// The autopilot's hands on a flying plane: from the plane's state and the next point to fly
// through, the stick and lever a pilot would hold. Across the ground it steers down the runway's
// heading towards the point and rotates at take-off speed; in the air it banks towards the point's
// bearing and holds the climb angle to it, within what the plane's wing and engine give.
#include "content/autopilot/pad_commands.h"
#include "platform/vehicles/flight_model.h"

#include <glm/vec3.hpp>

namespace nq {

class FlightGuidance {
public:
    explicit FlightGuidance(const FlightParams& params);

    // `ground_y`: the height of the ground under the plane (world y).
    PadCommand towards(const FlightState& state, glm::vec3 target, float ground_y) const;

    // True when `target` lies inside the circle the plane would fly at its steepest turn, on the
    // side it would turn to: it cannot be reached by turning, only by flying on first.
    bool inside_turn(const FlightState& state, glm::vec3 target) const;

    float turn_radius(float speed) const;   // m, at the steepest bank the guidance uses
    float bank_limit() const { return bank_limit_; }

private:
    PadCommand on_ground(const FlightState& state, glm::vec3 target) const;

    FlightModel model_;
    float bank_limit_ = 0.0f;   // rad
};

}  // namespace nq
