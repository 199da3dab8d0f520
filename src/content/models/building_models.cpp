/*
 * Assembles airport buildings from simple solids, appending each coloured part to the caller's
 * MeshData after posing it in the building's own frame and then by the matrix at. In that frame
 * the ground is y = 0 and the fronts face +z. The functions ending in _boxes describe the same
 * buildings as a few coarse boxes, without at, so a user of both must place the boxes itself.
 * Except for the hangar's walls, the mesh and the boxes repeat their numbers separately and must
 * be changed together.
 */
#include "content/models/building_models.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace nq {

namespace {

using glm::vec3;
using glm::vec4;

const vec4 glass = hex_color(0x3a6688);
const vec4 glass_dark = hex_color(0x2b4b66);
const vec4 frame = hex_color(0xe3e6e9);
const vec4 concrete = hex_color(0xd9d6cf);
const vec4 roof_grey = hex_color(0x8a9199);
const vec4 steel = hex_color(0x9ba2aa);
const vec4 signal_red = hex_color(0xd2412f);

// Sizes are half extents, so a part whose centre y equals its half height stands on the ground.
// The part is moved within the building first and the building's matrix applied last.
void box(MeshData& m, const glm::mat4& at, vec3 centre, vec3 half, vec4 colour) {
    append(m, make_box(half), at * glm::translate(glm::mat4(1.0f), centre), colour);
}

// The parts' names are not used; all of them get one colour.
void boxes(MeshData& m, const glm::mat4& at, const std::vector<BoxPart>& parts, vec4 colour) {
    for (const BoxPart& p : parts) box(m, at, p.centre, p.half_extents, colour);
}

// A triangular prism between two copies of a triangle, offset along z by depth.
void gable(MeshData& m, const glm::mat4& at, vec3 a, vec3 b, vec3 c, float depth, vec4 colour) {
    // The solid grows from the given triangle towards +z, so callers pass the face with the
    // smaller z.
    const vec3 d(0.0f, 0.0f, depth);
    append(m, make_hull({a, b, c}, {a + d, b + d, c + d}), at, colour);
}

}  // namespace

// The door must be narrower and lower than the hangar, or the front panels and the lintel get
// negative half extents.
std::vector<BoxPart> hangar_boxes(const HangarShape& s) {
    // Walls are t thick and inset by half of that, so their outer faces lie exactly at ±w and ±d.
    // Each front panel spans dw to w: a width of 40 with a door of 30 gives a centre at 17.5 and a
    // half width of 2.5.
    const float t = 0.5f, w = s.width * 0.5f, d = s.depth * 0.5f, h = s.height, dw = s.door_width * 0.5f;
    const float rise = s.width * 0.16f;
    // The roof must stay last, because append_hangar drops the last entry before drawing the
    // walls.
    return {
        {"hangar_wall_l", {w - t * 0.5f, h * 0.5f, 0.0f}, {t * 0.5f, h * 0.5f, d}},
        {"hangar_wall_r", {-(w - t * 0.5f), h * 0.5f, 0.0f}, {t * 0.5f, h * 0.5f, d}},
        {"hangar_back", {0.0f, h * 0.5f, -d + t * 0.5f}, {w, h * 0.5f, t * 0.5f}},
        {"hangar_front_l", {(dw + w) * 0.5f, h * 0.5f, d - t * 0.5f}, {(w - dw) * 0.5f, h * 0.5f, t * 0.5f}},
        {"hangar_front_r", {-(dw + w) * 0.5f, h * 0.5f, d - t * 0.5f}, {(w - dw) * 0.5f, h * 0.5f, t * 0.5f}},
        {"hangar_lintel", {0.0f, (s.door_height + h) * 0.5f, d - t * 0.5f}, {dw, (h - s.door_height) * 0.5f, t * 0.5f}},
        {"hangar_roof", {0.0f, h + rise * 0.5f, 0.0f}, {w, rise * 0.5f, d}},
    };
}

