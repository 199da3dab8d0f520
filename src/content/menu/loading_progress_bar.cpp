/*
 * Accumulates time since the last enable and maps it to the image's fill.
 */
#include "content/menu/loading_progress_bar.h"

#include <algorithm>

namespace nq {

void LoadingProgressBar::on_enable() {
    t_ = 0.0f;
    Show();
}

void LoadingProgressBar::on_frame(float dt) {
    t_ += dt;
    Show();
}

void LoadingProgressBar::Show() {
    Image* image = bar.get();
    if (!image) return;
    const float u = seconds > 0.0f ? std::clamp(t_ / seconds, 0.0f, 1.0f) : 1.0f;
    // Ease-out from 0.04: half the time gives 0.04 + 0.96 * 0.75 = 0.76.
    image->fill = 0.04f + 0.96f * (1.0f - (1.0f - u) * (1.0f - u));
}

}  // namespace nq
