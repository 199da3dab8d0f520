#pragma once
// The loading notice's bar: a fill that sweeps from empty to full over and over, on the real
// clock, so it keeps moving while an advertisement holds the game clock.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"

namespace nq {

class LoadingSweep final : public Behaviour {
public:
    Ref<Image> fill;             // its fill fraction is what moves
    float sweep_seconds = 1.6f;  // real seconds from empty to full

private:
    void on_enable() override;
    void on_frame(float) override;

    float t_ = 0.0f;  // real seconds into the current sweep
};

}  // namespace nq
