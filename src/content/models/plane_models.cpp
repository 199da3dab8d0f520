/*
 * Builds the planes as painted meshes and hangs them in the scene. A recipe for each plane fuses
 * its airframe into one body and names the spots for propellers or nozzles, which stay separate
 * objects. make_plane_meshes turns a recipe into shared meshes plus a plainer body for the
 * distance, and plane_meshes makes the whole fleet on first use and keeps it. In the model frame
 * the nose points to +z, the wheels stand on y = 0 and the fuselage axis lies at gear_height.
 * Recipes, infos and plane_params go by the same index.
 */
#include "content/models/plane_models.h"

#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/vehicles/flight_model.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <system_error>

namespace nq {

namespace {

using glm::vec3;
using glm::vec4;

constexpr float pi = 3.14159265358979f;

// Shared colours of every plane.
const vec4 tyre = hex_color(0x2b2d33);
const vec4 hub = hex_color(0xc9ccd1);
const vec4 leg = hex_color(0x8d9299);
const vec4 glass = hex_color(0x2e4a66);
const vec4 glass_glint = hex_color(0x86aecb);
const vec4 blade = hex_color(0x33363d);
const vec4 blade_tip = hex_color(0xf2c12e);
const vec4 metal = hex_color(0x6d7178);
const vec4 soot = hex_color(0x1c1d21);

// Rows follow the case order in build_plane. The jet flag decides whether a recipe's prop or its
// nozzle_radius is used, so a row moved on its own would fit a plane with the wrong engines.
const PlaneModelInfo infos[plane_count] = {
    {"trainer", false, 1, 7.3f, 10.8f},       {"bush plane", false, 1, 7.8f, 11.4f},
    {"tourer", false, 1, 8.6f, 11.2f},        {"aerobat", false, 1, 6.2f, 7.6f},
    {"twin", false, 2, 10.4f, 13.4f},         {"racer", false, 1, 6.8f, 7.6f},
    {"warbird", false, 1, 9.8f, 11.3f},       {"business jet", true, 2, 15.0f, 13.6f},
    {"jet trainer", true, 1, 11.5f, 8.6f},    {"fighter jet", true, 1, 15.5f, 10.6f},
};

// An index out of range gives the nearest plane instead of failing: -3 becomes 0 and 42 becomes
// the last.
int clamp_index(int index) { return std::clamp(index, 0, plane_count - 1); }

void add_painted(MeshData& body, const MeshData& part, const glm::mat4& t, const FacePaint& paint) {
    // The part is moved first and painted second, so a paint function sees positions and normals
    // in the model frame. The separate mesh keeps the paint off whatever the body already holds.
    MeshData moved;
    append(moved, part, t);
    paint_faces(moved, paint);
    append(body, moved, glm::mat4(1.0f));
}

// A fuselage or nacelle loft, painted quad by quad.
void add_body(MeshData& body, const MeshData& loft, const glm::mat4& t, const FacePaint& paint) {
    MeshData moved;
    append(moved, loft, t);
    // Needs a loft straight from make_loft, since quads are recognised by triangle order. Colour
    // limits given in z should fall between the middles of neighbouring ring pairs.
    paint_quads(moved, paint);
    append(body, moved, glm::mat4(1.0f));
}

FacePaint solid(vec4 c) {
    // The colour is captured by value, so the function may outlive the recipe's locals.
    return [c](vec3, vec3) { return c; };
}

// A tyre with a light hub; the axle along x.
void add_wheel(MeshData& m, vec3 centre, float radius, float width) {
    // Rolling by 90 degrees turns the cylinder's axis from y to x. The hub is slightly wider than
    // the tyre so that it shows on both faces.
    append(m, make_cylinder(radius, width, 14), pose_matrix(centre, {0, 0, 90}), tyre);
    append(m, make_cylinder(radius * 0.5f, width + 0.03f, 10), pose_matrix(centre, {0, 0, 90}), hub);
}

// A wheel on a leg from `top` (inside the airframe) down to the axle.
void add_gear(MeshData& m, vec3 top, vec3 wheel, float radius, float width) {
    // The leg ends 0.3 of a radius above the axle, inside the tyre's outline, so no loose end
    // shows.
    append_strut(m, top, wheel + vec3(0.0f, radius * 0.3f, 0.0f), 0.05f, leg);
    add_wheel(m, wheel, radius, width);
}

// A taildragger's small tail wheel under a slim fairing in the body's colour, which in the air
// reads as a keel under the tail.
void add_tail_wheel(MeshData& m, vec3 top, vec3 wheel, float radius, vec4 colour) {
    // The fairing stops 0.8 of a radius above the axle, still within the tyre's height. Its two
    // outlines are the left and right sides, with corners listed in the same order as make_hull
    // requires.
    const vec3 bottom = wheel + vec3(0.0f, radius * 0.8f, 0.0f);
    append(m, make_hull({top + vec3(-0.03f, 0.0f, 0.35f), top + vec3(-0.03f, 0.0f, -0.25f), bottom + vec3(-0.02f, 0.0f, -0.1f), bottom + vec3(-0.02f, 0.0f, 0.12f)},
                        {top + vec3(0.03f, 0.0f, 0.35f), top + vec3(0.03f, 0.0f, -0.25f), bottom + vec3(0.02f, 0.0f, -0.1f), bottom + vec3(0.02f, 0.0f, 0.12f)}),
           glm::mat4(1.0f), colour);
    add_wheel(m, wheel, radius, radius * 0.6f);
}

// A wheel fairing over the upper part of a wheel.
void add_spat(MeshData& m, vec3 wheel, float radius, vec4 color) {
    // The shell reaches 0.3 - 0.95 = -0.65 radii from the axle, leaving the lowest 0.35 of the
    // tyre bare. For a radius of 0.27 its edge is about 0.09 above the ground.
    append(m, make_sphere(1.0f, 14, 8), pose_matrix(wheel + vec3(0.0f, radius * 0.3f, 0.0f), {}, {0.16f, radius * 0.95f, radius * 2.1f}),
           color);
}

// A canopy or windscreen bubble: dark glass with the sky glinting on its top.
void add_canopy(MeshData& m, vec3 centre, vec3 half) {
    // An upward share of 0.75 takes in faces tilted up to about 41 degrees from level. The lower
    // half of the bubble is meant to be sunk into the fuselage, so `centre` sits near the skin.
    add_painted(m, make_sphere(1.0f, 18, 10), pose_matrix(centre, {}, half),
                [](vec3, vec3 n) { return n.y > 0.75f ? glass_glint : glass; });
}

// A row of cabin windows on both sides of a cylindrical stretch of fuselage.
void add_windows(MeshData& m, float x, float y, float z_from, float z_to, int count, vec3 half) {
    for (int i = 0; i < count; ++i) {
        // A single window goes to z_from, which avoids dividing by zero. Five windows from -1.5 to
        // 1.5 stand 0.75 apart.
        const float z = count > 1 ? z_from + (z_to - z_from) * static_cast<float>(i) / static_cast<float>(count - 1) : z_from;
        for (float side : {1.0f, -1.0f}) append(m, make_box(half), pose_matrix({side * x, y, z}), glass);
    }
}

// A vertical fin: a wing panel stood on its root, span up.
void add_fin(MeshData& m, vec3 root_le, float root_chord, float tip_chord, float height, float sweep,
             const FacePaint& paint, float thickness = 0.12f) {
    // Rolling by 90 degrees turns the panel's span from +x to +y and leaves the chord along z, so
    // root_le is the front corner at the bottom. The panel's dihedral stays 0, as it would tip the
    // fin sideways.
    add_painted(m, make_wing_panel(root_chord, tip_chord, height, sweep, thickness), pose_matrix(root_le, {0, 0, 90}), paint);
}

// Left and right panels from the fuselage's middle; `pieces` bands for painting.
void add_wings(MeshData& m, vec3 root_le, float root_chord, float tip_chord, float span, float sweep, float thickness,
               float dihedral, const FacePaint& paint, int pieces = 1) {
    // Both sides are painted together after being placed, so a rule on abs(c.x) colours them
    // alike. The roots meet at x = 0, buried in the body.
    MeshData pair;
    append_wing_pair(pair, make_wing_panel(root_chord, tip_chord, span, sweep, thickness, dihedral, pieces),
                     pose_matrix(root_le));
    paint_faces(pair, paint);
    append(m, pair, glm::mat4(1.0f));
}

// The body loft with y of every ring raised to the fuselage axis.
MeshData fuselage(std::vector<LoftRing> rings, float axis_y, int segments = 20) {
    // The rings arrive by value, so raising them touches nothing else. Recipes can then give y
    // relative to the axis, and their paint functions subtract g to get back to it.
    for (LoftRing& r : rings) r.y += axis_y;
    return make_loft(rings, segments);
}

// Every propeller: blades in the XZ plane, spinning about +y, the spinner pointing along +y.
struct PropLook {
    int blades;
    float radius;
    float spinner_radius;
    float spinner_length;
    vec4 spinner;
};

MeshData make_prop(const PropLook& p) {
    MeshData m;
    // Shifted by half its length, so the cone's base lies in the hub plane at y = 0 and its point
    // at spinner_length.
    append(m, make_cone(p.spinner_radius, p.spinner_length, 16), pose_matrix({0.0f, p.spinner_length * 0.5f, 0.0f}), p.spinner);
    // A half width, as box sizes are halves: a radius of 0.95 gives 0.1045, a blade about 0.21
    // wide. The floor of 0.09 takes over below a radius of about 0.82.
    const float chord = std::max(0.09f, p.radius * 0.11f);
    for (int i = 0; i < p.blades; ++i) {
        const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(p.blades);
        // Each blade runs out along its own z, twisted for its pitch.
        const glm::mat4 arm = pose_matrix({0.0f, p.spinner_length * 0.2f, 0.0f}, {0.0f, yaw, 0.0f});
        // The blade covers 0.05 to 0.95 of the radius and the coloured tip 0.87 to 0.99. The tip
        // is slightly thicker, so it lies over the blade where they overlap. The twist is applied
        // about the blade's own length before the arm turns it to its place.
        append(m, make_box({chord, 0.025f, p.radius * 0.45f}), arm * pose_matrix({0, 0, p.radius * 0.5f}, {0, 0, 18}), blade);
        append(m, make_box({chord * 0.95f, 0.03f, p.radius * 0.06f}), arm * pose_matrix({0, 0, p.radius * 0.93f}, {0, 0, 18}),
               blade_tip);
    }
    return m;
}

// A jet exhaust: a short metal ring facing -z with a sooty inside.
MeshData make_nozzle(float radius) {
    MeshData m = make_loft({{0.2f, radius * 1.02f, radius * 1.02f}, {-0.1f, radius, radius}, {-0.5f, radius * 0.86f, radius * 0.86f}}, 18);
    paint_faces(m, [](vec3 c, vec3 n) { return n.z < -0.9f && c.z < -0.45f ? soot : metal; });
    return m;
}

struct EngineSpot {
    vec3 at;  // prop hub or nozzle exit, model frame
};

// What a recipe hands over. The body holds the fixed parts in the model frame; `engines` has an
// entry for each prop or nozzle, and the same prop or nozzle mesh serves them all. Recipes set one
// of prop and nozzle_radius, and the other keeps its default unread.
struct PlaneParts {
    MeshData body;
    std::vector<EngineSpot> engines;
    PropLook prop{2, 1.0f, 0.2f, 0.4f, vec4(1.0f)};
    float nozzle_radius = 0.4f;
};

// 0: low-wing trainer, white with red trim.
PlaneParts trainer() {
    // The airframe hangs from the flight model's gear height while wheel centres are fixed at
    // their own radius above y = 0. A changed gear height therefore stretches the legs and leaves
    // the wheels on the ground.
    const float g = plane_params(0).gear_height;
    const vec4 white = hex_color(0xf4f3ee), red = hex_color(0xd9483b), grey = hex_color(0xd4d8dd);
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
                fuselage({{-3.65f, 0.05f, 0.12f, 0.42f}, {-2.6f, 0.25f, 0.32f, 0.28f}, {-1.2f, 0.5f, 0.58f, 0.1f},
                          {0.2f, 0.6f, 0.68f, 0.0f}, {1.6f, 0.6f, 0.66f, 0.0f}, {2.6f, 0.52f, 0.55f, -0.05f},
                          {3.2f, 0.36f, 0.38f, -0.08f}},
                         g),
                glm::mat4(1.0f), [=](vec3 c, vec3) {
                    const float y = c.y - g;
                    // The first match wins, so the belly stays grey right under the nose. The last
                    // limit picks the ring pair from 2.6 to 3.2, whose centre is 2.9; the pair
                    // before it is centred at 2.1 and stays white.
                    if (y < -0.38f) return grey;
                    if (y > -0.16f && y < 0.06f) return red;
                    return c.z > 2.6f ? red : white;
                });
    // Five pieces of 1.02 each put the last edge at 4.08. Triangle centres lie at least a third of
    // a piece inside, here from 4.42 on, so the limit of 4.1 makes exactly the last piece of skin
    // red. Change span, piece count and limit together.
    add_wings(m, {0.0f, g - 0.5f, 1.45f}, 1.6f, 1.4f, 5.1f, 0.1f, 0.13f, 6.0f,
              [=](vec3 c, vec3) { return std::abs(c.x) > 4.1f ? red : white; }, 5);
    add_wings(m, {0.0f, g + 0.3f, -2.75f}, 0.85f, 0.6f, 1.8f, 0.15f, 0.1f, 0.0f, solid(white));
    add_fin(m, {0.0f, g + 0.3f, -2.5f}, 1.15f, 0.6f, 1.3f, 0.6f, solid(red));
    add_canopy(m, {0.0f, g + 0.52f, 0.6f}, {0.52f, 0.45f, 1.1f});
    for (float s : {1.0f, -1.0f}) add_gear(m, {s * 0.9f, g - 0.5f, 0.35f}, {s * 1.35f, 0.28f, 0.3f}, 0.28f, 0.16f);
    add_gear(m, {0.0f, g - 0.5f, 2.6f}, {0.0f, 0.24f, 2.5f}, 0.24f, 0.14f);
    // The hub sits at the centre of the nose ring (z = 3.2, y = -0.08 from the axis), so the
    // spinner continues the cowl. The other propeller planes follow the same rule with their own
    // front ring.
    p.engines = {{{0.0f, g - 0.08f, 3.2f}}};
    p.prop = {2, 0.95f, 0.2f, 0.45f, red};
    return p;
}

// 1: high-wing bush plane on big soft tyres, yellow and navy.
PlaneParts bush_plane() {
    const float g = plane_params(1).gear_height;
    const vec4 yellow = hex_color(0xf2c23a), navy = hex_color(0x24385a), cream = hex_color(0xf1ede2);
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
                fuselage({{-3.9f, 0.05f, 0.12f, 0.45f}, {-2.8f, 0.25f, 0.32f, 0.32f}, {-1.2f, 0.52f, 0.62f, 0.12f},
                          {0.4f, 0.62f, 0.78f, 0.0f}, {1.8f, 0.62f, 0.74f, 0.0f}, {2.8f, 0.55f, 0.6f, -0.05f},
                          {3.4f, 0.42f, 0.45f, -0.1f}},
                         g),
                glm::mat4(1.0f), [=](vec3 c, vec3) {
                    const float y = c.y - g;
                    // The cowl is tested first here, so the belly colour and the side stripe stop
                    // at the ring at z = 2.8.
                    if (c.z > 2.8f) return navy;
                    if (y < -0.35f) return cream;
                    if (y > -0.22f && y < -0.02f) return navy;
                    return yellow;
                });
    // Six pieces of 0.95: the last starts at 4.75 and its first triangle centres are near 5.07,
    // just beyond the limit of 5.0.
    add_wings(m, {0.0f, g + 0.76f, 1.55f}, 1.75f, 1.75f, 5.7f, 0.0f, 0.12f, 2.0f,
              [=](vec3 c, vec3) { return std::abs(c.x) > 5.0f ? navy : yellow; }, 6);
    for (float s : {1.0f, -1.0f}) {
        append_strut(m, {s * 0.5f, g - 0.45f, 0.9f}, {s * 2.9f, g + 0.74f, 1.05f}, 0.04f, navy);
        append_strut(m, {s * 0.5f, g - 0.45f, 0.7f}, {s * 2.9f, g + 0.74f, 0.2f}, 0.04f, navy);
    }
    add_wings(m, {0.0f, g + 0.35f, -2.9f}, 0.95f, 0.7f, 1.9f, 0.1f, 0.1f, 0.0f, solid(yellow));
    // The fin is a single piece, with the triangles of its sides centred near g + 0.85 and g +
    // 1.31. The limit is passed by the flat tip face at g + 1.78.
    add_fin(m, {0.0f, g + 0.38f, -2.75f}, 1.25f, 0.7f, 1.4f, 0.65f, [=](vec3 c, vec3) { return c.y > g + 1.4f ? navy : yellow; }, 0.12f);
    add_canopy(m, {0.0f, g + 0.32f, 0.95f}, {0.6f, 0.44f, 0.95f});
    for (float s : {1.0f, -1.0f}) add_gear(m, {s * 0.5f, g - 0.6f, 1.5f}, {s * 1.25f, 0.45f, 1.6f}, 0.45f, 0.34f);
    // The fairing's top is set inside the tail cone, which at z = -3.45 spans about g + 0.20 to g
    // + 0.60, so the joint is hidden.
    add_tail_wheel(m, {0.0f, g + 0.36f, -3.45f}, {0.0f, 0.13f, -3.55f}, 0.13f, yellow);
    p.engines = {{{0.0f, g - 0.1f, 3.4f}}};
    p.prop = {2, 1.0f, 0.22f, 0.4f, navy};
    return p;
}

