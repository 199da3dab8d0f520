#pragma once
// A prop turning about the vertical axis by a curve of time; kept upright.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"

namespace nq {

class Rotator final : public Behaviour {
public:
    AnimationCurve curve;  // degrees a frame (times speed) against seconds
    float speed = 0.0f;

private:
    void on_frame(float dt) override;

    float time = 0.0f;  // seconds since its first frame step
};

}  // namespace nq
