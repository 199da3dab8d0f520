#include "content/models/walk_rig.h"

#include "platform/core/components.h"
#include "platform/core/scene_object.h"

#include <algorithm>
#include <cmath>

namespace nq {

void WalkRig::on_setup() { find_limbs(); }

// By name, because a copy of a figure carries a copy of this rig that must swing its own limbs.
void WalkRig::find_limbs() {
    leg_l_ = object().find_child("leg_l");
    leg_r_ = object().find_child("leg_r");
    arm_l_ = object().find_child("arm_l");
    arm_r_ = object().find_child("arm_r");
}

void WalkRig::on_frame(float dt) {
    const Animator* anim = object().get<Animator>();
    const bool walking = anim && anim->get_bool("is_walk");
    const float target = walking ? 1.0f : 0.0f;
    const float step = std::clamp(settle_rate * dt, 0.0f, 1.0f);
    amount_ += (target - amount_) * step;
    if (!walking && amount_ < 0.01f) amount_ = 0.0f;

    // The animator's walk clock stands still while the figure stands, so the limbs settle in place.
    const float cycles = anim ? anim->walk_phase() * cycles_per_second : 0.0f;
    const float swing = std::sin(cycles * 6.2831853f) * amount_;
    auto turn = [](const ObjectHandle& limb, float degrees) {
        if (SceneObject* o = limb.get()) o->set_local_euler_angles({degrees, 0.0f, 0.0f});
    };
    // Legs and arms swing in opposition: the left leg forward with the right arm.
    turn(leg_l_, -swing * stride_degrees);
    turn(leg_r_, swing * stride_degrees);
    turn(arm_l_, swing * arm_swing_degrees);
    turn(arm_r_, -swing * arm_swing_degrees);
}

}  // namespace nq
