#include "content/world/airport_world.h"

#include "content/models/building_models.h"
#include "content/models/mesh_kit.h"
#include "content/models/scenery_models.h"
#include "content/world/height_grid.h"
#include "content/world/painted_surface.h"
#include "content/world/terrain_shape.h"
#include "content/world/world_ground.h"
#include "content/world/world_noise.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/core/texture.h"
#include "platform/core/environment.h"
#include "platform/core/threads.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <future>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>
#include <tuple>

namespace nq {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float terrain_cell = 40.0f;   // m: the ground's grid
constexpr int terrain_tile_cells = 24;  // cells along a side of a tile of the drawn ground
// The ground's coarser tiles: every second sample from the first distance, every fourth from the
// second (m from the camera at full detail).
constexpr float terrain_lod_from[2] = {650.0f, 1400.0f};
constexpr float building_lod_from = 450.0f;  // m: from here the buildings lose their small parts
constexpr float building_piece_far = 2.5f;   // m: the parts they lose

const vec4 asphalt = hex_color(0x4c4f55);
const vec4 taxi_asphalt = hex_color(0x585b61);
const vec4 concrete = hex_color(0x8d9093);
const vec4 pale_concrete = hex_color(0x9a9c9e);
const vec4 paint_white = hex_color(0xf0f0ec);
const vec4 paint_yellow = hex_color(0xf0bf2c);
const vec4 paint_red = hex_color(0xc9473b);

// What the build works out from the layout alone: the merged meshes, the ground's and the hills'
// grids, the sea's texture. Every GamePlay load builds the same island, so the first build of a
// layout keeps these and the later ones place them again; nothing here changes once made.
struct WorldParts {
    std::shared_ptr<const HeightGrid> terrain_grids[2];
    SharedMesh terrain_meshes[2];  // what the physics stands on
    struct GroundTile {
        SharedMesh meshes[3];  // every sample, every second, every fourth
    };
    std::vector<GroundTile> terrain_tiles[2];  // what is drawn
    SharedMesh paving, lamps;
    std::shared_ptr<const HeightGrid> hill_grids[3];
    SharedMesh hill_meshes[3], hill_far[3];  // far: every second sample
    std::shared_ptr<const HeightGrid> mountain_grid;
    SharedMesh mountain_mesh, mountain_far;
    SharedMesh west, east, sea;
    SharedMesh west_far, east_far;  // the buildings without their small parts
    std::shared_ptr<const Texture> water;
};

// Everything the build shares while it runs. With `reuse` the parts come from an earlier build of
// the same layout and only the objects are made.
struct Builder {
    Engine& engine;
    const AirportConfig& c;
    AirportWorld& world;
    std::shared_ptr<WorldGround> ground;
    WorldParts& parts;
    bool reuse = false;
    SceneObject* map01 = nullptr;
    SceneObject* map02 = nullptr;
    SceneObject* markers = nullptr;
    float split_x = 0.0f;  // west of it is map01

