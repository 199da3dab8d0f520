#pragma once
// The autopilot's hands on anything that rolls (a taxiing plane, the tanker, the pickup): the stick
// that steers it along its route onto the next pad, with the turns the vehicle's own driving model
// plans for it (a three-point turn when the point lies inside its turning circles).
#include "driver/autopilot/pad_commands.h"
#include "platform/vehicles/ground_vehicle_model.h"

#include <glm/vec2.hpp>

namespace nq {

class GroundGuidance {
public:
    explicit GroundGuidance(const GroundVehicleParams& params) : model_(params) {}

    // Towards `target` (world x, z), a pad of `radius` metres or a point on the way to one, driven
    // through at the speed the turn onto it allows. `hold_short`: stop and wait outside it (the last
    // pad was taken too recently for this one to count).
    PadCommand towards(const GroundVehicleState& state, glm::vec2 target, float radius, bool hold_short) const;

private:
    GroundVehicleModel model_;
};

}  // namespace nq
