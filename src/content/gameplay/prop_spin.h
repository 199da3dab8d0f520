#pragma once
// Turns a propeller about its own y axis (the model points it along the nose): at idle when its
// plane stands, faster with the flying plane's throttle or the taxiing plane's speed, and at full
// power on a cut scene's plane that has neither.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace nq {

class PropSpin final : public Behaviour {
public:
    ObjectHandle plane;        // the object carrying the flight or taxi controller, if any
    float idle_turns = 8.0f;   // turns a second at idle
    float full_turns = 40.0f;  // at full power

private:
    void on_frame(float dt) override;

    float angle_ = 0.0f;  // degrees
};

}  // namespace nq
