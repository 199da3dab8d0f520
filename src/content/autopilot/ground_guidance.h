#pragma once
// The autopilot's hands on anything that rolls (a taxiing plane, the tanker, the pickup): the stick
// that steers it onto the next pad, with the turns the vehicle's own driving model plans for it
// (a three-point turn when the pad lies inside its turning circles).
#include "content/autopilot/pad_commands.h"
#include "platform/vehicles/ground_vehicle_model.h"

#include <glm/vec2.hpp>

namespace nq {

class GroundGuidance {
public:
    explicit GroundGuidance(const GroundVehicleParams& params) : model_(params) {}

    // Onto the pad at `target` (world x, z) of `radius` metres; `hold_short`: stop and wait
    // outside it (the last pad was taken too recently for this one to count).
    PadCommand towards(const GroundVehicleState& state, glm::vec2 target, float radius, bool hold_short) const;

private:
    GroundVehicleModel model_;
};

}  // namespace nq
