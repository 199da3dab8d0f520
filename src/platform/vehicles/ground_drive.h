#pragma once
// The moving part of every ground vehicle component: a driving model stepped on the object's pose.
// A pose set on the object from outside (a start marker copied by the session) places the vehicle
// there, standing still.
#include "platform/vehicles/ground_vehicle_model.h"
#include "platform/vehicles/pose_watch.h"

#include <optional>

namespace nq {

class SceneObject;

class GroundDrive {
public:
    // The model is built on first use from these figures (the taxiing plane's until set).
    void set_params(const GroundVehicleParams& params);
    const GroundVehicleModel& model();

    // Steps dt seconds of driving and writes the object's world pose.
    void step(SceneObject& obj, const GroundVehicleInput& input, float dt, const GroundQuery& ground);
    // Halts where it is.
    void stop();

    const GroundVehicleState& state() const { return state_; }
    float engine_pitch();
    float engine_volume();

private:
    GroundVehicleParams params_ = ground_vehicle_params(GroundVehicleKind::taxiing_plane);
    std::optional<GroundVehicleModel> model_;
    GroundVehicleState state_;
    PoseWatch pose_;
};

}  // namespace nq