void append_hangar(MeshData& m, const glm::mat4& at, const HangarShape& s) {
    const vec4 wall = hex_color(0xc9d3dc), rib = hex_color(0xb3bfca), roof = hex_color(0x9b4c3d),
               door = hex_color(0x5f7f99), stripe = hex_color(0xf2c12e);
    std::vector<BoxPart> parts = hangar_boxes(s);
    parts.pop_back();  // the roof's box is for colliders; the mesh has a gabled roof
    boxes(m, at, parts, wall);
    // The same formulas as in hangar_boxes, rise included; changing them in one place only would
    // part the drawn roof from its collider.
    const float w = s.width * 0.5f, d = s.depth * 0.5f, h = s.height, rise = s.width * 0.16f;
    // Corrugation ribs along the side walls and the back.
    for (float z = -d + 2.0f; z < d - 1.0f; z += 4.0f)
        for (float side : {1.0f, -1.0f}) box(m, at, {side * (w + 0.05f), h * 0.5f, z}, {0.12f, h * 0.5f, 0.2f}, rib);
    for (float x = -w + 2.0f; x < w - 1.0f; x += 4.0f)
        box(m, at, {x, h * 0.5f, -d - 0.05f}, {0.2f, h * 0.5f, 0.12f}, rib);
    // The gabled roof: two slopes from the eaves to the ridge, and the gable ends.
    const float slope = std::sqrt(w * w + rise * rise), angle = std::atan2(rise, w) * 57.29578f;
    // Each slab is centred halfway between eaves and ridge and tilted down towards its own side,
    // hence the minus sign. The added 0.6 and 0.8 make it overhang the walls.
    for (float side : {1.0f, -1.0f})
        append(m, make_box({slope * 0.5f + 0.6f, 0.3f, d + 0.8f}),
               at * pose_matrix({side * w * 0.5f, h + rise * 0.5f + 0.2f, 0.0f}, {0.0f, 0.0f, -side * angle}), roof);
    // Starting 0.5 behind the front and growing forwards, this gable ends flush with the front
    // wall at z = d; the back one starts flush at -d.
    gable(m, at, {-w, h, d - 0.5f}, {w, h, d - 0.5f}, {0.0f, h + rise, d - 0.5f}, 0.5f, wall);
    gable(m, at, {-w, h, -d}, {w, h, -d}, {0.0f, h + rise, -d}, 0.5f, wall);
    // A yellow band over the door, and the door leaves slid open beside it.
    box(m, at, {0.0f, s.door_height + 1.2f, d + 0.02f}, {s.door_width * 0.5f, 0.6f, 0.05f}, stripe);
    // Two leaves share the wall on each side of the door. They are spaced at 0.95 of their width
    // so that they overlap slightly, and the second stands 0.35 further out so that their faces do
    // not coincide. For w = 20 and a door of 30, a leaf is 2.5 wide.
    const float leaf = (w - s.door_width * 0.5f) * 0.5f;
    for (float side : {1.0f, -1.0f})
        for (int i = 0; i < 2; ++i)
            box(m, at,
                {side * (s.door_width * 0.5f + leaf * (0.5f + static_cast<float>(i)) * 0.95f), s.door_height * 0.5f,
                 d + 0.3f + 0.35f * static_cast<float>(i)},
                {leaf * 0.5f, s.door_height * 0.5f, 0.12f}, door);
    // A ceiling under the roof, and lamps along it, so the open door shows a finished inside.
    box(m, at, {0.0f, h - 0.15f, 0.0f}, {w - 0.5f, 0.15f, d - 0.5f}, hex_color(0xaab4be));
    // Lamps start 6 from the back and stop short of the front: a half depth of 20 puts them at z =
    // -14, -4 and 6.
    for (float z = -d + 6.0f; z < d - 4.0f; z += 10.0f)
        box(m, at, {0.0f, h - 0.6f, z}, {w * 0.6f, 0.15f, 0.4f}, hex_color(0xfaf6e4));
}

// The hall's box runs from 0.5 below the top of the main block to 5.5 above it, the height which
// the vault in append_terminal reaches. The gate walkways have no boxes.
std::vector<BoxPart> terminal_boxes(vec3 size) {
    return {
        {"terminal", {0.0f, size.y * 0.5f, 0.0f}, size * 0.5f},
        {"terminal_hall", {0.0f, size.y + 2.5f, 0.0f}, {size.x * 0.18f, 3.0f, size.z * 0.35f}},
    };
}

