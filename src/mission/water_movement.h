#pragma once
// The scrolling sea: its texture offset sweeps between 0 and 15 and back with the game clock.
#include "platform/core/behaviour.h"

namespace nq {

class water_movement final : public Behaviour {
public:
    float speed = 0.7f;      // rate of the sweep
    float waveScale = 3.0f;  // texture tiling on both axes

private:
    void on_frame(float dt) override;

    float moveWater = 0.0f;  // the current texture offset
};

}  // namespace nq
