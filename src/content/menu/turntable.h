#pragma once
// Turns its object slowly about the world's up axis: the hangar's display stand.
#include "platform/core/behaviour.h"

namespace nq {

class Turntable final : public Behaviour {
public:
    float degrees_per_second = 10.0f;

private:
    void on_frame(float dt) override;
};

}  // namespace nq