void append_terminal(MeshData& m, const glm::mat4& at, vec3 size) {
    const vec3 h = size * 0.5f;
    box(m, at, {0.0f, h.y, 0.0f}, h, hex_color(0xe7e5e0));
    // The glass front with its mullions and a transom.
    box(m, at, {0.0f, (size.y - 2.0f) * 0.5f + 0.5f, h.z + 0.1f}, {h.x - 3.0f, (size.y - 3.0f) * 0.5f, 0.15f}, glass);
    // The extra 0.01 lets rounding in the repeated additions not lose the last mullion. Glass,
    // mullions, transom and blue band each reach a little further forward than the one before, so
    // that no two front faces share a plane and flicker.
    for (float x = -h.x + 3.0f; x <= h.x - 3.0f + 0.01f; x += 6.0f)
        box(m, at, {x, (size.y - 2.0f) * 0.5f + 0.5f, h.z + 0.3f}, {0.2f, (size.y - 3.0f) * 0.5f, 0.1f}, frame);
    box(m, at, {0.0f, size.y * 0.5f, h.z + 0.32f}, {h.x - 3.0f, 0.25f, 0.1f}, frame);
    // The roof slab overhangs the front; a vaulted hall rises in the middle.
    box(m, at, {0.0f, size.y + 0.35f, 1.2f}, {h.x + 1.5f, 0.35f, h.z + 2.6f}, roof_grey);
    // The cylinder is laid along x and stretched in z. Its axis is 2.5 below the roof line and its
    // radius 8, so only the top 5.5 shows, as the vault.
    append(m, make_cylinder(8.0f, size.x * 0.36f, 20),
           at * pose_matrix({0.0f, size.y - 2.5f, 0.0f}, {0.0f, 0.0f, 90.0f}, {1.0f, 1.0f, size.z * 0.045f}),
           hex_color(0xb7c6d1));
    // A blue band with the airport's colours at the top of the front, and plant on the roof.
    box(m, at, {0.0f, size.y - 0.9f, h.z + 0.4f}, {h.x * 0.45f, 0.7f, 0.1f}, hex_color(0x2f6fb3));
    for (float x : {-h.x * 0.7f, -h.x * 0.55f, h.x * 0.6f})
        box(m, at, {x, size.y + 1.4f, -h.z * 0.4f}, {2.5f, 0.8f, 2.0f}, steel);
    // Boarding gates: short covered walkways out onto the apron. On the island's terminal they
    // line up with the stands (every 36 m), which leaves the first level's pilot a clear walk out.
    for (float x : {-h.x * 0.72f, -h.x * 0.24f, h.x * 0.24f, h.x * 0.72f}) {
        // A terminal 150 wide has h.x = 75, which puts the gates at -54, -18, 18 and 54, 36 apart.
        // The glass band is 0.02 wider than the walkway on each side, so that it shows, and the
        // leg ends at 3.6, the walkway's underside.
        box(m, at, {x, 5.0f, h.z + 6.0f}, {1.6f, 1.4f, 6.0f}, hex_color(0xd3d7db));
        box(m, at, {x, 5.2f, h.z + 6.0f}, {1.62f, 0.35f, 5.8f}, glass_dark);
        box(m, at, {x, 1.8f, h.z + 10.5f}, {0.35f, 1.8f, 0.35f}, steel);
    }
}

// This is the top of the steel drum on the cab's roof: its centre is at height - 1.7 and it is 1
// tall. The lamp mast rises above it, so height is not the tower's highest point.
float control_tower_radar_height(float height) { return height - 1.2f; }

// The shaft's box starts at the ground, inside the base. The cab's box runs from height - 7.1 to
// height - 1.9, round the floor slab, the glass and the roof.
std::vector<BoxPart> control_tower_boxes(float height) {
    return {
        {"tower_base", {0.0f, 3.0f, 0.0f}, {9.0f, 3.0f, 7.0f}},
        {"tower_shaft", {0.0f, (height - 7.0f) * 0.5f, 0.0f}, {2.7f, (height - 7.0f) * 0.5f, 2.7f}},
        {"tower_cab", {0.0f, height - 4.5f, 0.0f}, {5.8f, 2.6f, 5.8f}},
    };
}

