/*
 * Derives the texture offset from the game clock every frame, so no error builds up between
 * frames.
 */
#include "mission/water_movement.h"

#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

#include <cmath>

namespace nq {

void water_movement::on_frame(float) {
    const double v = engine().time() * static_cast<double>(speed);
    // v = 150 gives 100 - |150 - 100| = 50, already on the way back, for an offset of 7.5.
    const double wave = 100.0 - std::abs(std::fmod(v, 200.0) - 100.0);  // 0 up to 100 and back, period 200
    moveWater = static_cast<float>(wave * 0.15);
    if (auto* renderer = object().get<MeshRenderer>(); renderer && !renderer->materials.empty()) {
        Material& m = renderer->materials.front();
        m.texture_offset = {moveWater, moveWater};
        m.texture_tiling = {waveScale, waveScale};
    }
}

}  // namespace nq