// 2: low-wing tourer with a T-tail and wheel spats, white, navy and gold.
PlaneParts tourer() {
    const float g = plane_params(2).gear_height;
    const vec4 white = hex_color(0xf6f5f1), navy = hex_color(0x1f3f77), gold = hex_color(0xd8a64a);
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
                fuselage({{-4.3f, 0.05f, 0.1f, 0.38f}, {-3.2f, 0.24f, 0.3f, 0.26f}, {-1.5f, 0.52f, 0.6f, 0.1f},
                          {0.2f, 0.66f, 0.74f, 0.0f}, {1.8f, 0.64f, 0.7f, 0.0f}, {3.0f, 0.52f, 0.55f, -0.05f},
                          {3.7f, 0.32f, 0.36f, -0.08f}},
                         g, 22),
                glm::mat4(1.0f), [=](vec3 c, vec3) {
                    const float y = c.y - g;
                    if (y < -0.3f) return navy;
                    // Along the cabin (z from 0.2 to 1.8) the gold row of quads is centred at
                    // about -0.296, a hair above the navy limit of -0.3. A small change to those
                    // rings or to the 22 segments can turn the line navy there.
                    if (y < -0.17f) return gold;
                    return white;
                });
    // Pieces of about 0.917 put the last edge at 4.58, just inside the limit of 4.6.
    add_wings(m, {0.0f, g - 0.5f, 1.6f}, 1.9f, 1.0f, 5.5f, 0.35f, 0.14f, 6.0f,
              [=](vec3 c, vec3) { return std::abs(c.x) > 4.6f ? navy : white; }, 6);
    add_fin(m, {0.0f, g + 0.25f, -3.0f}, 1.4f, 0.9f, 1.65f, 0.9f, solid(navy));
    // The fin ends at g + 0.25 + 1.65 = g + 1.90, with its leading edge at z = -3.9. The tailplane
    // sits 0.05 lower and starts at -3.85, so the two overlap; moving the fin means moving this
    // too.
    add_wings(m, {0.0f, g + 1.85f, -3.85f}, 0.85f, 0.55f, 1.95f, 0.2f, 0.1f, 0.0f, solid(white));
    add_canopy(m, {0.0f, g + 0.52f, 0.4f}, {0.56f, 0.45f, 1.5f});
    for (float s : {1.0f, -1.0f}) {
        add_gear(m, {s * 1.0f, g - 0.5f, 0.95f}, {s * 1.5f, 0.27f, 0.9f}, 0.27f, 0.15f);
        // A spat takes the same centre and radius as its wheel, so both lines have to be edited
        // together.
        add_spat(m, {s * 1.5f, 0.27f, 0.9f}, 0.27f, white);
    }
    add_gear(m, {0.0f, g - 0.5f, 2.95f}, {0.0f, 0.24f, 2.9f}, 0.24f, 0.13f);
    add_spat(m, {0.0f, 0.24f, 2.9f}, 0.24f, white);
    p.engines = {{{0.0f, g - 0.08f, 3.7f}}};
    p.prop = {3, 0.95f, 0.22f, 0.5f, white};
    return p;
}

