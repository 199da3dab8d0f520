#pragma once
// A prop spinning about the world axes by fixed degrees every frame.
#include "platform/core/behaviour.h"

namespace nq {

class RotationObject final : public Behaviour {
public:
    float xAngle = 0.0f;  // degrees a frame
    float yAngle = 0.0f;
    float zAngle = 0.0f;

private:
    void on_frame(float dt) override;
};

}  // namespace nq