    SceneObject& half_for(float x) const { return x < split_x ? *map01 : *map02; }
};

SceneObject& mesh_object(Engine& engine, const std::string& name, SceneObject* parent, SharedMesh mesh,
                         bool shadow = true) {
    SceneObject& o = engine.create(name, parent);
    MeshRenderer& r = o.add<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.casts_shadow = shadow;
    return o;
}

void tag_hurdle(Builder& b, SceneObject& o) {
    o.set_tag("hurdle");
    b.world.hurdles.push_back(o.handle());
}

// The collider boxes of a building placed at `at` with `yaw`.
void add_boxes(Builder& b, SceneObject& parent, const glm::mat4& at, float yaw, const std::vector<BoxPart>& parts) {
    for (const BoxPart& p : parts) {
        const vec3 centre = vec3(at * vec4(p.centre, 1.0f));
        SceneObject& o = b.engine.create(p.name, &parent);
        o.set_position(centre);
        o.set_euler_angles({0.0f, yaw, 0.0f});
        tag_hurdle(b, o);
        b.world.buildings.push_back({p.name, centre, p.half_extents, yaw, o.handle()});
    }
}

WorldMarker add_marker(Builder& b, const std::string& name, vec2 xz, float heading) {
    SceneObject& o = b.engine.create(name, b.markers);
    const vec3 p(xz.x, b.ground->height(xz.x, xz.y), xz.y);
    o.set_position(p);
    o.set_euler_angles({0.0f, heading, 0.0f});
    return {name, p, std::fmod(heading + 360.0f, 360.0f), o.handle()};
}

// Seven-segment digits painted on the ground, read by someone facing `up` (right and up are unit
// vectors along x or z).
void paint_digits(PaintedSurface& s, const std::string& text, vec2 centre, vec2 right, vec2 up, float height,
                  vec4 colour) {
    static const char* segments[10] = {"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                       "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    const float w = height * 0.5f, t = height * 0.11f, pitch = height * 0.72f;
    const float first = -0.5f * pitch * static_cast<float>(text.size() - 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') continue;
        const float cx = first + pitch * static_cast<float>(i);
        auto seg = [&](float x0, float y0, float x1, float y1) {
            const vec2 a = centre + right * (cx + x0) + up * y0, b = centre + right * (cx + x1) + up * y1;
            s.paint(glm::min(a, b), glm::max(a, b), colour);
        };
        const float hw = w * 0.5f, hh = height * 0.5f;
        for (const char* p = segments[text[i] - '0']; *p; ++p) {
            switch (*p) {
            case 'a': seg(-hw, hh - t, hw, hh); break;
            case 'b': seg(hw - t, 0.0f, hw, hh); break;
            case 'c': seg(hw - t, -hh, hw, 0.0f); break;
            case 'd': seg(-hw, -hh, hw, -hh + t); break;
            case 'e': seg(-hw, -hh, -hw + t, 0.0f); break;
            case 'f': seg(-hw, 0.0f, -hw + t, hh); break;
            case 'g': seg(-hw, -t * 0.5f, hw, t * 0.5f); break;
            }
        }
    }
}

std::string two_digits(int n) {
    std::string s = std::to_string(n);
    if (n < 10) s.insert(s.begin(), '0');
    return s;
}

Texture water_texture() {
    Texture noise = make_noise_texture(128, 8, 4, 77u);
    Texture t = noise;
    const vec3 deep(0.17f, 0.45f, 0.6f), light(0.27f, 0.58f, 0.71f);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const float n = noise.pixel(x, y).r;
            const float k = std::clamp((n - 0.3f) / 0.45f, 0.0f, 1.0f);
            vec3 c = deep + (light - deep) * (k * k * (3.0f - 2.0f * k));
            if (n > 0.76f) c += vec3(0.16f) * std::min((n - 0.76f) / 0.08f, 1.0f);
            t.set_pixel(x, y, vec4(glm::min(c, vec3(1.0f)), 1.0f));
        }
    return t;
}

// The ground in two chunks, split between the halves on a grid line so they meet without a seam.
void build_terrain(Builder& b, const TerrainShape& shape) {
    const vec2 lo = glm::floor((b.c.island_centre - b.c.island_half_size * 1.22f) / terrain_cell) * terrain_cell;
    const vec2 hi = glm::ceil((b.c.island_centre + b.c.island_half_size * 1.22f) / terrain_cell) * terrain_cell;
    const float split = std::clamp(std::ceil((b.c.airport_area().z + 150.0f) / terrain_cell) * terrain_cell,
                                   lo.x + terrain_cell, hi.x - terrain_cell);
    b.split_x = split;
    auto height = [&shape](float x, float z) { return shape.height(x, z); };
    auto colour = [&shape](float x, float z, float h, float) { return shape.color(x, z, h); };
    const struct {
        float x0, x1;
        SceneObject* half;
        const char* name;
    } chunks[] = {{lo.x, split, b.map01, "ground_west"}, {split, hi.x, b.map02, "ground_east"}};
    auto make_chunk = [&](int k) {
        const auto& ch = chunks[k];
        const vec2 size(ch.x1 - ch.x0, hi.y - lo.y);
        auto grid = std::make_shared<HeightGrid>(vec2((ch.x0 + ch.x1) * 0.5f, (lo.y + hi.y) * 0.5f), size,
                                                 static_cast<int>(std::round(size.x / terrain_cell)),
                                                 static_cast<int>(std::round(size.y / terrain_cell)), height);
        b.parts.terrain_meshes[k] = share_mesh(grid->mesh(colour));
        for (int j = 0; j < grid->rows(); j += terrain_tile_cells)
            for (int i = 0; i < grid->cols(); i += terrain_tile_cells) {
                WorldParts::GroundTile tile;
                for (int d = 0; d < 3; ++d) {
                    const int step = 1 << d;
                    tile.meshes[d] = share_mesh(grid->tile_mesh(colour,
                                                                {i, j, i + terrain_tile_cells, j + terrain_tile_cells,
                                                                 step, 3.0f + 4.0f * static_cast<float>(step)}));
                }
                b.parts.terrain_tiles[k].push_back(std::move(tile));
            }
        b.parts.terrain_grids[k] = std::move(grid);
    };
    if (!b.reuse) {
        // The two chunks are worked out side by side: the shape is read only, each writes its own parts.
        std::future<void> east;
        try {
            if (kHasThreads) east = std::async(std::launch::async, make_chunk, 1);
        } catch (const std::system_error&) {}
        if (!east.valid()) make_chunk(1);  // no thread to be had: one after the other
        make_chunk(0);
        if (east.valid()) east.get();
    }
    for (int k = 0; k < 2; ++k) {
        // The whole chunk is the ground the physics stands on; it is drawn tile by tile, each
        // coarser with distance.
        SceneObject& chunk = mesh_object(b.engine, chunks[k].name, chunks[k].half, b.parts.terrain_meshes[k], false);
        chunk.get<MeshRenderer>()->set_enabled(false);
        for (const WorldParts::GroundTile& t : b.parts.terrain_tiles[k]) {
            MeshRenderer& r = *mesh_object(b.engine, "ground_tile", &chunk, t.meshes[0], false).get<MeshRenderer>();
            r.lods = {{t.meshes[1], terrain_lod_from[0]}, {t.meshes[2], terrain_lod_from[1]}};
            r.scenery = true;
        }
        b.ground->add_surface(b.parts.terrain_grids[k]);
    }
}

// The lowest ground over a footprint (a turned rectangle of half sizes `half`), so a hill or a
// range set down at it has its whole rim below the ground and no gap shows under its edge.
float lowest_ground(const TerrainShape& shape, glm::vec2 centre, glm::vec2 half, float yaw_degrees) {
    const float a = glm::radians(yaw_degrees), c = std::cos(a), s = std::sin(a);
    float low = shape.height(centre.x, centre.y);
    for (int i = -6; i <= 6; ++i)
        for (int j = -6; j <= 6; ++j) {
            const glm::vec2 local(half.x * static_cast<float>(i) / 6.0f, half.y * static_cast<float>(j) / 6.0f);
            // The game's yaw turns +z toward +x: local (x, z) lands at (x c + z s, -x s + z c).
            const glm::vec2 p = centre + glm::vec2(local.x * c + local.y * s, -local.x * s + local.y * c);
            low = std::min(low, shape.height(p.x, p.y));
        }
    return low;
}

// Hills share three shapes, each placed turned and sized; the range is one long heightfield.
void build_hills(Builder& b, const TerrainShape& shape) {
    constexpr std::size_t templates = 3;
    for (std::uint32_t k = 0; k < templates && !b.reuse; ++k) {
        const std::uint32_t seed = b.c.terrain_seed * 31u + k;
        auto fn = [seed](float u, float v) { return hill_height(u, v, seed); };
        auto grid = std::make_shared<HeightGrid>(vec2(0.0f), vec2(2.0f), 22, 22, fn);
        auto colour = [](float, float, float h, float slope) {
            return hill_color(h, slope * 0.35f);  // the unit shape's slope, for a hill about a third as high as wide
        };
        b.parts.hill_meshes[k] = share_mesh(grid->mesh(colour));
        b.parts.hill_far[k] = share_mesh(grid->tile_mesh(colour, {0, 0, grid->cols(), grid->rows(), 2, 0.0f}));
        b.parts.hill_grids[k] = std::move(grid);
    }
    for (std::size_t i = 0; i < b.c.hills.size(); ++i) {
        const HillConfig& h = b.c.hills[i];
        const float base = lowest_ground(shape, h.position, glm::vec2(h.radius), 0.0f);
        const glm::mat4 at = pose_matrix({h.position.x, base, h.position.y},
                                         {0.0f, 47.0f * static_cast<float>(i), 0.0f}, {h.radius, h.height, h.radius});
        const std::size_t t = i % templates;
        SceneObject& o = mesh_object(b.engine, "hill_" + std::to_string(i + 1), &b.half_for(h.position.x),
                                     b.parts.hill_meshes[t], false);
        MeshRenderer& r = *o.get<MeshRenderer>();
        r.lods = {{b.parts.hill_far[t], terrain_lod_from[0]}};
        r.scenery = true;
        o.set_position({h.position.x, base, h.position.y});
        o.set_euler_angles({0.0f, 47.0f * static_cast<float>(i), 0.0f});
        o.set_local_scale({h.radius, h.height, h.radius});
        tag_hurdle(b, o);
        b.ground->add_surface(b.parts.hill_grids[t], at);
    }

    const vec2 from = b.c.mountains_from, to = b.c.mountains_to;
    const vec2 mid = (from + to) * 0.5f;
    const float length = std::max(glm::length(to - from), 100.0f), width = b.c.mountains_width,
                peak = b.c.mountains_height;
    const float yaw = std::atan2(to.x - from.x, to.y - from.y) * 57.29578f;
    const std::uint32_t seed = b.c.terrain_seed * 7u + 5u;
    if (!b.reuse) {
        auto fn = [=](float x, float z) { return peak * mountain_height(x / (width * 0.5f), z / length + 0.5f, seed); };
        auto grid =
            std::make_shared<HeightGrid>(vec2(0.0f), vec2(width, length), std::max(8, static_cast<int>(width / 26.0f)),
                                         std::max(8, static_cast<int>(length / 26.0f)), fn);
        auto colour = [=](float, float, float h, float slope) { return mountain_color(h / peak, slope); };
        b.parts.mountain_mesh = share_mesh(grid->mesh(colour));
        b.parts.mountain_far = share_mesh(grid->tile_mesh(colour, {0, 0, grid->cols(), grid->rows(), 2, 0.0f}));
        b.parts.mountain_grid = std::move(grid);
    }
    const float base = lowest_ground(shape, mid, {width * 0.5f, length * 0.5f}, yaw);
    SceneObject& o = mesh_object(b.engine, "mountains", &b.half_for(mid.x), b.parts.mountain_mesh, false);
    MeshRenderer& r = *o.get<MeshRenderer>();
    r.lods = {{b.parts.mountain_far, terrain_lod_from[1]}};
    r.scenery = true;
    o.set_position({mid.x, base, mid.y});
    o.set_euler_angles({0.0f, yaw, 0.0f});
    tag_hurdle(b, o);
    b.ground->add_surface(b.parts.mountain_grid, pose_matrix({mid.x, base, mid.y}, {0.0f, yaw, 0.0f}));
}

// Adds a part to a mesh being merged; nothing when the mesh is not being made (a reused build).
void add_to(MeshData* into, const MeshData& part, const glm::mat4& transform,
            std::optional<vec4> color = std::nullopt) {
    if (into) append(*into, part, transform, color);
}

// The runway, taxiways, aprons and pads: every paved rectangle with its markings. Each one joins
// the ground as soon as it is laid out, so the markers placed on it stand at its height. The
// meshes are merged into paving and lamps unless they are null.
void build_paving(Builder& b, MeshData* paving, MeshData* lamps) {
    const AirportConfig& c = b.c;
    auto lay = [&b](vec2 min, vec2 max, vec4 colour) {
        b.world.paved.push_back({min.x, min.y, max.x, max.y});
        b.ground->add_paved(b.world.paved.back());
        return PaintedSurface(min, max, colour);
    };
    const float rx = c.runway_x, half_l = c.runway_length * 0.5f, half_w = c.runway_width * 0.5f;
    std::vector<PaintedSurface> surfaces;

    // The runway: edge stripes, centre line, threshold bars, numbers, aiming and touchdown marks.
    PaintedSurface runway = lay({rx - half_w, -half_l}, {rx + half_w, half_l}, asphalt);
    for (float s : {1.0f, -1.0f})
        runway.paint_centred({rx + s * (half_w - 1.2f), 0.0f}, {0.45f, half_l - 3.0f}, paint_white);
    for (float v = -half_l + 105.0f; v < half_l - 100.0f; v += 50.0f)
        runway.paint_centred({rx, v}, {0.45f, 15.0f}, paint_white);
    for (float end : {1.0f, -1.0f}) {
        for (int k = 0; k < 6; ++k)
            for (float s : {1.0f, -1.0f})
                runway.paint_centred({rx + s * (3.0f + 3.2f * static_cast<float>(k) + 0.9f), end * (half_l - 21.0f)},
                                     {0.9f, 15.0f}, paint_white);
        for (float s : {1.0f, -1.0f}) {
            runway.paint_centred({rx + s * 9.0f, end * (half_l - 300.0f)}, {2.5f, 22.5f}, paint_white);
            for (int k = 0; k < 3; ++k)
                runway.paint_centred({rx + s * (6.5f + 3.0f * static_cast<float>(k)), end * (half_l - 150.0f)},
                                     {0.9f, 11.0f}, paint_white);
            for (int k = 0; k < 2; ++k)
                runway.paint_centred({rx + s * (6.5f + 3.0f * static_cast<float>(k)), end * (half_l - 450.0f)},
                                     {0.9f, 11.0f}, paint_white);
        }
    }
    // "36" read landing northward at the south end, "18" read landing southward at the north end.
    paint_digits(runway, "36", {rx, -half_l + 60.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, 18.0f, paint_white);
    paint_digits(runway, "18", {rx, half_l - 60.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, 18.0f, paint_white);
    surfaces.push_back(runway);
    b.world.runway_rect = {rx - half_w, -half_l, rx + half_w, half_l};

    // The parallel taxiway and the links to the runway, with their centre lines and holding points.
    const float tx = rx + c.taxiway_offset, tw = c.taxiway_width * 0.5f, taxi_l = half_l - 30.0f;
    PaintedSurface taxiway = lay({tx - tw, -taxi_l}, {tx + tw, taxi_l}, taxi_asphalt);
    taxiway.paint_centred({tx, 0.0f}, {0.25f, taxi_l}, paint_yellow);
    const float links[] = {-(taxi_l - tw), -c.runway_length * 0.25f, c.runway_length * 0.25f, taxi_l - tw};
    for (float z : links) {
        PaintedSurface link = lay({rx + half_w, z - tw}, {tx - tw, z + tw}, taxi_asphalt);
        link.paint({rx + half_w, z - 0.25f}, {tx - tw, z + 0.25f}, paint_yellow);
        taxiway.paint({tx - tw, z - 0.25f}, {tx, z + 0.25f}, paint_yellow);
        const float hold = rx + half_w + 45.0f;
        for (float k : {0.0f, 0.6f}) link.paint({hold + k - 0.15f, z - tw}, {hold + k + 0.15f, z + tw}, paint_yellow);
        for (float k : {-0.9f, -1.5f})
            for (float d = z - tw; d < z + tw; d += 2.0f)
                link.paint({hold + k - 0.15f, d}, {hold + k + 0.15f, d + 1.0f}, paint_yellow);
        surfaces.push_back(link);
        for (float s : {1.0f, -1.0f})
            for (float x = rx + half_w + 8.0f; x < tx - tw - 2.0f; x += 20.0f)
                add_to(lamps, make_box({0.25f, 0.2f, 0.25f}), pose_matrix({x, 0.2f, z + s * (tw + 1.0f)}),
                       hex_color(0x3d6cff));
    }
    surfaces.push_back(taxiway);
    for (float s : {1.0f, -1.0f})
        for (float z = -taxi_l + 10.0f; z < taxi_l; z += 40.0f) {
            bool at_link = false;
            for (float l : links) at_link = at_link || std::abs(z - l) < tw + 3.0f;
            if (!at_link && (s < 0.0f || std::abs(z) > c.apron_length * 0.5f))
                add_to(lamps, make_box({0.25f, 0.2f, 0.25f}), pose_matrix({tx + s * (tw + 1.0f), 0.2f, z}),
                       hex_color(0x3d6cff));
        }

    // The apron: a taxi lane, lead-in lines to each bay, stop bars, bay lines and numbers.
    const float ax0 = c.apron_west(), ax1 = ax0 + c.apron_depth, half_a = c.apron_length * 0.5f;
    PaintedSurface apron = lay({ax0, -half_a}, {ax1, half_a}, concrete);
    const float lane = ax0 + 30.0f;
    apron.paint_centred({lane, 0.0f}, {0.25f, half_a}, paint_yellow);
    const float bay_x = ax1 - 45.0f;
    const int n = c.parking_count;
    for (int i = 0; i < n; ++i) {
        const float z = (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * c.bay_spacing;
        apron.paint({lane, z - 0.25f}, {bay_x + 10.0f, z + 0.25f}, paint_yellow);
        apron.paint_centred({bay_x + 10.5f, z}, {0.3f, 3.0f}, paint_yellow);
        paint_digits(apron, two_digits(i + 1), {bay_x + 15.5f, z}, {0.0f, 1.0f}, {1.0f, 0.0f}, 3.0f, paint_white);
        b.world.parking.push_back(add_marker(b, "parking_" + two_digits(i + 1), {bay_x, z}, 90.0f));
    }
    for (int i = 0; i <= n; ++i) {
        const float z = (static_cast<float>(i) - 0.5f * static_cast<float>(n)) * c.bay_spacing;
        apron.paint({bay_x - 22.0f, z - 0.15f}, {bay_x + 19.0f, z + 0.15f}, paint_white);
    }
    // A service road along the apron between the lane and the planes' tails.
    for (float x : {ax0 + 55.0f, ax0 + 66.0f})
        for (float z = -half_a + 4.0f; z < half_a - 4.0f; z += 6.0f)
            apron.paint({x - 0.15f, z}, {x + 0.15f, z + 3.0f}, paint_white);
    b.world.apron_rect = {ax0, -half_a, ax1, half_a};
    b.world.apron_centre = add_marker(b, "apron_centre", {(ax0 + ax1) * 0.5f, 0.0f}, 0.0f);

    // The hangar's floor, joined to the apron's north side, with the line a plane follows in.
    const float hx = c.hangar_x, hw = c.hangar_size.x * 0.5f, hz0 = half_a, hz1 = half_a + c.hangar_size.y;
    PaintedSurface floor = lay({hx - hw, hz0}, {hx + hw, hz1}, pale_concrete);
    floor.paint({hx - 0.25f, hz0}, {hx + 0.25f, hz0 + c.hangar_size.y * 0.6f}, paint_yellow);
    floor.paint_centred({hx, hz0 + c.hangar_size.y * 0.6f}, {3.0f, 0.3f}, paint_yellow);
    floor.paint({hx - hw + 2.0f, hz0 + 2.0f}, {hx - hw + 2.4f, hz1 - 2.0f}, paint_white);
    floor.paint({hx + hw - 2.4f, hz0 + 2.0f}, {hx + hw - 2.0f, hz1 - 2.0f}, paint_white);
    apron.paint({hx - 0.25f, half_a - 60.0f}, {hx + 0.25f, half_a}, paint_yellow);
    surfaces.push_back(apron);
    surfaces.push_back(floor);
    b.world.hangar_door = add_marker(b, "hangar_door", {hx, hz0}, 0.0f);
    b.world.hangar_stand = add_marker(b, "hangar_stand", {hx, hz0 + c.hangar_size.y * 0.6f - 8.0f}, 180.0f);

    // The cargo apron on the south side, with loading boxes in front of the shed's doors.
    const float cx = std::clamp(c.cargo_x, ax0 + 75.0f, ax1 - 75.0f);
    PaintedSurface cargo = lay({cx - 75.0f, -half_a - 90.0f}, {cx + 75.0f, -half_a}, concrete);
    for (int i = -2; i <= 2; ++i) {
        const float x = cx + 15.0f * static_cast<float>(i) * 1.5f;
        for (float s : {1.0f, -1.0f}) cargo.paint_centred({x + s * 6.0f, -half_a - 80.0f}, {0.2f, 7.0f}, paint_red);
        cargo.paint_centred({x, -half_a - 73.0f}, {6.2f, 0.2f}, paint_red);
    }
    surfaces.push_back(cargo);
    for (int i = 0; i < 3; ++i)
        b.world.cargo_points.push_back(add_marker(b, "cargo_" + std::to_string(i + 1),
                                                  {cx + 22.5f * static_cast<float>(i - 1), -half_a - 80.0f}, 180.0f));

    // The fuel depot's pad, the car park behind the terminal, the fire station's forecourt.
    PaintedSurface fuel = lay({ax1, -half_a}, {ax1 + 52.0f, -half_a + 80.0f}, concrete);
    fuel.paint_centred({ax1 + 8.0f, -half_a + 40.0f}, {5.0f, 0.2f}, paint_yellow);
    surfaces.push_back(fuel);
    b.world.fuel_depot = add_marker(b, "fuel_depot", {ax1 + 8.0f, -half_a + 40.0f}, 270.0f);
    const float park_x = ax1 + c.terminal_size.z + 8.0f;
    PaintedSurface park = lay({park_x, c.terminal_z - 70.0f}, {park_x + 60.0f, c.terminal_z + 70.0f}, taxi_asphalt);
    for (float z = c.terminal_z - 66.0f; z <= c.terminal_z + 66.0f; z += 3.0f)
        for (float x : {park_x + 4.0f, park_x + 36.0f}) park.paint({x, z - 0.08f}, {x + 20.0f, z + 0.08f}, paint_white);
    surfaces.push_back(park);
    PaintedSurface forecourt = lay({ax1 - 26.0f, half_a}, {ax1 + 2.0f, half_a + 33.0f}, concrete);
    surfaces.push_back(forecourt);

    // The runway's lamps: edges, thresholds, ends, approach bars and the glide-slope lamps.
    const vec4 white_lamp = hex_color(0xfffbe8), green_lamp = hex_color(0x36e37a), red_lamp = hex_color(0xff3b30);
    auto lamp = [&](float x, float z, vec4 colour, float post = 0.3f) {
        add_to(lamps, make_box({0.3f, 0.18f, 0.3f}), pose_matrix({x, post, z}), colour);
        if (post > 0.5f)
            add_to(lamps, make_box({0.06f, post * 0.5f, 0.06f}), pose_matrix({x, post * 0.5f, z}), hex_color(0x6b6f76));
    };
    for (float s : {1.0f, -1.0f})
        for (float z = -half_l; z <= half_l + 0.1f; z += 60.0f) lamp(rx + s * (half_w + 1.5f), z, white_lamp);
    for (float u = -half_w; u <= half_w + 0.1f; u += 4.5f) {
        lamp(rx + u, -half_l - 1.5f, green_lamp);
        lamp(rx + u, half_l + 1.5f, green_lamp);
        lamp(rx + u, -half_l - 4.0f, red_lamp);
        lamp(rx + u, half_l + 4.0f, red_lamp);
    }
    for (float end : {1.0f, -1.0f}) {
        for (int k = 1; k <= 10; ++k)
            for (int j = -2; j <= 2; ++j)
                lamp(rx + 1.5f * static_cast<float>(j), end * (half_l + 30.0f * static_cast<float>(k)), white_lamp,
                     0.4f + 0.25f * k);
        for (int j = -6; j <= 6; ++j)
            lamp(rx + 1.5f * static_cast<float>(j), end * (half_l + 150.0f), white_lamp, 2.0f);
        for (int k = 0; k < 4; ++k)
            lamp(rx - end * (half_w + 15.0f + 9.0f * static_cast<float>(k)), end * -(half_l - 300.0f),
                 k < 2 ? white_lamp : red_lamp, 0.6f);
    }

    if (paving)
        for (const PaintedSurface& s : surfaces) s.append_to(*paving);
    b.world.runway_hold = add_marker(b, "runway_hold", {rx + half_w + 52.0f, links[0]}, 270.0f);
}

void add_cars(MeshData& m, const AirportConfig& c, std::mt19937& rng) {
    static const std::uint32_t colours[] = {0xd8483b, 0x3f7fd0, 0xf2f2ee, 0x2b2d33, 0xb9bec4, 0x3a9d5d, 0xf2c12e};
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const float park_x = c.apron_west() + c.apron_depth + c.terminal_size.z + 8.0f;
    for (float z = c.terminal_z - 64.5f; z <= c.terminal_z + 64.5f; z += 3.0f)
        for (float x : {park_x + 10.0f, park_x + 42.0f}) {
            if (u(rng) < 0.35f) continue;
            const vec4 paint = hex_color(colours[static_cast<std::size_t>(u(rng) * 6.99f)]);
            append(m, make_box({2.1f, 0.45f, 0.85f}), pose_matrix({x, 0.65f, z}), paint);
            append(m, make_box({1.2f, 0.35f, 0.8f}), pose_matrix({x - 0.2f, 1.35f, z}), hex_color(0x2e4a66));
            for (float s : {1.0f, -1.0f})
                for (float w : {1.3f, -1.3f})
                    append(m, make_box({0.35f, 0.3f, 0.12f}), pose_matrix({x + w, 0.3f, z + s * 0.82f}),
                           hex_color(0x222326));
        }
}

// The airport's buildings, merged into one mesh per half (unless reused), each with its collider
// boxes.
void build_buildings(Builder& b, const TerrainShape& shape, MeshData& west, MeshData& east, std::mt19937& rng) {
    const bool draw = !b.reuse;
    const AirportConfig& c = b.c;
    const float ax1 = c.apron_west() + c.apron_depth, half_a = c.apron_length * 0.5f;
    SceneObject& solids = b.engine.create("building_solids", b.map01);

    // Hangar: its front (+z) faces the apron, south.
    HangarShape hs;
    hs.width = c.hangar_size.x;
    hs.depth = c.hangar_size.y;
    hs.height = c.hangar_height;
    hs.door_width = c.hangar_door.x;
    hs.door_height = c.hangar_door.y;
    const vec3 hangar_at(c.hangar_x, 0.0f, half_a + c.hangar_size.y * 0.5f);
    const glm::mat4 hangar = pose_matrix(hangar_at, {0.0f, 180.0f, 0.0f});
    if (draw) append_hangar(west, hangar, hs);
    add_boxes(b, solids, hangar, 180.0f, hangar_boxes(hs));
    SceneObject& h = b.engine.create("hangar", b.map01);
    h.set_position(hangar_at);
    h.set_euler_angles({0.0f, 180.0f, 0.0f});
    b.world.hangar = h.handle();

    // Terminal and tower on the east side, facing the apron (west).
    const glm::mat4 terminal =
        pose_matrix({ax1 + 2.0f + c.terminal_size.z * 0.5f, 0.0f, c.terminal_z}, {0.0f, -90.0f, 0.0f});
    const vec3 ts(c.terminal_size.x, c.terminal_size.y, c.terminal_size.z);
    if (draw) append_terminal(west, terminal, ts);
    add_boxes(b, solids, terminal, -90.0f, terminal_boxes(ts));

    const vec3 tower_at(ax1 + 30.0f, 0.0f, c.tower_z);
    const glm::mat4 tower = pose_matrix(tower_at, {0.0f, -90.0f, 0.0f});
    if (draw) append_control_tower(west, tower, c.tower_height);
    add_boxes(b, solids, tower, -90.0f, control_tower_boxes(c.tower_height));
    SceneObject& t = b.engine.create("control_tower", b.map01);
    t.set_position(tower_at);
    t.set_euler_angles({0.0f, -90.0f, 0.0f});
    SceneObject& radar = mesh_object(b.engine, "radar", &t, radar_mesh());
    radar.set_local_position({0.0f, control_tower_radar_height(c.tower_height), 0.0f});
    b.world.control_tower = t.handle();
    b.world.radar = radar.handle();

    const glm::mat4 depot = pose_matrix({ax1 + 30.0f, 0.0f, -half_a + 40.0f}, {0.0f, -90.0f, 0.0f});
    if (draw) append_fuel_depot(west, depot);
    add_boxes(b, solids, depot, -90.0f, fuel_depot_boxes());

    const float cx = std::clamp(c.cargo_x, c.apron_west() + 75.0f, ax1 - 75.0f);
    const vec3 shed_size(100.0f, 12.0f, 36.0f);
    const glm::mat4 shed = pose_matrix({cx, 0.0f, -half_a - 90.0f - shed_size.z * 0.5f}, {});
    if (draw) append_cargo_shed(west, shed, shed_size);
    add_boxes(b, solids, shed, 0.0f, cargo_shed_boxes(shed_size));
    const vec3 box = container_half_extents();
    for (int i = 0; i < 3; ++i) {
        const int levels = 1 + (i + 1) % 3;
        const vec3 at(cx + 58.0f + 3.0f * static_cast<float>(i), 0.0f, -half_a - 35.0f);
        if (draw) append_container_stack(west, pose_matrix(at), levels, i);
        add_boxes(b, solids, pose_matrix(at), 0.0f,
                  {{"containers_" + std::to_string(i + 1),
                    {0.0f, box.y * static_cast<float>(levels), 0.0f},
                    {box.x, box.y * static_cast<float>(levels), box.z}}});
    }

    const glm::mat4 fire = pose_matrix({ax1 - 12.0f, 0.0f, half_a + 40.0f}, {0.0f, 180.0f, 0.0f});
    if (draw) append_fire_station(west, fire);
    add_boxes(b, solids, fire, 180.0f, fire_station_boxes());
    if (draw)
        append_wind_sock(west,
                         pose_matrix({c.runway_x - c.runway_width * 0.5f - runway_strip_side - 20.0f, 0.0f,
                                      -c.runway_length * 0.25f}));
    if (draw) add_cars(west, c, rng);

    // A lighthouse on the east coast, a landmark from the air.
    const float lx = c.island_centre.x + c.island_half_size.x * 0.84f;
    const float ly = shape.height(lx, 0.0f);
    SceneObject& east_solids = b.engine.create("building_solids_east", b.map02);
    const glm::mat4 light = pose_matrix({lx, ly, 0.0f});
    for (int k = 0; k < 6 && draw; ++k)
        append(east, make_cylinder(3.2f - 0.25f * static_cast<float>(k), 4.0f, 14),
               light * pose_matrix({0.0f, 2.0f + 4.0f * static_cast<float>(k), 0.0f}),
               k % 2 ? hex_color(0xd8483b) : hex_color(0xf4f4f0));
    if (draw)
        append(east, make_cylinder(2.2f, 3.0f, 10), light * pose_matrix({0.0f, 25.5f, 0.0f}), hex_color(0xfff3c4));
    if (draw) append(east, make_cone(2.6f, 2.5f, 10), light * pose_matrix({0.0f, 28.2f, 0.0f}), hex_color(0x2b2d33));
    add_boxes(b, east_solids, light, 0.0f, {{"lighthouse", {0.0f, 14.0f, 0.0f}, {3.2f, 14.0f, 3.2f}}});
}

// Trees in forests over the open land and the hills, a few standing alone, palms along the
// beaches; none near the airport or in its approaches, on the mountains or in the sea.
void build_trees(Builder& b, const TerrainShape& shape) {
    const AirportConfig& c = b.c;
    std::mt19937 rng(c.tree_seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const vec4 area = c.airport_area(), strip = c.runway_strip();
    const vec2 from = c.mountains_from, ridge = c.mountains_to - c.mountains_from;
    const float ridge_len2 = std::max(glm::dot(ridge, ridge), 1.0f);
    auto allowed = [&](float x, float z, bool beach) {
        const float e = shape.coast(x, z);
        if (beach ? (e < 0.9f || e > 0.935f) : e > 0.9f) return false;
        if (x > area.x - 30.0f && x < area.z + 30.0f && z > area.y - 30.0f && z < area.w + 30.0f) return false;
        if (x > strip.x - 150.0f && x < strip.z + 150.0f) return false;  // the approaches stay open
        const float t = std::clamp(glm::dot(vec2(x, z) - from, ridge) / ridge_len2, 0.0f, 1.0f);
        return glm::length(vec2(x, z) - (from + ridge * t)) > c.mountains_width * 0.55f;
    };
    auto random_spot = [&] { return c.island_centre + (vec2(u(rng), u(rng)) * 2.0f - 1.0f) * c.island_half_size; };
    SceneObject* groups[2] = {&b.engine.create("trees", b.map01), &b.engine.create("trees", b.map02)};
    auto plant = [&](vec2 xz, TreeKind kind, float scale) {
        const vec3 p(xz.x, b.ground->height(xz.x, xz.y), xz.y);
        SceneObject& tree = mesh_object(b.engine, "tree", groups[xz.x < b.split_x ? 0 : 1], tree_mesh(kind));
        MeshRenderer& r = *tree.get<MeshRenderer>();
        r.lods = tree_lods(kind);
        r.scenery = true;
        tree.set_position(p);
        tree.set_euler_angles({0.0f, u(rng) * 360.0f, 0.0f});
        tree.set_local_scale(vec3(scale));
        tag_hurdle(b, tree);
        b.world.trees.push_back({p, tree_trunk_radius(kind) * scale, 10.0f * scale, tree.handle()});
    };
    // Most trees stand in groves (one object and mesh each) where the land is wooded.
    const int palms = c.tree_count / 10, singles = c.tree_count / 8;
    const int in_forests = c.tree_count - palms - singles;
    for (int attempt = 0, n = 0; attempt < c.tree_count * 60 && n < in_forests; ++attempt) {
        const vec2 p = random_spot();
        if (u(rng) > shape.forest(p.x, p.y) || !allowed(p.x, p.y, false)) continue;
        const bool conifers = fractal_noise(p.x / 700.0f, p.y / 700.0f, c.tree_seed + 9u) > -0.15f;
        const TreeKind kind = conifers ? TreeKind::pine : TreeKind::broadleaf;
        const int variant = static_cast<int>(u(rng) * grove_variants) % grove_variants;
        const float yaw = u(rng) * 360.0f;
        const vec3 at(p.x, b.ground->height(p.x, p.y), p.y);
        // A grove's trees share one base: on a slope they would float or sink, so there the
        // trees stand one by one, each on its own ground.
        float low = at.y, high = at.y;
        for (vec2 d : {vec2(12.0f, 0.0f), vec2(-12.0f, 0.0f), vec2(0.0f, 12.0f), vec2(0.0f, -12.0f)}) {
            const float h = b.ground->height(p.x + d.x, p.y + d.y);
            low = std::min(low, h);
            high = std::max(high, h);
        }
        if (high - low > 0.8f) {
            for (const GroveTree& t : grove_layout(kind, variant)) {
                const vec2 q = p + vec2(t.at.x, t.at.y);
                if (allowed(q.x, q.y, false)) plant(q, kind, t.height / 10.0f), ++n;
            }
            continue;
        }
        SceneObject& grove = mesh_object(b.engine, "grove", groups[p.x < b.split_x ? 0 : 1], grove_mesh(kind, variant));
        MeshRenderer& r = *grove.get<MeshRenderer>();
        r.lods = grove_lods(kind, variant);
        r.scenery = true;
        grove.set_position(at);
        grove.set_euler_angles({0.0f, yaw, 0.0f});
        tag_hurdle(b, grove);
        const glm::mat4 to_world = pose_matrix(at, {0.0f, yaw, 0.0f});
        for (const GroveTree& t : grove_layout(kind, variant)) {
            const vec3 w = vec3(to_world * vec4(t.at.x, 0.0f, t.at.y, 1.0f));
            // Each trunk stands on the ground under it; the grove's mesh keeps its own base.
            b.world.trees.push_back(
                {vec3(w.x, b.ground->height(w.x, w.z), w.z), t.trunk_radius, t.height, grove.handle()});
            ++n;
        }
    }
    for (int attempt = 0, n = 0; attempt < c.tree_count * 20 && n < singles; ++attempt) {
        const vec2 p = random_spot();
        if (!allowed(p.x, p.y, false)) continue;
        plant(p, TreeKind::broadleaf, 1.1f + 0.5f * u(rng));
        ++n;
    }
    for (int attempt = 0, n = 0; attempt < c.tree_count * 40 && n < palms; ++attempt) {
        const vec2 p = random_spot();
        if (!allowed(p.x, p.y, true)) continue;
        plant(p, TreeKind::palm, 1.0f + 0.4f * u(rng));
        ++n;
    }
    // A row of shade trees along the far side of the car park.
    const float park_x = c.apron_west() + c.apron_depth + c.terminal_size.z + 8.0f + 68.0f;
    for (float z = c.terminal_z - 66.0f; z <= c.terminal_z + 66.0f; z += 12.0f)
        plant({park_x, z}, TreeKind::broadleaf, 0.75f);
}

// The sea: a wide sheet with a hole under the island's middle, so it never lies close beneath
// the land (far off, depth steps grow to metres and the two would flicker through each other).
// Texture coordinates are world metres / 300, so the waves keep one size everywhere.
MeshData sea_mesh(const AirportConfig& c) {
    MeshData m;
    const int segments = 72;
    const float outer = 20000.0f, hole = 0.78f;  // of the coast's ellipse: well inside the beaches
    auto vertex = [&](vec2 p) {
        m.vertices.push_back(Vertex{{p.x, 0.0f, p.y}, {0.0f, 1.0f, 0.0f}, (p + c.island_centre) / 300.0f, vec4(1.0f)});
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    };
    for (int i = 0; i < segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const vec2 dir(std::cos(a), std::sin(a));
        vertex(dir * c.island_half_size * hole);
        // The outer edge: the same direction out to a square's side, far beyond the fog.
        vertex(dir * (outer / std::max(std::abs(dir.x), std::abs(dir.y))));
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = static_cast<std::uint32_t>(2 * i), b = a + 1;
        const auto c2 = static_cast<std::uint32_t>(2 * ((i + 1) % segments)), d = c2 + 1;
        // Facing up: inner, next inner, next outer; inner, next outer, outer.
        m.indices.insert(m.indices.end(), {a, c2, d, a, d, b});
    }
    m.recompute_bounds();
    return m;
}

void build_sea_and_sky(Builder& b) {
    const AirportConfig& c = b.c;
    if (!b.reuse) {
        b.parts.sea = share_mesh(sea_mesh(c));
        b.parts.water = std::make_shared<const Texture>(water_texture());
    }
    SceneObject& o = mesh_object(b.engine, "sea", nullptr, b.parts.sea, false);
    o.set_position({c.island_centre.x, c.sea_level, c.island_centre.y});
    o.set_tag("water");
    Material& m = o.get<MeshRenderer>()->material();
    m.texture = b.parts.water;
    m.texture_tiling = vec2(3.0f);
    b.world.sea = o.handle();
    b.world.sea_level = c.sea_level;

    SceneObject& env = b.engine.create("environment");
    Environment& e = env.add<SceneEnvironment>().value;
    // The sun stands in the south-west: the buildings' fronts on the apron and the planes taking
    // off northward are lit.
    e.light.direction = {0.45f, -0.76f, 0.47f};
    e.light.color = {1.0f, 0.95f, 0.86f};
    e.light.shadow_range = 80.0f;
    e.ambient = {0.46f, 0.5f, 0.58f};
    e.sky.zenith = {0.27f, 0.52f, 0.86f};
    e.sky.horizon = {0.78f, 0.86f, 0.93f};
    e.fog = {e.sky.horizon, 650.0f, 3800.0f};  // fully fogged inside a camera's far plane
    b.world.environment = env.handle();
}

}  // namespace

float AirportWorld::ground_height(float x, float z) const {
    if (!ground) return 0.0f;
    const float h = ground->height(x, z);
    return std::isfinite(h) ? h : deep_sea_bed;  // out past every grid
}

GroundQuery AirportWorld::ground_query() const {
    std::shared_ptr<const WorldGround> g = ground;
    return [g](float x, float z) {
        const float h = g ? g->height(x, z) : 0.0f;
        return std::isfinite(h) ? h : -30.0f;
    };
}

const WorldMarker* AirportWorld::marker(const std::string& name) const {
    for (const std::vector<WorldMarker>* list : {&parking, &cargo_points})
        for (const WorldMarker& m : *list)
            if (m.name == name) return &m;
    for (const WorldMarker* m : {&runway_hold, &apron_centre, &hangar_door, &hangar_stand, &fuel_depot})
        if (m->name == name) return m;
    return nullptr;
}

AirportWorld build_airport_world(Engine& engine) {
    std::string error;
    const AirportConfig config = load_airport_config(airport_config_path(), &error);
    if (!error.empty()) engine.log_warning(error);
    return build_airport_world(engine, config);
}

AirportWorld build_airport_world(Engine& engine, const AirportConfig& config) {
    // The parts of the last layout built, kept for the next build of the same layout.
    static std::mutex cache_mutex;
    static std::optional<AirportConfig> cached_config;
    static std::shared_ptr<const WorldParts> cached_parts;
    std::shared_ptr<const WorldParts> reused;
    {
        std::lock_guard lock(cache_mutex);
        if (cached_config && *cached_config == config) reused = cached_parts;
    }
    WorldParts parts = reused ? *reused : WorldParts{};

    AirportWorld world;
    world.config = config;
    auto ground = std::make_shared<WorldGround>();
    Builder b{engine, world.config, world, ground, parts, reused != nullptr};
    b.map01 = &engine.create("map01");
    b.map02 = &engine.create("map02");
    world.map01 = b.map01->handle();
    world.map02 = b.map02->handle();
    b.markers = &engine.create("markers", b.map01);
    std::mt19937 rng(config.tree_seed + 1u);

    const TerrainShape shape(world.config);
    build_terrain(b, shape);

    MeshData paving, lamps, west, east;
    build_paving(b, b.reuse ? nullptr : &paving, b.reuse ? nullptr : &lamps);
    if (!b.reuse) {
        parts.paving = share_mesh(std::move(paving));
        parts.lamps = share_mesh(std::move(lamps));
    }
    mesh_object(engine, "paving", b.map01, parts.paving, false);
    SceneObject& lights = mesh_object(engine, "lights", b.map01, parts.lamps, false);
    lights.get<MeshRenderer>()->material().unlit = true;
    // Far off a lamp is less than a pixel: none are drawn.
    lights.get<MeshRenderer>()->lods = {{std::make_shared<const MeshData>(), building_lod_from}};
    build_hills(b, shape);
    build_buildings(b, shape, west, east, rng);
    if (!b.reuse) {
        parts.west_far = share_mesh(without_small_pieces(west, building_piece_far));
        parts.east_far = share_mesh(without_small_pieces(east, building_piece_far));
        parts.west = share_mesh(std::move(west));
        parts.east = share_mesh(std::move(east));
    }
    for (auto [name, half, mesh, far] : {std::tuple{"buildings", b.map01, parts.west, parts.west_far},
                                         std::tuple{"buildings_east", b.map02, parts.east, parts.east_far}}) {
        SceneObject& o = mesh_object(engine, name, half, mesh);
        MeshRenderer& r = *o.get<MeshRenderer>();
        r.lods = {{far, building_lod_from}};
        r.scenery = true;
        tag_hurdle(b, o);
    }
    build_trees(b, shape);
    build_sea_and_sky(b);

    const float half_l = config.runway_length * 0.5f;
    world.runway_length = config.runway_length;
    world.runway_width = config.runway_width;
    world.runway_heading_degrees = 0.0f;
    world.runway_start = {config.runway_x, 0.0f, -half_l + 40.0f};  // just past the threshold bars
    world.runway_end = {config.runway_x, 0.0f, half_l - 40.0f};
    world.runway_strip = config.runway_strip();
    world.ground = std::move(ground);
    if (!reused) {
        std::lock_guard lock(cache_mutex);
        cached_config = config;
        cached_parts = std::make_shared<const WorldParts>(std::move(parts));
    }
    return world;
}

}  // namespace nq
