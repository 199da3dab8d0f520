/*
 * Reads the target's pose each frame and writes a camera pose to its own object. Mounted, that is
 * the target's pose shifted by offset in its frame; otherwise a FollowCamera carries the smoothed
 * pose from frame to frame, and snap() restarts it. Without a target the camera stays put.
 */
#include "platform/vehicles/chase_camera.h"

#include "platform/core/engine.h"
#include "platform/core/ground.h"
#include "platform/core/scene_object.h"

#include <glm/geometric.hpp>

namespace nq {

FollowCameraParams ChaseCamera::rig_params() const {
    FollowCameraParams p;
    p.offset = offset;
    p.look_ahead = look_ahead;
    p.look_height = look_height;
    p.position_time = follow_time;
    p.look_time = look_time;
    p.pitch_follow = pitch_follow;
    p.ground_margin = ground_margin;
    return p;
}

GroundQuery ChaseCamera::ground() const {
    const Engine& e = engine();
    // The engine is captured by reference, so the query must not outlive it.
    if (e.find_system<GroundService>()) return [&e](float x, float z) { return ground_height_at(e, x, z); };
    const float flat = ground_height;
    return [flat](float, float) { return flat; };
}

void ChaseCamera::snap() {
    SceneObject* t = target.get();
    if (!t) return;
    if (mounted) {
        ride(*t);
        snap_ = false;
        return;
    }
    // A new rig takes up the current fields; edits made between snaps don't reach the running one.
    rig_ = FollowCamera(rig_params());
    rig_.snap(t->position(), t->rotation(), ground());
    last_target_ = t->position();
    snap_ = false;
    apply();
}

void ChaseCamera::on_frame(float dt) {
    SceneObject* t = target.get();
    if (!t) return;
    if (mounted) {
        ride(*t);
        return;
    }
    // At 60 frames a second the default 60 m would mean 3600 m/s, so such a move is taken as a
    // placement, not flight.
    if (snap_ || glm::distance(t->position(), last_target_) > jump_distance) {
        snap();
        return;
    }
    rig_.update(t->position(), t->rotation(), dt, ground());
    last_target_ = t->position();
    apply();
}

void ChaseCamera::ride(const SceneObject& t) {
    object().set_position(t.position() + t.rotation() * offset);
    object().set_rotation(t.rotation());
    last_target_ = t.position();
}

void ChaseCamera::apply() {
    object().set_position(rig_.position());
    object().set_rotation(rig_.orientation());
}

}  // namespace nq
