#include "content/gameend/loading_sweep.h"

#include "platform/core/engine.h"

#include <cmath>

namespace nq {

void LoadingSweep::on_enable() {
    t_ = 0.0f;
    if (Image* img = fill.get()) img->fill = 0.0f;
}

void LoadingSweep::on_frame(float) {
    if (sweep_seconds <= 0.0f) return;
    t_ = std::fmod(t_ + engine().unscaled_delta_time(), sweep_seconds);
    // Eased, so the bar slows as it fills, then starts again.
    const float x = t_ / sweep_seconds;
    if (Image* img = fill.get()) img->fill = 1.0f - (1.0f - x) * (1.0f - x);
}

}  // namespace nq