// 3: aerobatic biplane, red with white bands.
PlaneParts aerobat() {
    const float g = plane_params(3).gear_height;
    const vec4 red = hex_color(0xd63b3b), white = hex_color(0xf5f2ea), dark = hex_color(0x3a2f2f);
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
                fuselage({{-3.1f, 0.04f, 0.1f, 0.32f}, {-2.2f, 0.22f, 0.28f, 0.2f}, {-1.6f, 0.34f, 0.42f, 0.13f},
                          {-1.0f, 0.45f, 0.55f, 0.06f}, {0.3f, 0.52f, 0.62f, 0.0f}, {1.5f, 0.54f, 0.6f, 0.0f},
                          {2.4f, 0.5f, 0.52f, -0.02f}, {2.75f, 0.38f, 0.4f, -0.04f}},
                         g),
                glm::mat4(1.0f), [=](vec3 c, vec3) {
                    // The rings at -2.2, -1.6 and -1.0 exist to bound the colours: the pair
                    // centred at -1.9 turns white and the one at -1.3 stays red. The cowl pair,
                    // centred at 2.575, is white as well.
                    if (c.z > -2.2f && c.z < -1.0f) return (c.z < -1.6f) ? white : red;
                    return c.z > 2.4f ? white : red;
                });
    const FacePaint bands = [=](vec3 c, vec3) {
        // The band width is one piece of the lower wing, 3.7 / 5 = 0.74, so pieces 1 and 3 of its
        // skin come out white. The upper wing's pieces are 0.76 wide, yet their skin triangles
        // still fall into the matching bands.
        const int band = static_cast<int>(std::abs(c.x) / 0.74f);
        return band % 2 == 1 ? white : red;
    };
    add_wings(m, {0.0f, g - 0.45f, 1.2f}, 1.25f, 1.15f, 3.7f, 0.05f, 0.12f, 3.0f, bands, 5);
    add_wings(m, {0.0f, g + 1.05f, 1.6f}, 1.25f, 1.15f, 3.8f, 0.05f, 0.12f, 1.0f, bands, 5);
    for (float s : {1.0f, -1.0f}) {
        append_strut(m, {s * 0.3f, g + 0.5f, 1.1f}, {s * 0.7f, g + 1.06f, 1.2f}, 0.035f, dark);
        append_strut(m, {s * 0.3f, g + 0.5f, 0.45f}, {s * 0.7f, g + 1.06f, 0.85f}, 0.035f, dark);
        // The ends follow each wing's dihedral at x = 2.9: the lower wing has risen 0.15 from g -
        // 0.45 to about g - 0.3, the upper 0.05 from g + 1.05 to g + 1.1. Changing a dihedral or
        // root height moves these points.
        append_strut(m, {s * 2.9f, g - 0.3f, 0.75f}, {s * 2.9f, g + 1.1f, 1.1f}, 0.05f, dark);
        append_strut(m, {s * 2.9f, g - 0.3f, 0.1f}, {s * 2.9f, g + 1.1f, 0.5f}, 0.05f, dark);
    }
    add_wings(m, {0.0f, g + 0.2f, -2.6f}, 0.8f, 0.55f, 1.4f, 0.1f, 0.1f, 0.0f, solid(white));
    add_fin(m, {0.0f, g + 0.22f, -2.5f}, 0.9f, 0.55f, 1.0f, 0.45f, [=](vec3 c, vec3) { return c.y > g + 0.9f ? white : red; });
    add_canopy(m, {0.0f, g + 0.58f, -0.15f}, {0.36f, 0.22f, 0.4f});
    append(m, make_sphere(1.0f, 12, 6), pose_matrix({0.0f, g + 0.55f, -0.75f}, {}, {0.18f, 0.3f, 0.35f}), red);
    for (float s : {1.0f, -1.0f}) {
        add_gear(m, {s * 0.3f, g - 0.5f, 1.3f}, {s * 0.95f, 0.26f, 1.4f}, 0.26f, 0.14f);
        add_spat(m, {s * 0.95f, 0.26f, 1.4f}, 0.26f, white);
    }
    add_tail_wheel(m, {0.0f, g + 0.25f, -2.9f}, {0.0f, 0.1f, -2.98f}, 0.1f, red);
    p.engines = {{{0.0f, g - 0.04f, 2.75f}}};
    p.prop = {2, 0.9f, 0.2f, 0.4f, white};
    return p;
}

