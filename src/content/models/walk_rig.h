#pragma once
// Swings a figure's legs and arms while its animator's "is_walk" is on, and lets them settle when
// it is off. The limbs are the figure's children "leg_l", "leg_r", "arm_l", "arm_r" (each turning
// about its own x axis at the hip or shoulder); the rig reads the Animator on the same object.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace nq {

class WalkRig final : public Behaviour {
public:
    float stride_degrees = 30.0f;  // leg swing either side of hanging straight, at full stride
    float arm_swing_degrees = 24.0f;
    float cycles_per_second = 1.6f;  // full strides (left and right step) per second of walking
    float settle_rate = 5.0f;        // 1/s: how fast the swing grows or fades

    // 0 standing still .. 1 in full stride.
    float stride() const { return amount_; }

private:
    void on_setup() override;
    void on_frame(float dt) override;
    void find_limbs();

    ObjectHandle leg_l_, leg_r_, arm_l_, arm_r_;
    float amount_ = 0.0f;
};

}  // namespace nq
