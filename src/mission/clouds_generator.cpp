#include "mission/clouds_generator.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace nq {

namespace {

// A map coordinate truncated toward zero; far-off values are held to the int range and wrap there.
int pixel_index(float coord, int pixels, float extent) {
    const double v = std::trunc(static_cast<double>(coord) * pixels / static_cast<double>(extent));
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

void CloudsGenerator::on_setup() { engine().log_line(std::to_string(Generate())); }

int CloudsGenerator::Generate() {
    // A spacing of zero or less would never leave the rows: no field at all.
    if (!(Density > 0.0f) || CloudTemplates.empty() || !HeightMap) return 0;
    Random& random = engine().random();
    const Texture& map = *HeightMap;
    const float extent = EndPos.x - StartPos.x;  // the map lies over a square of the area's x extent
    int count = 0;
    float z = StartPos.z;
    if (!(z < EndPos.z)) return 0;
    do {
        z += random.range(0.5f * Density, 1.5f * Density);
        for (float x = StartPos.x; x < EndPos.x;) {
            x += random.range(Density / 5.0f, 5.0f * Density);
            const glm::vec4 px = map.pixel(pixel_index(x, map.width, extent), pixel_index(z, map.height, extent));
            if (px.g < 0.75f) continue;
            const int pick = random.range(0, static_cast<int>(CloudTemplates.size()));
            SceneObject& cloud = engine().instantiate(*CloudTemplates[static_cast<std::size_t>(pick)]);
            cloud.show();
            cloud.set_position({x, cloud_height, z});
            cloud.set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            cloud.set_local_scale({200.0f * px.b, 10.0f, 200.0f * px.b});
            ++count;
            cloud.set_parent(&object(), true);
        }
    } while (z < EndPos.z);
    return count;
}

void CloudsGenerator::on_frame(float dt) {
    object().set_position(object().position() + glm::vec3(0.0f, 0.0f, -drift_speed * dt));
}

}  // namespace nq