// 4: twin-engined light transport, white and teal, props on the wings.
PlaneParts twin() {
    const float g = plane_params(4).gear_height;
    const vec4 white = hex_color(0xf4f4f1), teal = hex_color(0x2a9d8f), grey = hex_color(0xc3c9cf);
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
                fuselage({{-5.2f, 0.05f, 0.12f, 0.45f}, {-3.8f, 0.3f, 0.38f, 0.3f}, {-1.8f, 0.66f, 0.78f, 0.1f},
                          {0.3f, 0.78f, 0.9f, 0.0f}, {2.4f, 0.76f, 0.86f, 0.0f}, {3.8f, 0.58f, 0.62f, -0.08f},
                          {4.9f, 0.3f, 0.32f, -0.14f}, {5.25f, 0.04f, 0.05f, -0.15f}},
                         g, 22),
                glm::mat4(1.0f), [=](vec3 c, vec3) {
                    const float y = c.y - g;
                    // Below the nose tip, rules are taken in order: grey belly, teal line, then
                    // the tip. The limit of 4.6 lies between pair centres 4.35 and 5.075, so just
                    // the last two rings bound the teal tip.
                    if (y < -0.45f) return grey;
                    if (y > -0.25f && y < -0.05f) return teal;
                    return c.z > 4.6f ? teal : white;
                });
    // Eight pieces of 0.825: the last begins at 5.775 and its skin triangles are centred from 6.05
    // on, beyond the limit of 5.9.
    add_wings(m, {0.0f, g - 0.55f, 1.5f}, 2.2f, 1.2f, 6.6f, 0.4f, 0.15f, 5.0f,
              [=](vec3 c, vec3) { return std::abs(c.x) > 5.9f ? teal : white; }, 8);
    // Nacelle, main gear and propeller hubs all take their height from this value and their x from
    // 2.4, so an engine can be moved without leaving its leg behind if the 2.4 is changed
    // everywhere.
    const float nac_y = g - 0.3f;
    for (float s : {1.0f, -1.0f}) {
        add_body(m,
                    make_loft({{-1.3f, 0.05f, 0.08f, 0.05f}, {-0.3f, 0.3f, 0.32f, 0.0f}, {1.0f, 0.42f, 0.44f, 0.0f},
                               {2.3f, 0.4f, 0.42f, 0.0f}, {2.9f, 0.28f, 0.3f, -0.02f}},
                              16),
                    pose_matrix({s * 2.4f, nac_y, 0.0f}), [=](vec3 c, vec3) { return c.z > 2.3f ? teal : white; });
        add_gear(m, {s * 2.4f, nac_y - 0.4f, 0.8f}, {s * 2.4f, 0.36f, 0.8f}, 0.36f, 0.2f);
    }
    add_wings(m, {0.0f, g + 0.3f, -4.2f}, 1.3f, 0.8f, 2.6f, 0.35f, 0.1f, 0.0f, solid(white));
    add_fin(m, {0.0f, g + 0.35f, -3.85f}, 1.7f, 0.9f, 1.9f, 1.0f, [=](vec3 c, vec3) { return c.y > g + 1.6f ? teal : white; });
    add_canopy(m, {0.0f, g + 0.42f, 2.7f}, {0.62f, 0.45f, 0.95f});
    // The panes' outer faces are at x = 0.78, while the hull at this height is at most about 0.76
    // wide from the middle. Less than that and the glass would vanish into the skin.
    add_windows(m, 0.74f, g + 0.22f, -1.5f, 1.5f, 5, {0.04f, 0.16f, 0.22f});
    add_gear(m, {0.0f, g - 0.6f, 4.0f}, {0.0f, 0.3f, 4.0f}, 0.3f, 0.16f);
    p.engines = {{{2.4f, nac_y - 0.02f, 2.9f}}, {{-2.4f, nac_y - 0.02f, 2.9f}}};
    p.prop = {3, 1.0f, 0.22f, 0.45f, teal};
    return p;
}

