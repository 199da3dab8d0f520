#include "content/world/terrain_shape.h"

#include "content/models/mesh_kit.h"
#include "content/world/world_noise.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace nq {

namespace {

float smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

const glm::vec4 grass = hex_color(0x5e8a48);
const glm::vec4 grass_dark = hex_color(0x4c7a3f);
const glm::vec4 meadow = hex_color(0x7a9a4e);
const glm::vec4 mown = hex_color(0x6a9450);
const glm::vec4 sand = hex_color(0xc8b685);
const glm::vec4 wet_sand = hex_color(0xa99a70);
const glm::vec4 sea_bed = hex_color(0x9c9a7c);
const glm::vec4 rock = hex_color(0x8a8478);
const glm::vec4 rock_dark = hex_color(0x6f6a61);
const glm::vec4 snow = hex_color(0xf4f6f8);
const glm::vec4 forest = hex_color(0x3f6e3a);
const glm::vec4 forest_floor = hex_color(0x385c30);

}  // namespace

TerrainShape::TerrainShape(const AirportConfig& config) : c_(config), flat_area_(config.airport_area()) {}

float TerrainShape::coast(float x, float z) const {
    const glm::vec2 d = (glm::vec2(x, z) - c_.island_centre) / c_.island_half_size;
    // Bays and headlands: the coast wanders by a few per cent of the island's size.
    const float wobble = 0.07f * fractal_noise(x / 700.0f, z / 700.0f, c_.terrain_seed + 11u, 3);
    return std::sqrt(d.x * d.x + d.y * d.y) + wobble;
}

float TerrainShape::flatness(float x, float z) const {
    const float dx = std::max({flat_area_.x - x, 0.0f, x - flat_area_.z});
    const float dz = std::max({flat_area_.y - z, 0.0f, z - flat_area_.w});
    return 1.0f - smooth(40.0f, 320.0f, std::sqrt(dx * dx + dz * dz));
}

float TerrainShape::height(float x, float z) const {
    const float e = coast(x, z);
    // The rolling land is left out (not evaluated) where it is flattened away: the airport and the sea.
    const float open = 1.0f - flatness(x, z), inland = 1.0f - smooth(0.84f, 0.92f, e);
    const float rolling = open > 0.0f && inland > 0.0f
        ? (fractal_noise(x / 450.0f, z / 450.0f, c_.terrain_seed, 4) * 0.5f + 0.5f) * 6.0f
        : 0.0f;
    const float land = plain_height + rolling * open * inland;
    // The beach falls from the land to just below the sea, then the sea bed drops away steeply,
    // so that far off the ground under the water never lies close enough to the surface to show
    // through it.
    float h = land + (c_.sea_level - 0.7f - land) * smooth(0.925f, 1.0f, e);
    h += (c_.sea_level - 25.0f - h) * smooth(0.995f, 1.05f, e);
    return h;
}

float TerrainShape::forest(float x, float z) const { return forest(x, z, coast(x, z), flatness(x, z)); }

float TerrainShape::forest(float x, float z, float coast_here, float flat_here) const {
    const float open = 1.0f - flat_here, inland = 1.0f - smooth(0.84f, 0.9f, coast_here);
    if (open <= 0.0f || inland <= 0.0f) return 0.0f;  // no woods on the airport or the beaches
    const float woods = smooth(0.0f, 0.22f, fractal_noise(x / 520.0f, z / 520.0f, c_.terrain_seed + 21u, 3));
    return woods * open * inland;
}