void append_control_tower(MeshData& m, const glm::mat4& at, float height) {
    box(m, at, {0.0f, 3.0f, 0.0f}, {9.0f, 3.0f, 7.0f}, concrete);
    for (float x = -7.0f; x <= 7.01f; x += 3.5f) box(m, at, {x, 3.6f, 7.05f}, {1.1f, 0.9f, 0.08f}, glass_dark);
    box(m, at, {0.0f, 6.2f, 0.0f}, {9.4f, 0.2f, 7.4f}, roof_grey);
    // The drawn shaft starts on the base at y = 6, so the height must be over 13 to give it a
    // positive length. A height of 40 puts its top at 33 and makes it 27 long.
    const float shaft_top = height - 7.0f;
    append(m, make_cylinder(2.6f, shaft_top - 6.0f, 16), at * pose_matrix({0.0f, (shaft_top + 6.0f) * 0.5f, 0.0f}),
           hex_color(0xeceae4));
    // The bands are 0.05 larger in radius than the shaft, or they would be hidden in its surface.
    // A height of 40 gives bands at 10, 16, 22 and 28.
    for (float y = 10.0f; y < shaft_top - 2.0f; y += 6.0f)
        append(m, make_cylinder(2.65f, 0.8f, 16), at * pose_matrix({0.0f, y, 0.0f}), hex_color(0xd5d2ca));
    // The cab: a slab floor, eight panes of glass leaning out, and a roof with a lamp mast.
    append(m, make_cylinder(5.4f, 1.0f, 8), at * pose_matrix({0.0f, shaft_top + 0.5f, 0.0f}, {0.0f, 22.5f, 0.0f}),
           concrete);
    // This comes to 3 for any height. The loft is built along z and stood upright by the -90
    // degree turn, widening from 4.9 to 5.6 so that the glass leans out. The 22.5 degrees are half
    // of one eighth of a turn, as on the slab and the roof, and keep the corners of the three in
    // line.
    const float cab = height - 3.0f - (shaft_top + 1.0f);
    append(m, make_loft({{0.0f, 4.9f, 4.9f, 0.0f}, {cab, 5.6f, 5.6f, 0.0f}}, 8),
           at * pose_matrix({0.0f, shaft_top + 1.0f, 0.0f}, {-90.0f, 22.5f, 0.0f}), glass);
    append(m, make_cylinder(5.9f, 0.9f, 8), at * pose_matrix({0.0f, height - 2.6f, 0.0f}, {0.0f, 22.5f, 0.0f}),
           roof_grey);
    append(m, make_cylinder(0.8f, 1.0f, 10), at * pose_matrix({0.0f, height - 1.7f, 0.0f}), steel);
    append(m, make_cylinder(0.1f, 4.0f, 6), at * pose_matrix({3.5f, height, 2.0f}), steel);
    append(m, make_sphere(0.3f, 8, 5), at * pose_matrix({3.5f, height + 2.1f, 2.0f}), signal_red);
}

// Takes no matrix: the radar is modelled about its own foot at y = 0, so that it can be placed at
// control_tower_radar_height and moved apart from the tower.
SharedMesh radar_mesh() {
    // Built on the first call and kept, so all callers share one mesh, and a change made to it
    // would show in each place that uses it.
    static SharedMesh c;
    if (c) return c;
    MeshData m;
    append(m, make_cylinder(0.35f, 0.8f, 10), pose_matrix({0.0f, 0.4f, 0.0f}), steel);
    append(m, make_box({3.0f, 0.55f, 0.12f}), pose_matrix({0.0f, 1.1f, 0.25f}, {-18.0f, 0.0f, 0.0f}),
           hex_color(0xf0f1f2));
    append(m, make_box({2.8f, 0.08f, 0.35f}), pose_matrix({0.0f, 0.85f, 0.0f}), steel);
    append(m, make_box({0.25f, 0.25f, 0.5f}), pose_matrix({0.0f, 0.95f, 0.55f}), signal_red);
    c = share_mesh(std::move(m));
    return c;
}

// Tanks are numbered from 1 in order of rising x. The walls, pipes and ladders that
// append_fuel_depot draws have no boxes.
std::vector<BoxPart> fuel_depot_boxes() {
    std::vector<BoxPart> out;
    int i = 1;
    for (float x : {-18.0f, 0.0f, 18.0f})
        out.push_back({"fuel_tank_" + std::to_string(i++), {x, 5.5f, -2.0f}, {6.0f, 5.5f, 6.0f}});
    out.push_back({"fuel_pump_house", {-20.0f, 2.0f, 11.0f}, {5.0f, 2.0f, 3.0f}});
    return out;
}