// 5: air racer, orange with a black chequered cowl and a bubble canopy far back.
PlaneParts racer() {
    const float g = plane_params(5).gear_height;
    const vec4 orange = hex_color(0xf08a24), black = hex_color(0x26272b), white = hex_color(0xf5f3ee);
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
                fuselage({{-3.4f, 0.04f, 0.1f, 0.3f}, {-2.4f, 0.24f, 0.3f, 0.18f}, {-1.0f, 0.46f, 0.54f, 0.06f},
                          {0.4f, 0.55f, 0.62f, 0.0f}, {1.7f, 0.55f, 0.6f, 0.0f}, {2.2f, 0.52f, 0.56f, 0.0f},
                          {2.65f, 0.46f, 0.5f, 0.0f}, {3.1f, 0.34f, 0.36f, 0.0f}},
                         g, 20),
                glm::mat4(1.0f), [=](vec3 c, vec3) {
                    const float y = c.y - g;
                    if (c.z > 1.7f && c.z < 2.65f) {
                        // The chequers need the fuselage's 20 segments: each angular step is one
                        // quad, and the even count lets the pattern close without two like squares
                        // meeting. A quad 9 degrees above +x gives 189 / 18 = 10.5, so column 10,
                        // which is black in the first ring pair and white in the second.
                        const float a = std::atan2(y, c.x) + pi;
                        const int around = static_cast<int>(a / (2.0f * pi / 20.0f));
                        // The ring at 2.2 splits the cowl into two rows, with centres at 1.95 and
                        // 2.425.
                        const int along = c.z < 2.2f ? 0 : 1;
                        return (around + along) % 2 == 0 ? black : white;
                    }
                    if (y > -0.08f && y < 0.1f) return white;
                    if (y > -0.16f && y < -0.08f) return black;
                    return orange;
                });
    // Pieces of 0.74: the last starts at 2.96, and its skin triangles begin at about 3.21, past
    // the limit of 3.0.
    add_wings(m, {0.0f, g - 0.35f, 1.35f}, 1.7f, 0.8f, 3.7f, 0.55f, 0.12f, 4.0f,
              [=](vec3 c, vec3) { return std::abs(c.x) > 3.0f ? black : orange; }, 5);
    add_wings(m, {0.0f, g + 0.15f, -2.8f}, 0.8f, 0.45f, 1.3f, 0.2f, 0.1f, 0.0f, solid(orange));
    add_fin(m, {0.0f, g + 0.18f, -2.6f}, 1.05f, 0.45f, 1.05f, 0.65f, [=](vec3 c, vec3) { return c.y > g + 0.95f ? black : orange; });
    add_canopy(m, {0.0f, g + 0.5f, -0.6f}, {0.38f, 0.36f, 0.75f});
    for (float s : {1.0f, -1.0f}) {
        add_gear(m, {s * 0.6f, g - 0.45f, 0.95f}, {s * 1.1f, 0.24f, 0.9f}, 0.24f, 0.13f);
        add_spat(m, {s * 1.1f, 0.24f, 0.9f}, 0.24f, orange);
    }
    add_tail_wheel(m, {0.0f, g + 0.22f, -3.1f}, {0.0f, 0.1f, -3.2f}, 0.1f, orange);
    p.engines = {{{0.0f, g, 3.1f}}};
    p.prop = {3, 0.9f, 0.3f, 0.7f, black};
    return p;
}

