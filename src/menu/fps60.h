#pragma once
// Raises the frame-rate target on phones, where the platform would otherwise hold it low.
#include "platform/core/behaviour.h"

namespace nq {

class FPS60 final : public Behaviour {
public:
    static constexpr int mobile_frame_rate = 300;  // frames a second: the cap is lifted, not set to 60

private:
    void on_create() override;
};

}  // namespace nq