glm::vec4 TerrainShape::color(float x, float z, float h) const {
    const float e = coast(x, z);
    if (h < c_.sea_level - 0.5f) return mix(wet_sand, sea_bed, smooth(c_.sea_level - 0.5f, c_.sea_level - 6.0f, h));
    const float flat = flatness(x, z);
    // The noise moves the beach's edge by at most 0.01: away from it the edge is not worked out.
    const float beach = e < 0.904f ? 0.0f
        : e > 0.951f               ? 1.0f
                                   : smooth(0.915f, 0.94f, e + 0.01f * fractal_noise(x / 40.0f, z / 40.0f, 5u, 2));
    const float n = fractal_noise(x / 260.0f, z / 260.0f, c_.terrain_seed + 3u, 3);
    glm::vec4 g = mix(grass_dark, meadow, n * 0.8f + 0.5f);
    // Farm fields in a tilted patchwork on some of the open lowland, woods darkening the rest.
    const float farms = flat < 1.0f
        ? smooth(0.05f, 0.2f, fractal_noise(x / 1300.0f, z / 1300.0f, c_.terrain_seed + 33u, 2)) * (1.0f - flat)
        : 0.0f;
    if (farms > 0.0f) {
        const float fx = x * 0.906f + z * 0.423f, fz = z * 0.906f - x * 0.423f;
        const float pick = lattice_hash(static_cast<int>(std::floor(fx / 170.0f)),
                                        static_cast<int>(std::floor(fz / 120.0f)), c_.terrain_seed);
        static const glm::vec4 fields[] = {hex_color(0x9aa957), hex_color(0xb9ad62), hex_color(0x7f9c4c),
                                           hex_color(0x8f7a52), hex_color(0xa3b46a)};
        if (pick < 0.75f) g = mix(g, fields[static_cast<int>(pick / 0.15f) % 5], farms * 0.85f);
    }
    g = mix(g, forest_floor, forest(x, z, e, flat));
    // The airport's grass is mown short and even.
    g = mix(g, mown, flat * 0.7f);
    g = mix(g, grass, 0.3f);
    const glm::vec4 shore = mix(sand, wet_sand, smooth(c_.sea_level + 1.2f, c_.sea_level - 0.3f, h));
    return mix(g, shore, beach);
}

float hill_height(float u, float v, std::uint32_t seed) {
    const float r2 = u * u + v * v;
    const float dome = r2 < 1.0f ? (1.0f - r2) * (1.0f - r2) : 0.0f;
    const float bumps = 1.0f + 0.3f * fractal_noise(u * 2.2f + 5.0f, v * 2.2f - 3.0f, seed, 3);
    return dome * bumps - 0.12f;
}

glm::vec4 hill_color(float h, float slope) {
    glm::vec4 c = mix(grass, forest, smooth(0.0f, 0.35f, h));
    c = mix(c, meadow, smooth(0.75f, 0.98f, h) * 0.5f);
    return mix(c, rock, smooth(0.8f, 1.3f, slope) * 0.5f);
}

float mountain_height(float s, float t, std::uint32_t seed) {
    // Four peaks along a meandering ridge, each with its own shoulders, and crags over all.
    struct Peak {
        float at, height, spread;
    };
    static const Peak peaks[] = {
        {0.17f, 0.62f, 0.11f}, {0.41f, 1.0f, 0.13f}, {0.63f, 0.78f, 0.11f}, {0.85f, 0.55f, 0.1f}};
    float ridge = 0.0f;
    for (const Peak& p : peaks) {
        const float d = (t - p.at) / p.spread;
        ridge = std::max(ridge, p.height * std::exp(-d * d));
    }
    ridge = std::max(ridge, 0.3f * smooth(0.0f, 0.1f, t) * smooth(1.0f, 0.9f, t));  // the saddles between peaks
    const float line = 0.18f * std::sin(t * 9.0f + 0.7f) + 0.08f * fractal_noise(t * 6.0f, 3.0f, seed, 2);
    const float width = 0.45f + 0.55f * ridge;
    const float across = std::max(0.0f, 1.0f - ((s - line) / width) * ((s - line) / width));
    const float crags = 1.0f + 0.3f * fractal_noise(t * 24.0f, s * 6.0f, seed + 7u, 3);
    const float foot = std::max(0.0f, 1.0f - s * s);  // the range's flanks reach down to its edges
    // The range slopes down to the ground at its ends and sides, wherever the ridge wanders.
    const float edges = smooth(0.0f, 0.07f, t) * smooth(1.0f, 0.93f, t) * smooth(1.0f, 0.72f, std::abs(s));
    return std::max(std::pow(across, 1.3f) * ridge * crags, 0.08f * foot * ridge) * edges - 0.04f;
}

glm::vec4 mountain_color(float h, float slope) {
    // Wooded foothills, bare rock above the tree line, snow on the peaks; the steepest faces darker.
    glm::vec4 c = mix(forest, grass, smooth(0.1f, 0.22f, h) * 0.5f);
    c = mix(c, rock, smooth(0.2f, 0.38f, h + 0.1f * slope));
    c = mix(c, rock_dark, smooth(0.9f, 1.4f, slope) * 0.6f);
    return mix(c, snow, smooth(0.6f, 0.7f, h) * (1.0f - smooth(1.1f, 1.6f, slope) * 0.6f));
}

}  // namespace nq