// 6: piston fighter of old, olive over grey, with invasion stripes and a four-blade prop.
PlaneParts warbird() {
    const float g = plane_params(6).gear_height;
    const vec4 olive = hex_color(0x66724a), grey = hex_color(0xb9bfc4), white = hex_color(0xf0efe9),
               black = hex_color(0x25262a), yellow = hex_color(0xf2c12e);
    auto stripes = [=](float t, vec4 otherwise) {
        // t counts metres from the first stripe's edge; 1.5 m holds five stripes of 0.3, starting
        // and ending in white. Outside that range the surrounding colour is handed back. The lower
        // limit also matters because a cast to int rounds small negatives to 0.
        if (t < 0.0f || t >= 1.5f) return otherwise;
        return static_cast<int>(t / 0.3f) % 2 == 0 ? white : black;
    };
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
                fuselage({{-4.9f, 0.04f, 0.14f, 0.45f}, {-3.6f, 0.26f, 0.4f, 0.28f}, {-3.3f, 0.3f, 0.46f, 0.25f},
                          {-3.0f, 0.34f, 0.52f, 0.22f}, {-2.7f, 0.38f, 0.57f, 0.19f}, {-2.4f, 0.42f, 0.62f, 0.16f},
                          {-1.6f, 0.55f, 0.75f, 0.08f}, {0.2f, 0.68f, 0.85f, 0.0f}, {2.0f, 0.66f, 0.82f, 0.0f},
                          {3.4f, 0.58f, 0.66f, 0.0f}, {4.2f, 0.45f, 0.48f, 0.0f}},
                         g, 20),
                glm::mat4(1.0f), [=](vec3 c, vec3) {
                    if (c.z > 3.4f) return yellow;
                    const vec4 base = c.y - g < -0.3f ? grey : olive;
                    // The tail rings from -3.6 to -2.4 are 0.3 apart to match the stripes. Their
                    // pair centres give t = 0.15, 0.45, 0.75 and 1.05: white, black, white, black.
                    // The z limits end the pattern there, before the fifth.
                    return c.z > -3.9f && c.z < -2.4f ? stripes(c.z + 3.6f, base) : base;
                });
    // The scoop's centre line is level with the deepest point of the belly, so its upper half is
    // sunk into the fuselage.
    append(m, make_loft({{-2.3f, 0.05f, 0.05f, 0.0f}, {-1.2f, 0.3f, 0.28f, 0.0f}, {0.0f, 0.32f, 0.3f, 0.05f}, {0.6f, 0.22f, 0.2f, 0.12f}}, 14),
           pose_matrix({0.0f, g - 0.85f, 0.0f}), grey);
    // Fourteen pieces of 0.4 m: the stripes are pieces 5 to 9.
    add_wings(m, {0.0f, g - 0.55f, 1.6f}, 2.7f, 1.3f, 5.6f, 0.5f, 0.14f, 6.0f,
              [=](vec3 c, vec3 n) {
                  // Triangle centres of the skin lie a third of a piece from its edges, so
                  // rounding in the division cannot shift them to a neighbour. Pieces 5 to 9 cover
                  // 2.0 to 4.0 m from the middle, with white on the odd ones.
                  const int piece = static_cast<int>(std::abs(c.x) / 0.4f);
                  if (piece >= 5 && piece <= 9) return piece % 2 == 1 ? white : black;
                  return n.y < -0.3f ? grey : olive;
              },
              14);
    add_wings(m, {0.0f, g + 0.25f, -3.9f}, 1.2f, 0.7f, 2.1f, 0.3f, 0.1f, 0.0f, solid(olive));
    add_fin(m, {0.0f, g + 0.28f, -3.7f}, 1.5f, 0.7f, 1.55f, 0.8f, solid(olive));
    add_canopy(m, {0.0f, g + 0.66f, -0.2f}, {0.42f, 0.42f, 0.9f});
    for (float s : {1.0f, -1.0f}) add_gear(m, {s * 1.5f, g - 0.6f, 1.45f}, {s * 1.9f, 0.38f, 1.3f}, 0.38f, 0.2f);
    add_tail_wheel(m, {0.0f, g + 0.33f, -4.45f}, {0.0f, 0.14f, -4.5f}, 0.14f, grey);
    p.engines = {{{0.0f, g, 4.2f}}};
    p.prop = {4, 1.65f, 0.3f, 0.75f, yellow};
    return p;
}

// 7: business jet with a T-tail and two engines at the tail, white with a navy and gold cheatline.
PlaneParts business_jet() {
    const float g = plane_params(7).gear_height;
    const vec4 white = hex_color(0xf6f6f3), navy = hex_color(0x2b3f66), gold = hex_color(0xcfa14e),
               grey = hex_color(0xc4c9cf);
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
                fuselage({{-7.5f, 0.1f, 0.2f, 0.55f}, {-6.0f, 0.4f, 0.5f, 0.4f}, {-4.0f, 0.8f, 0.88f, 0.12f},
                          {-2.0f, 0.95f, 1.0f, 0.0f}, {2.5f, 0.95f, 1.0f, 0.0f}, {4.8f, 0.85f, 0.85f, -0.05f},
                          {5.5f, 0.74f, 0.7f, -0.09f}, {6.3f, 0.55f, 0.5f, -0.15f}, {7.2f, 0.2f, 0.18f, -0.22f},
                          {7.5f, 0.04f, 0.04f, -0.24f}},
                         g, 24),
                glm::mat4(1.0f), [=](vec3 c, vec3 n) {
                    const float y = c.y - g;
                    // The windscreen is painted on the hull rather than added as a bubble. It
                    // needs the ring pair from 4.8 to 5.5, centred at 5.15, and takes the quads
                    // there that face upward and lie high enough. It comes first so that no body
                    // colour claims them.
                    if (c.z > 4.8f && c.z < 5.5f && n.y > 0.3f && y > 0.25f) return glass;
                    if (y < -0.55f) return grey;
                    if (y > -0.32f && y < -0.18f) return gold;
                    if (y > -0.18f && y < 0.05f) return navy;
                    return white;
                });
    add_windows(m, 0.92f, g + 0.22f, -2.8f, 2.4f, 7, {0.03f, 0.15f, 0.19f});
    // One piece is enough, since the wing has a single colour.
    add_wings(m, {0.0f, g - 0.65f, 1.6f}, 3.2f, 1.0f, 6.6f, 2.6f, 0.11f, 4.0f, solid(white), 1);
    for (float s : {1.0f, -1.0f}) {
        // Repeats the wing's own numbers (root height, span, dihedral, leading edge and sweep) to
        // find its tip, about 0.46 above the root. x stops at 6.55, 0.05 short of the tip, so that
        // the winglet overlaps the wing. Edit both places together.
        const vec3 tip{s * 6.55f, g - 0.65f + 6.6f * std::tan(4.0f * pi / 180.0f), 1.6f - 2.6f};
        // 80 degrees on the +x side and 100 on the other lean both winglets outward by 10 degrees.
        add_painted(m, make_wing_panel(0.95f, 0.45f, 1.1f, 0.6f, 0.1f), pose_matrix(tip, {0, 0, s > 0 ? 80.0f : 100.0f}),
                    solid(navy));
        // These rings are already given in the model's z, so the pose shifts just x and y. The
        // paint blackens the flat front cap at -2.8 as the intake, and the curved sides fail the
        // test on n.z.
        add_body(m, make_loft({{-5.8f, 0.33f, 0.33f, 0.0f}, {-5.0f, 0.42f, 0.42f, 0.0f}, {-3.6f, 0.45f, 0.45f, 0.0f}, {-2.8f, 0.42f, 0.42f, 0.0f}}, 16),
                    pose_matrix({s * 1.6f, g + 0.45f, 0.0f}),
                    [=](vec3 c, vec3 n) { return n.z > 0.9f && c.z > -2.9f ? soot : white; });
        // The pylon spans x from 0.5 to 1.4. The nacelle's inner side is at 1.15 and the hull is
        // narrower than 0.8 here, so both ends are buried.
        append(m, make_box({0.45f, 0.07f, 0.6f}), pose_matrix({s * 0.95f, g + 0.42f, -4.4f}), white);
    }
    add_fin(m, {0.0f, g + 0.4f, -4.3f}, 3.0f, 1.7f, 2.9f, 2.0f, solid(navy), 0.1f);
    // The fin ends at g + 3.3, so the tailplane at g + 3.25 cuts slightly into its tip.
    add_wings(m, {0.0f, g + 3.25f, -6.1f}, 1.5f, 0.8f, 2.6f, 1.0f, 0.09f, 0.0f, solid(white));
    for (float s : {1.0f, -1.0f}) add_gear(m, {s * 1.6f, g - 0.6f, -0.4f}, {s * 1.6f, 0.36f, -0.4f}, 0.36f, 0.22f);
    add_gear(m, {0.0f, g - 0.8f, 5.2f}, {0.0f, 0.28f, 5.2f}, 0.28f, 0.16f);
    p.engines = {{{1.6f, g + 0.45f, -5.8f}}, {{-1.6f, g + 0.45f, -5.8f}}};
    p.nozzle_radius = 0.3f;
    return p;
}

