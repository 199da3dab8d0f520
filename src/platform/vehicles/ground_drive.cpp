/*
 * Ties a driving model to a scene object: a step re-places the state if the object was moved from
 * outside, advances it, then writes the pose back.
 */
#include "platform/vehicles/ground_drive.h"

#include "platform/core/scene_object.h"
#include "platform/vehicles/attitude.h"

namespace nq {

void GroundDrive::set_params(const GroundVehicleParams& params) {
    params_ = params;
    model_.reset();
}

const GroundVehicleModel& GroundDrive::model() {
    if (!model_) model_.emplace(params_);
    return *model_;
}

void GroundDrive::step(SceneObject& obj, const GroundVehicleInput& input, float dt, const GroundQuery& ground) {
    if (!(dt > 0.0f)) return;
    if (pose_.moved_elsewhere(obj)) {
        // Only x, z and heading are taken over; height and pitch come from the ground.
        const glm::vec3 p = obj.position();
        state_ = model().placed({p.x, p.z}, attitude_of(obj.rotation()).heading, ground);
    }
    model().step(state_, input, dt, ground);
    obj.set_position(state_.position);
    obj.set_rotation(model().orientation(state_));
    // Must follow both writes, or the next step would take this move for a placement and reset the
    // speed.
    pose_.record(obj);
}

void GroundDrive::stop() {
    if (model_) model_->stop(state_);
}

float GroundDrive::engine_pitch() { return model().engine_pitch(state_); }
float GroundDrive::engine_volume() { return model().engine_volume(state_); }

}  // namespace nq
