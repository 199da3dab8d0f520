#pragma once
// The island's ground: a flat plain where the airport stands, gently rolling land beyond it,
// beaches sloping into the sea, and the sea bed. Hills and mountains stand on it as objects of
// their own (they are hurdles; the ground is not).
#include "content/world/airport_config.h"

#include <glm/vec4.hpp>

namespace nq {

class TerrainShape {
public:
    static constexpr float plain_height = -0.15f;  // the grass beside the paving, which stands at 0

    explicit TerrainShape(const AirportConfig& config);

    // The coast's shape: below 1 on the island, 1 at the water's edge, above 1 out at sea.
    float coast(float x, float z) const;
    // 1 on the airport (held flat), falling to 0 a few hundred metres away.
    float flatness(float x, float z) const;
    float height(float x, float z) const;
    // 0..1: how thickly the land is wooded here (the ground darkens under the forests).
    float forest(float x, float z) const;
    glm::vec4 color(float x, float z, float height) const;

private:
    // forest() given the coast and the flatness there, worked out once for a point's colour.
    float forest(float x, float z, float coast_here, float flat_here) const;

    AirportConfig c_;
    glm::vec4 flat_area_;  // the airport area, where the ground is held at plain_height
};

// Shapes of hills and of the mountain range in their own frames. A hill: u, v in -1..1 across its
// foot, height in units of its own height, dipping below 0 at the rim so it meets any ground.
float hill_height(float u, float v, std::uint32_t seed);
glm::vec4 hill_color(float height01, float slope);
// The range: s across (-1..1), t along (0..1) its ridge, height in units of its peak height.
float mountain_height(float s, float t, std::uint32_t seed);
glm::vec4 mountain_color(float height01, float slope);

}  // namespace nq