// 8: tandem-seat jet trainer, white with red nose, tail and wing tips.
PlaneParts jet_trainer() {
    const float g = plane_params(8).gear_height;
    const vec4 white = hex_color(0xf5f5f2), red = hex_color(0xd0342c), blue = hex_color(0x2a4f9a);
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
                fuselage({{-5.75f, 0.36f, 0.36f, 0.15f}, {-4.5f, 0.52f, 0.58f, 0.15f}, {-2.5f, 0.7f, 0.8f, 0.1f},
                          {0.0f, 0.7f, 0.8f, 0.05f}, {2.0f, 0.62f, 0.72f, 0.0f}, {3.6f, 0.45f, 0.5f, -0.05f},
                          {4.9f, 0.2f, 0.22f, -0.1f}, {5.75f, 0.02f, 0.02f, -0.12f}},
                         g, 20),
                glm::mat4(1.0f), [=](vec3 c, vec3) {
                    const float y = c.y - g;
                    // Both ring pairs ahead of 3.6 turn red, and testing them first keeps the blue
                    // line off the nose.
                    if (c.z > 3.6f) return red;
                    if (y > -0.2f && y < -0.05f) return blue;
                    return white;
                });
    // The intake pods are centred on the hull's flank at x = 0.7, so roughly their outer halves
    // show. The front cap, facing +z at 1.4, is painted dark as the opening.
    for (float s : {1.0f, -1.0f})
        add_body(m, make_loft({{-0.6f, 0.05f, 0.1f, 0.0f}, {0.2f, 0.25f, 0.35f, 0.0f}, {1.4f, 0.28f, 0.38f, 0.0f}}, 14),
                    pose_matrix({s * 0.7f, g + 0.05f, 0.0f}),
                    [=](vec3 c, vec3 n) { return n.z > 0.9f && c.z > 1.3f ? soot : white; });
    // Six pieces of about 0.717: the last starts at 3.58 with skin centres from 3.82, so 3.7 picks
    // out the tip.
    add_wings(m, {0.0f, g - 0.5f, 0.4f}, 2.8f, 1.1f, 4.3f, 1.7f, 0.1f, 2.0f,
              [=](vec3 c, vec3) { return std::abs(c.x) > 3.7f ? red : white; }, 6);
    add_wings(m, {0.0f, g + 0.05f, -3.9f}, 1.5f, 0.6f, 2.1f, 1.0f, 0.08f, 8.0f, solid(white));
    add_fin(m, {0.0f, g + 0.5f, -3.2f}, 2.2f, 0.8f, 1.9f, 1.6f, solid(red), 0.1f);
    add_canopy(m, {0.0f, g + 0.68f, 1.8f}, {0.48f, 0.45f, 1.6f});
    for (float s : {1.0f, -1.0f}) add_gear(m, {s * 1.5f, g - 0.5f, -0.6f}, {s * 1.5f, 0.3f, -0.6f}, 0.3f, 0.16f);
    add_gear(m, {0.0f, g - 0.55f, 3.4f}, {0.0f, 0.24f, 3.4f}, 0.24f, 0.13f);
    // The nozzle mesh reaches 0.2 ahead of its spot. At -5.7 its front is at -5.5, inside the tail
    // that ends at -5.75, and its front radius of about 0.347 fits within the tail's 0.36.
    p.engines = {{{0.0f, g + 0.15f, -5.7f}}};
    p.nozzle_radius = 0.34f;
    return p;
}

// 9: fighter jet: a blended body, delta wings, twin canted fins, grey camouflage.
PlaneParts fighter_jet() {
    const float g = plane_params(9).gear_height;
    const vec4 light = hex_color(0x939da8), dark = hex_color(0x6a7480), belly = hex_color(0xb8bfc7),
               radome = hex_color(0x4a5058);
    // Chosen by facing alone, not by place, so hull, intakes, wings and fins can share it and
    // shade into one another at the joints.
    const FacePaint camo = [=](vec3, vec3 n) {
        if (n.y < -0.35f) return belly;
        return n.y > 0.55f ? dark : light;
    };
    PlaneParts p;
    MeshData& m = p.body;
    // Rings up to 1.35 wide but 0.75 high, as half sizes, give the flat blended shape. Both ring
    // pairs beyond z = 5.6 take the radome colour ahead of the camouflage.
    add_body(m,
                fuselage({{-7.4f, 0.5f, 0.48f, 0.1f}, {-6.2f, 0.8f, 0.6f, 0.1f}, {-4.0f, 1.25f, 0.72f, 0.05f},
                          {-1.0f, 1.35f, 0.75f, 0.05f}, {1.5f, 1.0f, 0.72f, 0.05f}, {3.5f, 0.6f, 0.6f, 0.0f},
                          {5.6f, 0.4f, 0.4f, -0.05f}, {6.9f, 0.2f, 0.2f, -0.08f}, {7.6f, 0.03f, 0.03f, -0.09f}},
                         g, 22),
                glm::mat4(1.0f), [=](vec3 c, vec3 n) { return c.z > 5.6f ? radome : camo(c, n); });
    for (float s : {1.0f, -1.0f})
        add_body(m, make_loft({{-2.6f, 0.05f, 0.05f, 0.0f}, {-1.0f, 0.4f, 0.32f, 0.0f}, {2.2f, 0.42f, 0.36f, 0.0f}}, 14),
                    pose_matrix({s * 1.0f, g - 0.28f, 0.0f}),
                    [=](vec3 c, vec3 n) { return n.z > 0.9f && c.z > 2.1f ? soot : camo(c, n); });
    // Six metres of root chord with 4.4 of sweep bring the trailing edge to z = -4.4 at the root
    // and -4.1 at the tip, nearly straight across. The negative dihedral lowers the tip by about
    // 0.19. The light patches start with the fourth piece, at 3.975.
    add_wings(m, {0.0f, g - 0.05f, 1.6f}, 6.0f, 1.3f, 5.3f, 4.4f, 0.06f, -2.0f,
              [=](vec3 c, vec3 n) { return std::abs(c.x) > 4.0f && n.y > 0.0f ? light : camo(c, n); }, 4);
    add_wings(m, {0.0f, g - 0.05f, -5.0f}, 2.2f, 0.9f, 3.0f, 1.5f, 0.05f, 0.0f, camo, 2);
    // Angles of 75 and 105 degrees tilt the two fins 15 degrees outward, each from its own root at
    // x = 0.85.
    for (float s : {1.0f, -1.0f})
        add_painted(m, make_wing_panel(2.6f, 1.0f, 2.3f, 1.8f, 0.06f), pose_matrix({s * 0.85f, g + 0.4f, -3.8f}, {0, 0, s > 0 ? 75.0f : 105.0f}),
                    [=](vec3 c, vec3 n) { return c.y > g + 2.3f ? radome : camo(c, n); });
    add_canopy(m, {0.0f, g + 0.6f, 3.4f}, {0.45f, 0.45f, 1.5f});
    for (float s : {1.0f, -1.0f}) add_gear(m, {s * 1.3f, g - 0.6f, -1.8f}, {s * 1.4f, 0.38f, -1.8f}, 0.38f, 0.22f);
    add_gear(m, {0.0f, g - 0.5f, 4.2f}, {0.0f, 0.3f, 4.2f}, 0.3f, 0.16f);
    p.engines = {{{0.0f, g + 0.1f, -7.35f}}};
    p.nozzle_radius = 0.5f;
    return p;
}