void append_fuel_depot(MeshData& m, const glm::mat4& at) {
    const vec4 tank = hex_color(0xf2f2ee), band = hex_color(0xd23b30), wall = hex_color(0xc5c1b8);
    // A low wall round the yard, open at the front for the tankers.
    box(m, at, {0.0f, 0.6f, -12.0f}, {28.0f, 0.6f, 0.3f}, wall);
    // The two front pieces cover x from 8 to 28 on either side, which leaves a gate 16 wide in the
    // middle.
    for (float side : {1.0f, -1.0f}) {
        box(m, at, {side * 28.0f, 0.6f, 2.0f}, {0.3f, 0.6f, 14.0f}, wall);
        box(m, at, {side * 18.0f, 0.6f, 16.0f}, {10.0f, 0.6f, 0.3f}, wall);
    }
    for (float x : {-18.0f, 0.0f, 18.0f}) {
        append(m, make_cylinder(6.0f, 10.0f, 20), at * pose_matrix({x, 5.0f, -2.0f}), tank);
        append(m, make_cylinder(6.05f, 1.2f, 20), at * pose_matrix({x, 8.4f, -2.0f}), band);
        append(m, make_cone(6.2f, 1.6f, 20), at * pose_matrix({x, 10.8f, -2.0f}), hex_color(0xdcdcd6));
        // append_strut takes end points and no matrix, so they are carried through at by hand; the
        // w of 1 makes its translation count.
        append_strut(m, vec3(at * vec4(x + 6.1f, 0.0f, -2.0f, 1.0f)), vec3(at * vec4(x + 6.1f, 10.2f, -2.0f, 1.0f)),
                     0.08f, steel);
    }
    // The pump house stands in a front corner of the yard, so the gate stays open for the
    // tankers; pipes run from each tank to a header along the yard and into the house.
    const auto pipe = [&](vec3 a, vec3 b) {
        append_strut(m, vec3(at * vec4(a, 1.0f)), vec3(at * vec4(b, 1.0f)), 0.25f, steel);
    };
    // The pipes start at z = 4, the front of a tank of radius 6 centred at z = -2. The last one
    // ends at z = 8, the wall of the pump house, so moving a tank or the house means moving these
    // ends.
    for (float x : {-18.0f, 0.0f, 18.0f}) pipe({x, 1.0f, 4.0f}, {x, 1.0f, 6.0f});
    pipe({-20.0f, 1.0f, 6.0f}, {18.0f, 1.0f, 6.0f});
    pipe({-20.0f, 1.0f, 6.0f}, {-20.0f, 1.0f, 8.0f});
    box(m, at, {-20.0f, 2.0f, 11.0f}, {5.0f, 2.0f, 3.0f}, concrete);
    box(m, at, {-20.0f, 4.2f, 11.0f}, {5.4f, 0.25f, 3.4f}, band);
    box(m, at, {-14.95f, 1.4f, 11.0f}, {0.06f, 1.4f, 1.2f}, hex_color(0x5b6470));  // door onto the yard
}

std::vector<BoxPart> cargo_shed_boxes(vec3 size) { return {{"cargo_shed", {0.0f, size.y * 0.5f, 0.0f}, size * 0.5f}}; }

void append_cargo_shed(MeshData& m, const glm::mat4& at, vec3 size) {
    const vec3 h = size * 0.5f;
    box(m, at, {0.0f, h.y, 0.0f}, h, hex_color(0xdfe1e3));
    box(m, at, {0.0f, size.y + 0.3f, 0.0f}, {h.x + 0.6f, 0.3f, h.z + 0.6f}, hex_color(0x4d6e86));
    box(m, at, {0.0f, size.y - 1.2f, h.z + 0.05f}, {h.x, 0.6f, 0.06f}, hex_color(0xe07b24));
    // Roller doors along the front, and an office with windows at one end.
    const int doors = 5;
    for (int i = 0; i < doors; ++i) {
        const float x = -h.x + size.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(doors + 1);
        box(m, at, {x, 3.0f, h.z + 0.08f}, {3.0f, 3.0f, 0.08f}, hex_color(0x8c96a0));
        for (float y = 0.6f; y < 6.0f; y += 0.8f)
            box(m, at, {x, y, h.z + 0.15f}, {3.0f, 0.04f, 0.05f}, hex_color(0x737d87));
    }
    const float office_x = h.x - size.x / static_cast<float>(doors + 1) * 0.5f;
    for (float y : {2.0f, 5.0f})
        box(m, at, {office_x, y, h.z + 0.08f}, {size.x / static_cast<float>(doors + 1) * 0.4f, 0.8f, 0.08f}, glass);
}