// The order has to match infos and the indices the recipes pass to plane_params. After clamping,
// the default case stands for index 9; a plane added without its own case here would get the
// fighter's shape.
PlaneParts build_plane(int index) {
    switch (clamp_index(index)) {
    case 0: return trainer();
    case 1: return bush_plane();
    case 2: return tourer();
    case 3: return aerobat();
    case 4: return twin();
    case 5: return racer();
    case 6: return warbird();
    case 7: return business_jet();
    case 8: return jet_trainer();
    default: return fighter_jet();
    }
}

// From this far (m) a plane is drawn without its small parts, and its props and nozzles not at all.
constexpr float plane_coarse_from = 180.0f;
constexpr float plane_piece_far = 0.9f;   // m: the parts it loses

struct PlaneMeshes {
    SharedMesh body;
    SharedMesh far_body;
    SharedMesh spinner;   // prop or nozzle
    std::vector<EngineSpot> engines;
};

PlaneMeshes make_plane_meshes(int index) {
    PlaneParts parts = build_plane(index);
    PlaneMeshes c;
    // The far body must be made first, because the next line moves the mesh out of parts.
    c.far_body = share_mesh(without_small_pieces(parts.body, plane_piece_far));
    c.body = share_mesh(std::move(parts.body));
    c.spinner = share_mesh(infos[clamp_index(index)].jet ? make_nozzle(parts.nozzle_radius) : make_prop(parts.prop));
    c.engines = parts.engines;
    return c;
}

// Every model is made the first time any is asked for (a flight scene shows them all), each on
// its own thread: the models share nothing while they are made.
std::array<PlaneMeshes, plane_count> make_all_plane_meshes() {
    std::array<PlaneMeshes, plane_count> all;
    std::array<std::future<PlaneMeshes>, plane_count> made;
    // Starts at 1 because the calling thread makes plane 0 itself while the others run.
    for (int i = 1; i < plane_count; ++i) {
        try {
            // The async policy forces a thread of its own, and throws system_error when none can
            // be started. A default policy might put the work off until get().
            made[static_cast<std::size_t>(i)] = std::async(std::launch::async, make_plane_meshes, i);
        } catch (const std::system_error&) {
            break;   // no more threads to be had: the rest are made here
        }
    }
    for (int i = 0; i < plane_count; ++i) {
        std::future<PlaneMeshes>& f = made[static_cast<std::size_t>(i)];
        // A future is invalid for plane 0 and for those that got no thread, which are made here in
        // turn. get() waits for the others and passes on an exception thrown while a model was
        // made.
        all[static_cast<std::size_t>(i)] = f.valid() ? f.get() : make_plane_meshes(i);
    }
    return all;
}

const PlaneMeshes& plane_meshes(int index) {
    // The language runs this initialiser once and makes other callers wait for it. Nothing called
    // from make_plane_meshes may use plane_meshes, since a building thread would then wait for the
    // very cache it is helping to fill.
    static const std::array<PlaneMeshes, plane_count> cache = make_all_plane_meshes();
    return cache[static_cast<std::size_t>(clamp_index(index))];
}

}  // namespace

const PlaneModelInfo& plane_model_info(int index) { return infos[clamp_index(index)]; }

// Shares ownership of the cached body. The first call pays for building all the planes, not just
// this one.
SharedMesh plane_body_mesh(int index) { return plane_meshes(index).body; }

// Assembles one plane from the cached meshes: the root carries the body, and each engine becomes a
// child. Copies of a plane share their meshes, so further ones cost just scene objects.
SceneObject& make_plane_model(Engine& engine, int index, SceneObject* parent, std::string name) {
    const PlaneMeshes& meshes = plane_meshes(index);
    const PlaneModelInfo& info = plane_model_info(index);
    SceneObject& root = engine.create(name.empty() ? info.name : std::move(name), parent);
    MeshRenderer& body = root.add<MeshRenderer>();
    body.mesh = meshes.body;
    body.lods = {{meshes.far_body, plane_coarse_from}};
    // An empty mesh as the distant level makes a prop or nozzle disappear at the same distance at
    // which the body switches to its plainer form.
    const std::vector<MeshLod> no_spinner{{std::make_shared<const MeshData>(), plane_coarse_from}};
    for (std::size_t i = 0; i < meshes.engines.size(); ++i) {
        std::string suffix;
        // The first engine has no suffix and the second gets "_2", giving "prop" and "prop_2".
        if (i > 0) suffix.append("_").append(std::to_string(i + 1));
        if (info.jet) {
            // The nozzle mesh is already modelled along z, so it needs a position but no turn and
            // no mount.
            SceneObject& nozzle = engine.create("nozzle" + suffix, &root);
            nozzle.set_local_position(meshes.engines[i].at);
            MeshRenderer& r = nozzle.add<MeshRenderer>();
            r.mesh = meshes.spinner;
            r.lods = no_spinner;
        } else {
            // The mount holds the fixed quarter turn, so the prop below it starts without rotation
            // and can be spun about its own y. Combining both in one object would mean working the
            // turn into each spin step.
            SceneObject& mount = engine.create("prop_mount" + suffix, &root);
            mount.set_local_position(meshes.engines[i].at);
            mount.set_local_euler_angles({90.0f, 0.0f, 0.0f});   // the mount's +y along the nose
            SceneObject& prop = engine.create("prop" + suffix, &mount);
            MeshRenderer& r = prop.add<MeshRenderer>();
            r.mesh = meshes.spinner;
            r.lods = no_spinner;
        }
    }
    return root;
}

// Looks two levels down, since props hang under their mounts; the mounts share the "prop" prefix
// but are direct children and so are not picked up. A model built here with nozzles gives an empty
// list. The pointers are borrowed from the plane.
std::vector<SceneObject*> plane_props(const SceneObject& plane) {
    std::vector<SceneObject*> out;
    for (SceneObject* mount : plane.children())
        for (SceneObject* c : mount->children())
            if (c->name().rfind("prop", 0) == 0) out.push_back(c);
    return out;
}

}  // namespace nq