glm::vec3 container_half_extents() { return {1.22f, 1.3f, 6.1f}; }

// Level i is centred at half.y · (1 + 2i), so containers rest on each other: 1.3, 3.9, 6.5. Zero
// levels add nothing. The ribs take the colour at 85 %; that scales alpha too, so 0.15 is added
// back to keep an opaque colour opaque.
void append_container_stack(MeshData& m, const glm::mat4& at, int levels, int seed) {
    static const std::uint32_t colours[] = {0x2f6fb3, 0xd2412f, 0x3a9d5d, 0xe09a2a, 0x7a4fa3, 0x8b9097, 0x2a9d8f};
    const vec3 half = container_half_extents();
    for (int i = 0; i < levels; ++i) {
        const vec4 c = hex_color(colours[static_cast<unsigned>(seed * 7 + i * 3) % 7]);
        const glm::mat4 lvl =
            at * glm::translate(glm::mat4(1.0f), {0.0f, half.y + 2.0f * half.y * static_cast<float>(i), 0.0f});
        append(m, make_box(half), lvl, c);
        // Ribs along the sides.
        for (float z = -half.z + 0.6f; z < half.z; z += 1.2f)
            for (float s : {1.0f, -1.0f})
                append(m, make_box({0.04f, half.y * 0.9f, 0.1f}),
                       lvl * glm::translate(glm::mat4(1.0f), {s * half.x, 0.0f, z}),
                       c * 0.85f + glm::vec4(0, 0, 0, 0.15f));
    }
}

std::vector<BoxPart> fire_station_boxes() { return {{"fire_station", {0.0f, 4.0f, 0.0f}, {12.0f, 4.0f, 7.0f}}}; }

// Only the main block matches fire_station_boxes. The small tower stands on the roof, from y = 8
// to 12, and has no box, nor has the red slab's overhang.
void append_fire_station(MeshData& m, const glm::mat4& at) {
    box(m, at, {0.0f, 4.0f, 0.0f}, {12.0f, 4.0f, 7.0f}, hex_color(0xe9e5dd));
    box(m, at, {0.0f, 8.2f, 0.0f}, {12.4f, 0.25f, 7.4f}, signal_red);
    for (float x : {-6.0f, 0.5f}) box(m, at, {x, 2.7f, 7.06f}, {2.6f, 2.7f, 0.08f}, signal_red);
    box(m, at, {8.0f, 3.5f, 7.06f}, {2.0f, 1.0f, 0.08f}, glass);
    box(m, at, {9.5f, 10.0f, -4.0f}, {1.5f, 2.0f, 1.5f}, hex_color(0xe9e5dd));
}

void append_wind_sock(MeshData& m, const glm::mat4& at) {
    append(m, make_cylinder(0.08f, 6.0f, 6), at * pose_matrix({0.0f, 3.0f, 0.0f}), steel);
    const vec4 orange = hex_color(0xf07c21), white = hex_color(0xf5f5f2);
    // The sock is built along z, narrowing from 0.45 to 0.25 and sagging by 0.3 at its tip. The
    // later turn of -90 degrees about y makes it trail towards -x from near the top of the pole.
    MeshData sock = make_loft({{0.0f, 0.45f, 0.45f, 0.0f},
                               {0.7f, 0.4f, 0.4f, -0.05f},
                               {1.4f, 0.35f, 0.35f, -0.12f},
                               {2.1f, 0.3f, 0.3f, -0.2f},
                               {2.8f, 0.25f, 0.25f, -0.3f}},
                              10);
    // Stripes follow the rings, 0.7 apart: a z of 0.35 gives 0 and orange, 1.05 gives 1 and white.
    // Painting must come before the append, while z still runs along the sock.
    paint_quads(sock, [=](vec3 c, vec3) { return static_cast<int>(c.z / 0.7f) % 2 ? white : orange; });
    append(m, sock, at * pose_matrix({0.0f, 5.8f, 0.0f}, {0.0f, -90.0f, 0.0f}));
}

}  // namespace nq
