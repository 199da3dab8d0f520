/*
 * Builds the planes' meshes from code and puts them into a scene. A record's airframe picks a
 * builder, which fills a PlaneParts with one painted body mesh, the engine positions and the size
 * of the prop or nozzle. plane_meshes turns that into shared meshes and keeps them in a cache
 * behind a lock, keyed by airframe, colours and gear height. make_plane, plane_shape and
 * plane_body_mesh read from that cache, building on a first request, and prepare_plane_models
 * fills it ahead of time on several threads. Models have the nose along +z, and their wheels touch
 * y = 0.
 */
#include "content/planes/plane_model.h"

#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/core/threads.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <tuple>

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

// What every part of a model is coloured and placed by.
struct Look {
    float gear_height;  // m: the fuselage's axis above the wheels' contact
    vec4 body, trim;
};

// The part is moved into place before it is painted, so a paint function sees positions and
// normals in the model's frame. That is why the builders can compare a height with the fuselage
// axis, or a sideways distance with a wing's span.
void add_painted(MeshData& body, const MeshData& part, const glm::mat4& t, const FacePaint& paint) {
    MeshData moved;
    append(moved, part, t);
    paint_faces(moved, paint);
    append(body, moved, glm::mat4(1.0f));
}

// A fuselage or nacelle loft, painted quad by quad.
void add_body(MeshData& body, const MeshData& loft, const glm::mat4& t, const FacePaint& paint) {
    // Same order as add_painted, but with one colour for a whole quad, so that a stripe or a
    // chequer doesn't break along the quads' diagonals.
    MeshData moved;
    append(moved, loft, t);
    paint_quads(moved, paint);
    append(body, moved, glm::mat4(1.0f));
}

FacePaint solid(vec4 c) {
    return [c](vec3, vec3) { return c; };
}

// A tyre with a light hub; the axle along x.
void add_wheel(MeshData& m, vec3 centre, float radius, float width) {
    append(m, make_cylinder(radius, width, 14), pose_matrix(centre, {0, 0, 90}), tyre);
    // The hub is a little wider than the tyre, so its ends stand proud of the tyre's flat sides
    // and stay visible.
    append(m, make_cylinder(radius * 0.5f, width + 0.03f, 10), pose_matrix(centre, {0, 0, 90}), hub);
}

// A wheel on a leg from `top` (inside the airframe) down to the axle.
void add_gear(MeshData& m, vec3 top, vec3 wheel, float radius, float width) {
    // The leg ends 0.3 of a radius above the axle, hidden inside the tyre.
    append_strut(m, top, wheel + vec3(0.0f, radius * 0.3f, 0.0f), 0.05f, leg);
    add_wheel(m, wheel, radius, width);
}

// A taildragger's small tail wheel under a slim fairing in the body's colour, which in the air
// reads as a keel under the tail.
void add_tail_wheel(MeshData& m, vec3 top, vec3 wheel, float radius, vec4 colour) {
    // The fairing stops 0.8 of a radius above the axle, just inside the top of the wheel. It
    // narrows from 0.6 m long at the top to 0.22 m at the foot.
    const vec3 bottom = wheel + vec3(0.0f, radius * 0.8f, 0.0f);
    append(m,
           make_hull({top + vec3(-0.03f, 0.0f, 0.35f), top + vec3(-0.03f, 0.0f, -0.25f),
                      bottom + vec3(-0.02f, 0.0f, -0.1f), bottom + vec3(-0.02f, 0.0f, 0.12f)},
                     {top + vec3(0.03f, 0.0f, 0.35f), top + vec3(0.03f, 0.0f, -0.25f),
                      bottom + vec3(0.02f, 0.0f, -0.1f), bottom + vec3(0.02f, 0.0f, 0.12f)}),
           glm::mat4(1.0f), colour);
    add_wheel(m, wheel, radius, radius * 0.6f);
}

// A wheel fairing over the upper part of a wheel.
void add_spat(MeshData& m, vec3 wheel, float radius, vec4 color) {
    // The ellipsoid reaches from 0.65 of a radius below the axle to 1.25 above it, so the lowest
    // third or so of the wheel shows. Callers must pass the same centre and radius as they gave
    // add_gear.
    append(m, make_sphere(1.0f, 14, 8),
           pose_matrix(wheel + vec3(0.0f, radius * 0.3f, 0.0f), {}, {0.16f, radius * 0.95f, radius * 2.1f}), color);
}

// A canopy or windscreen bubble: dark glass with the sky glinting on its top.
void add_canopy(MeshData& m, vec3 centre, vec3 half) {
    // A normal with y above 0.75 lies within about 41 degrees of straight up, which keeps the
    // light colour to the crown of the bubble.
    add_painted(m, make_sphere(1.0f, 18, 10), pose_matrix(centre, {}, half),
                [](vec3, vec3 n) { return n.y > 0.75f ? glass_glint : glass; });
}

// A row of cabin windows on both sides of a cylindrical stretch of fuselage.
void add_windows(MeshData& m, float x, float y, float z_from, float z_to, int count, vec3 half) {
    for (int i = 0; i < count; ++i) {
        // Both ends of the range get a window: 5 windows from -1.5 to 1.5 stand 0.75 m apart. A
        // single window sits at z_from, which also avoids dividing by zero.
        const float z =
            count > 1 ? z_from + (z_to - z_from) * static_cast<float>(i) / static_cast<float>(count - 1) : z_from;
        for (float side : {1.0f, -1.0f}) append(m, make_box(half), pose_matrix({side * x, y, z}), glass);
    }
}

// A vertical fin: a wing panel stood on its root, span up.
void add_fin(MeshData& m, vec3 root_le, float root_chord, float tip_chord, float height, float sweep,
             const FacePaint& paint, float thickness = 0.12f) {
    // A quarter turn about z takes the panel's span from +x to +y. The root's leading edge is the
    // anchor, with the chord running back from it towards -z.
    add_painted(m, make_wing_panel(root_chord, tip_chord, height, sweep, thickness), pose_matrix(root_le, {0, 0, 90}),
                paint);
}

// Left and right panels from the fuselage's middle; `pieces` bands for painting.
void add_wings(MeshData& m, vec3 root_le, float root_chord, float tip_chord, float span, float sweep, float thickness,
               float dihedral, const FacePaint& paint, int pieces = 1) {
    // The pair is painted after both sides are in place, so paint functions take abs(x) to treat
    // left and right alike. A face has one colour, so a trim edge can only fall where two pieces
    // meet; with one piece there is no place for a tip band.
    MeshData pair;
    append_wing_pair(pair, make_wing_panel(root_chord, tip_chord, span, sweep, thickness, dihedral, pieces),
                     pose_matrix(root_le));
    paint_faces(pair, paint);
    append(m, pair, glm::mat4(1.0f));
}

// The body loft with y of every ring raised to the fuselage axis.
MeshData fuselage(std::vector<LoftRing> rings, float axis_y, int segments = 20) {
    // The rings are a copy, so the tables in the builders stay relative to the axis. A ring reads:
    // z, half width, half height, and the height of its centre above or below the axis.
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
    // Raising the cone by half its length puts its base at y = 0, the point where the prop is
    // mounted.
    append(m, make_cone(p.spinner_radius, p.spinner_length, 16), pose_matrix({0.0f, p.spinner_length * 0.5f, 0.0f}),
           p.spinner);
    // The width follows the radius, but a small prop keeps at least 0.09: a radius of 0.9 gives
    // 0.099, while one below about 0.82 takes the minimum.
    const float chord = std::max(0.09f, p.radius * 0.11f);
    for (int i = 0; i < p.blades; ++i) {
        const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(p.blades);
        // Each blade runs out along its own z, twisted for its pitch.
        const glm::mat4 arm = pose_matrix({0.0f, p.spinner_length * 0.2f, 0.0f}, {0.0f, yaw, 0.0f});
        // Box sizes are half extents, so the blade runs from 0.05 to 0.95 of the radius. The 18
        // degree twist is applied before the yaw and so has the same sense on each blade.
        append(m, make_box({chord, 0.025f, p.radius * 0.45f}), arm * pose_matrix({0, 0, p.radius * 0.5f}, {0, 0, 18}),
               blade);
        // The tip runs from 0.87 to 0.99 of the radius and overlaps the blade. It is slightly
        // thicker, so that its flat sides lie outside the blade's and the two don't fight for the
        // same depth.
        append(m, make_box({chord * 0.95f, 0.03f, p.radius * 0.06f}),
               arm * pose_matrix({0, 0, p.radius * 0.93f}, {0, 0, 18}), blade_tip);
    }
    return m;
}

// A jet exhaust: a short metal ring facing -z with a sooty inside.
MeshData make_nozzle(float radius) {
    MeshData m = make_loft(
        {{0.2f, radius * 1.02f, radius * 1.02f}, {-0.1f, radius, radius}, {-0.5f, radius * 0.86f, radius * 0.86f}}, 18);
    // The normal picks out faces looking backwards, and the z limit keeps this to the closing face
    // at z = -0.5; the sides stay metal.
    paint_faces(m, [](vec3 c, vec3 n) { return n.z < -0.9f && c.z < -0.45f ? soot : metal; });
    return m;
}

struct EngineSpot {
    vec3 at;  // prop hub or nozzle exit, model frame
};

struct PlaneParts {
    MeshData body;
    std::vector<EngineSpot> engines;
    // The prop is read for propeller planes and the nozzle radius for jets, as airframe_is_jet
    // decides, so a builder may leave the other at its default.
    PropLook prop{2, 1.0f, 0.2f, 0.4f, vec4(1.0f)};
    float nozzle_radius = 0.4f;
};

// Low-wing trainer: body colour with trim on the cheatline, the nose, the fin and the wing tips.
PlaneParts trainer(const Look& look) {
    const float g = look.gear_height;
    const vec4 white = look.body, red = look.trim, grey = hex_color(0xd4d8dd);
    PlaneParts p;
    MeshData& m = p.body;
    // Ring positions and paint limits belong together: the red nose begins at z = 2.6, where a
    // ring stands. Moving a ring without its limit shifts the colour edge by a whole row of quads.
    add_body(m,
             fuselage({{-3.65f, 0.05f, 0.12f, 0.42f},
                       {-2.6f, 0.25f, 0.32f, 0.28f},
                       {-1.2f, 0.5f, 0.58f, 0.1f},
                       {0.2f, 0.6f, 0.68f, 0.0f},
                       {1.6f, 0.6f, 0.66f, 0.0f},
                       {2.6f, 0.52f, 0.55f, -0.05f},
                       {3.2f, 0.36f, 0.38f, -0.08f}},
                      g),
             glm::mat4(1.0f), [=](vec3 c, vec3) {
                 // Heights are taken from the axis, so the livery stays put when the gear height
                 // changes. The first match wins: under the nose, at z = 3 and y = -0.4, the grey
                 // belly comes before the red.
                 const float y = c.y - g;
                 if (y < -0.38f) return grey;
                 if (y > -0.16f && y < 0.06f) return red;
                 return c.z > 2.6f ? red : white;
             });
    add_wings(
        m, {0.0f, g - 0.5f, 1.45f}, 1.6f, 1.4f, 5.1f, 0.1f, 0.13f, 6.0f,
        [=](vec3 c, vec3) { return std::abs(c.x) > 4.1f ? red : white; }, 5);
    add_wings(m, {0.0f, g + 0.3f, -2.75f}, 0.85f, 0.6f, 1.8f, 0.15f, 0.1f, 0.0f, solid(white));
    add_fin(m, {0.0f, g + 0.3f, -2.5f}, 1.15f, 0.6f, 1.3f, 0.6f, solid(red));
    add_canopy(m, {0.0f, g + 0.52f, 0.6f}, {0.52f, 0.45f, 1.1f});
    // The axle's height equals the wheel's radius, which puts the tyre's lowest point at y = 0.
    // The leg's top follows the gear height and the wheel does not, so a taller gear just gets
    // longer legs.
    for (float s : {1.0f, -1.0f}) add_gear(m, {s * 0.9f, g - 0.5f, 0.35f}, {s * 1.35f, 0.28f, 0.3f}, 0.28f, 0.16f);
    add_gear(m, {0.0f, g - 0.5f, 2.6f}, {0.0f, 0.24f, 2.5f}, 0.24f, 0.14f);
    // The hub sits at the centre of the foremost ring (z = 3.2, 0.08 below the axis). Change the
    // two together, or the spinner comes away from the nose.
    p.engines = {{{0.0f, g - 0.08f, 3.2f}}};
    p.prop = {2, 0.95f, 0.2f, 0.45f, red};
    return p;
}

// High-wing seaplane on two floats (with small wheels in them for the runway), the wing on struts.
PlaneParts seaplane(const Look& look) {
    const float g = look.gear_height;
    const vec4 yellow = look.body, navy = look.trim, cream = hex_color(0xf1ede2);
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
             fuselage({{-3.9f, 0.05f, 0.12f, 0.45f},
                       {-2.8f, 0.25f, 0.32f, 0.32f},
                       {-1.2f, 0.52f, 0.62f, 0.12f},
                       {0.4f, 0.62f, 0.78f, 0.0f},
                       {1.8f, 0.62f, 0.74f, 0.0f},
                       {2.8f, 0.55f, 0.6f, -0.05f},
                       {3.4f, 0.42f, 0.45f, -0.1f}},
                      g),
             glm::mat4(1.0f), [=](vec3 c, vec3) {
                 const float y = c.y - g;
                 // The nose is tested first, so the whole cowl ahead of z = 2.8 is navy, its
                 // underside too; the cream belly and the stripe end there.
                 if (c.z > 2.8f) return navy;
                 if (y < -0.35f) return cream;
                 if (y > -0.22f && y < -0.02f) return navy;
                 return yellow;
             });
    add_wings(
        m, {0.0f, g + 0.76f, 1.55f}, 1.75f, 1.75f, 5.7f, 0.0f, 0.12f, 2.0f,
        [=](vec3 c, vec3) { return std::abs(c.x) > 5.0f ? navy : yellow; }, 6);
    for (float s : {1.0f, -1.0f}) {
        append_strut(m, {s * 0.5f, g - 0.45f, 0.9f}, {s * 2.9f, g + 0.74f, 1.05f}, 0.04f, navy);
        append_strut(m, {s * 0.5f, g - 0.45f, 0.7f}, {s * 2.9f, g + 0.74f, 0.2f}, 0.04f, navy);
    }
    add_wings(m, {0.0f, g + 0.35f, -2.9f}, 0.95f, 0.7f, 1.9f, 0.1f, 0.1f, 0.0f, solid(yellow));
    add_fin(
        m, {0.0f, g + 0.38f, -2.75f}, 1.25f, 0.7f, 1.4f, 0.65f,
        [=](vec3 c, vec3) { return c.y > g + 1.4f ? navy : yellow; }, 0.12f);
    add_canopy(m, {0.0f, g + 0.32f, 0.95f}, {0.6f, 0.44f, 0.95f});
    // The floats, keels 0.1 m up, on struts from the fuselage's belly.
    const MeshData float_hull = make_loft({{-2.7f, 0.05f, 0.04f, 0.36f},
                                           {-1.6f, 0.22f, 0.19f, 0.33f},
                                           {0.4f, 0.3f, 0.26f, 0.36f},
                                           {2.2f, 0.28f, 0.24f, 0.4f},
                                           {3.1f, 0.07f, 0.06f, 0.5f}},
                                          16);
    // One hull is made at the middle and placed twice. Its paint tests the height above the
    // ground, which works because the hull's rings don't depend on the gear height.
    for (float s : {1.0f, -1.0f}) {
        add_body(m, float_hull, pose_matrix({s * 1.35f, 0.0f, 0.0f}),
                 [=](vec3 c, vec3) { return c.y > 0.5f ? cream : navy; });
        append_strut(m, {s * 1.3f, 0.58f, 1.5f}, {s * 0.4f, g - 0.6f, 1.3f}, 0.04f, navy);
        append_strut(m, {s * 1.3f, 0.58f, -0.9f}, {s * 0.4f, g - 0.6f, -0.7f}, 0.04f, navy);
        // With a radius of 0.12 and the axle at 0.12 the wheel reaches the ground, 0.1 m below the
        // keel, while its upper half disappears into the float.
        for (float z : {1.0f, -1.5f}) add_wheel(m, {s * 1.35f, 0.12f, z}, 0.12f, 0.1f);
    }
    p.engines = {{{0.0f, g - 0.1f, 3.4f}}};
    p.prop = {2, 1.0f, 0.22f, 0.4f, navy};
    return p;
}

// Aerobatic biplane: body colour with trim bands across both wings.
PlaneParts biplane(const Look& look) {
    const float g = look.gear_height;
    const vec4 red = look.body, white = look.trim, dark = hex_color(0x3a2f2f);
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
             fuselage({{-3.1f, 0.04f, 0.1f, 0.32f},
                       {-2.2f, 0.22f, 0.28f, 0.2f},
                       {-1.6f, 0.34f, 0.42f, 0.13f},
                       {-1.0f, 0.45f, 0.55f, 0.06f},
                       {0.3f, 0.52f, 0.62f, 0.0f},
                       {1.5f, 0.54f, 0.6f, 0.0f},
                       {2.4f, 0.5f, 0.52f, -0.02f},
                       {2.75f, 0.38f, 0.4f, -0.04f}},
                      g),
             glm::mat4(1.0f), [=](vec3 c, vec3) {
                 // This leaves one white band, between the rings at -2.2 and -1.6; from there
                 // forward it is red up to the white nose at 2.4.
                 if (c.z > -2.2f && c.z < -1.0f) return (c.z < -1.6f) ? white : red;
                 return c.z > 2.4f ? white : red;
             });
    const FacePaint bands = [=](vec3 c, vec3) {
        // 0.74 is a fifth of the lower wing's 3.7 m span, to match its five pieces. At x = 1.0 the
        // band is 1, so white; at 1.6 it is 2, so red. The upper wing, 3.8 m long, uses the same
        // bands.
        const int band = static_cast<int>(std::abs(c.x) / 0.74f);
        return band % 2 == 1 ? white : red;
    };
    add_wings(m, {0.0f, g - 0.45f, 1.2f}, 1.25f, 1.15f, 3.7f, 0.05f, 0.12f, 3.0f, bands, 5);
    add_wings(m, {0.0f, g + 1.05f, 1.6f}, 1.25f, 1.15f, 3.8f, 0.05f, 0.12f, 1.0f, bands, 5);
    for (float s : {1.0f, -1.0f}) {
        append_strut(m, {s * 0.3f, g + 0.5f, 1.1f}, {s * 0.7f, g + 1.06f, 1.2f}, 0.035f, dark);
        append_strut(m, {s * 0.3f, g + 0.5f, 0.45f}, {s * 0.7f, g + 1.06f, 0.85f}, 0.035f, dark);
        // These ends follow the wings' dihedral. At x = 2.9 the lower wing has risen 2.9 * tan(3)
        // = 0.15 from g - 0.45 to g - 0.3, and the upper one 0.05 from g + 1.05 to g + 1.1. A
        // change of dihedral or wing height must be carried over here.
        append_strut(m, {s * 2.9f, g - 0.3f, 0.75f}, {s * 2.9f, g + 1.1f, 1.1f}, 0.05f, dark);
        append_strut(m, {s * 2.9f, g - 0.3f, 0.1f}, {s * 2.9f, g + 1.1f, 0.5f}, 0.05f, dark);
    }
    add_wings(m, {0.0f, g + 0.2f, -2.6f}, 0.8f, 0.55f, 1.4f, 0.1f, 0.1f, 0.0f, solid(white));
    add_fin(m, {0.0f, g + 0.22f, -2.5f}, 0.9f, 0.55f, 1.0f, 0.45f,
            [=](vec3 c, vec3) { return c.y > g + 0.9f ? white : red; });
    add_canopy(m, {0.0f, g + 0.58f, -0.15f}, {0.36f, 0.22f, 0.4f});
    append(m, make_sphere(1.0f, 12, 6), pose_matrix({0.0f, g + 0.55f, -0.75f}, {}, {0.18f, 0.3f, 0.35f}), red);
    for (float s : {1.0f, -1.0f}) {
        add_gear(m, {s * 0.3f, g - 0.5f, 1.3f}, {s * 0.95f, 0.26f, 1.4f}, 0.26f, 0.14f);
        add_spat(m, {s * 0.95f, 0.26f, 1.4f}, 0.26f, white);
    }
    // The tail wheel also has its axle one radius up, so the plane stands level although it is a
    // taildragger.
    add_tail_wheel(m, {0.0f, g + 0.25f, -2.9f}, {0.0f, 0.1f, -2.98f}, 0.1f, red);
    p.engines = {{{0.0f, g - 0.04f, 2.75f}}};
    p.prop = {2, 0.9f, 0.2f, 0.4f, white};
    return p;
}

// Twin-engined light transport, a propeller on each wing.
PlaneParts twin(const Look& look) {
    const float g = look.gear_height;
    const vec4 white = look.body, teal = look.trim, grey = hex_color(0xc3c9cf);
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
             fuselage({{-5.2f, 0.05f, 0.12f, 0.45f},
                       {-3.8f, 0.3f, 0.38f, 0.3f},
                       {-1.8f, 0.66f, 0.78f, 0.1f},
                       {0.3f, 0.78f, 0.9f, 0.0f},
                       {2.4f, 0.76f, 0.86f, 0.0f},
                       {3.8f, 0.58f, 0.62f, -0.08f},
                       {4.9f, 0.3f, 0.32f, -0.14f},
                       {5.25f, 0.04f, 0.05f, -0.15f}},
                      g, 22),
             glm::mat4(1.0f), [=](vec3 c, vec3) {
                 const float y = c.y - g;
                 if (y < -0.45f) return grey;
                 if (y > -0.25f && y < -0.05f) return teal;
                 return c.z > 4.6f ? teal : white;
             });
    add_wings(
        m, {0.0f, g - 0.55f, 1.5f}, 2.2f, 1.2f, 6.6f, 0.4f, 0.15f, 5.0f,
        [=](vec3 c, vec3) { return std::abs(c.x) > 5.9f ? teal : white; }, 8);
    // At x = 2.4 the wing, with its 5 degrees of dihedral, has risen about 0.21 to g - 0.34, so a
    // nacelle centred at g - 0.3 wraps around it.
    const float nac_y = g - 0.3f;
    for (float s : {1.0f, -1.0f}) {
        add_body(m,
                 make_loft({{-1.3f, 0.05f, 0.08f, 0.05f},
                            {-0.3f, 0.3f, 0.32f, 0.0f},
                            {1.0f, 0.42f, 0.44f, 0.0f},
                            {2.3f, 0.4f, 0.42f, 0.0f},
                            {2.9f, 0.28f, 0.3f, -0.02f}},
                           16),
                 pose_matrix({s * 2.4f, nac_y, 0.0f}), [=](vec3 c, vec3) { return c.z > 2.3f ? teal : white; });
        // The main gear hangs from the nacelle and shares its x, so moving an engine along the
        // wing has to move the wheels as well.
        add_gear(m, {s * 2.4f, nac_y - 0.4f, 0.8f}, {s * 2.4f, 0.36f, 0.8f}, 0.36f, 0.2f);
    }
    add_wings(m, {0.0f, g + 0.3f, -4.2f}, 1.3f, 0.8f, 2.6f, 0.35f, 0.1f, 0.0f, solid(white));
    add_fin(m, {0.0f, g + 0.35f, -3.85f}, 1.7f, 0.9f, 1.9f, 1.0f,
            [=](vec3 c, vec3) { return c.y > g + 1.6f ? teal : white; });
    add_canopy(m, {0.0f, g + 0.42f, 2.7f}, {0.62f, 0.45f, 0.95f});
    add_windows(m, 0.74f, g + 0.22f, -1.5f, 1.5f, 5, {0.04f, 0.16f, 0.22f});
    add_gear(m, {0.0f, g - 0.6f, 4.0f}, {0.0f, 0.3f, 4.0f}, 0.3f, 0.16f);
    // One entry per engine, the +x side first. The order matters to make_plane, which numbers the
    // props by it.
    p.engines = {{{2.4f, nac_y - 0.02f, 2.9f}}, {{-2.4f, nac_y - 0.02f, 2.9f}}};
    p.prop = {3, 1.0f, 0.22f, 0.45f, teal};
    return p;
}

// Air racer with a chequered cowl and a bubble canopy far back.
PlaneParts sport(const Look& look) {
    const float g = look.gear_height;
    const vec4 orange = look.body, black = look.trim, white = hex_color(0xf5f3ee);
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
             fuselage({{-3.4f, 0.04f, 0.1f, 0.3f},
                       {-2.4f, 0.24f, 0.3f, 0.18f},
                       {-1.0f, 0.46f, 0.54f, 0.06f},
                       {0.4f, 0.55f, 0.62f, 0.0f},
                       {1.7f, 0.55f, 0.6f, 0.0f},
                       {2.2f, 0.52f, 0.56f, 0.0f},
                       {2.65f, 0.46f, 0.5f, 0.0f},
                       {3.1f, 0.34f, 0.36f, 0.0f}},
                      g, 20),
             glm::mat4(1.0f), [=](vec3 c, vec3) {
                 const float y = c.y - g;
                 // The cowl is tested before the stripes, so they stop at its edge. The limits are
                 // those of the rings at 1.7, 2.2 and 2.65, which give two rows of squares.
                 if (c.z > 1.7f && c.z < 2.65f) {
                     const float a = std::atan2(y, c.x) + pi;
                     // Twenty sectors to match the loft's 20 segments, and an even number so that
                     // the pattern closes on itself. At x = 0.5, y = 0.1 the angle is 3.34, which
                     // falls in sector 10: black in the rear row, white in the front one.
                     const int around = static_cast<int>(a / (2.0f * pi / 20.0f));
                     const int along = c.z < 2.2f ? 0 : 1;
                     return (around + along) % 2 == 0 ? black : white;
                 }
                 if (y > -0.08f && y < 0.1f) return white;
                 if (y > -0.16f && y < -0.08f) return black;
                 return orange;
             });
    add_wings(
        m, {0.0f, g - 0.35f, 1.35f}, 1.7f, 0.8f, 3.7f, 0.55f, 0.12f, 4.0f,
        [=](vec3 c, vec3) { return std::abs(c.x) > 3.0f ? black : orange; }, 5);
    add_wings(m, {0.0f, g + 0.15f, -2.8f}, 0.8f, 0.45f, 1.3f, 0.2f, 0.1f, 0.0f, solid(orange));
    add_fin(m, {0.0f, g + 0.18f, -2.6f}, 1.05f, 0.45f, 1.05f, 0.65f,
            [=](vec3 c, vec3) { return c.y > g + 0.95f ? black : orange; });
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

// Business jet with a T-tail and two engines at the tail, a trim and gold cheatline.
PlaneParts bizjet(const Look& look) {
    const float g = look.gear_height;
    const vec4 white = look.body, navy = look.trim, gold = hex_color(0xcfa14e), grey = hex_color(0xc4c9cf);
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
             fuselage({{-7.5f, 0.1f, 0.2f, 0.55f},
                       {-6.0f, 0.4f, 0.5f, 0.4f},
                       {-4.0f, 0.8f, 0.88f, 0.12f},
                       {-2.0f, 0.95f, 1.0f, 0.0f},
                       {2.5f, 0.95f, 1.0f, 0.0f},
                       {4.8f, 0.85f, 0.85f, -0.05f},
                       {5.5f, 0.74f, 0.7f, -0.09f},
                       {6.3f, 0.55f, 0.5f, -0.15f},
                       {7.2f, 0.2f, 0.18f, -0.22f},
                       {7.5f, 0.04f, 0.04f, -0.24f}},
                      g, 24),
             glm::mat4(1.0f), [=](vec3 c, vec3 n) {
                 const float y = c.y - g;
                 // The windscreen is painted on, not modelled: quads between the rings at 4.8 and
                 // 5.5 that face upwards and lie high enough become glass. It comes first, ahead
                 // of the tests for belly and stripes.
                 if (c.z > 4.8f && c.z < 5.5f && n.y > 0.3f && y > 0.25f) return glass;
                 if (y < -0.55f) return grey;
                 if (y > -0.32f && y < -0.18f) return gold;
                 if (y > -0.18f && y < 0.05f) return navy;
                 return white;
             });
    add_windows(m, 0.92f, g + 0.22f, -2.8f, 2.4f, 7, {0.03f, 0.15f, 0.19f});
    add_wings(m, {0.0f, g - 0.65f, 1.6f}, 3.2f, 1.0f, 6.6f, 2.6f, 0.11f, 4.0f, solid(white), 1);
    for (float s : {1.0f, -1.0f}) {
        // The wing's tip: 6.6 m of span at 4 degrees rises 0.46, and the leading edge has gone
        // back by the sweep of 2.6 to z = -1. The x is 0.05 short of the tip, so that the winglet
        // bites into the wing.
        const vec3 tip{s * 6.55f, g - 0.65f + 6.6f * std::tan(4.0f * pi / 180.0f), 1.6f - 2.6f};
        // Both winglets are the same panel stood up: 80 degrees leans the one at +x outwards by
        // 10, and 100 degrees does the same at -x.
        add_painted(m, make_wing_panel(0.95f, 0.45f, 1.1f, 0.6f, 0.1f),
                    pose_matrix(tip, {0, 0, s > 0 ? 80.0f : 100.0f}), solid(navy));
        // Soot goes on the forward-facing cap at z = -2.8, the intake. The rear end needs none, as
        // the nozzle mesh is placed there.
        add_body(m,
                 make_loft({{-5.8f, 0.33f, 0.33f, 0.0f},
                            {-5.0f, 0.42f, 0.42f, 0.0f},
                            {-3.6f, 0.45f, 0.45f, 0.0f},
                            {-2.8f, 0.42f, 0.42f, 0.0f}},
                           16),
                 pose_matrix({s * 1.6f, g + 0.45f, 0.0f}),
                 [=](vec3 c, vec3 n) { return n.z > 0.9f && c.z > -2.9f ? soot : white; });
        // The pylon spans x = 0.5 to 1.4, from inside the fuselage to inside the nacelle, whose
        // inner side is at 1.15.
        append(m, make_box({0.45f, 0.07f, 0.6f}), pose_matrix({s * 0.95f, g + 0.42f, -4.4f}), white);
    }
    add_fin(m, {0.0f, g + 0.4f, -4.3f}, 3.0f, 1.7f, 2.9f, 2.0f, solid(navy), 0.1f);
    // The fin's top is at g + 0.4 + 2.9 = g + 3.3; the tailplane sits 0.05 lower so that no gap
    // opens between them.
    add_wings(m, {0.0f, g + 3.25f, -6.1f}, 1.5f, 0.8f, 2.6f, 1.0f, 0.09f, 0.0f, solid(white));
    for (float s : {1.0f, -1.0f}) add_gear(m, {s * 1.6f, g - 0.6f, -0.4f}, {s * 1.6f, 0.36f, -0.4f}, 0.36f, 0.22f);
    add_gear(m, {0.0f, g - 0.8f, 5.2f}, {0.0f, 0.28f, 5.2f}, 0.28f, 0.16f);
    p.engines = {{{1.6f, g + 0.45f, -5.8f}}, {{-1.6f, g + 0.45f, -5.8f}}};
    p.nozzle_radius = 0.3f;
    return p;
}

// The bigger airliners share one way of being built; what sets them apart is said here.
struct LinerLook {
    float length;  // m, nose to tail
    float radius;  // m, of the fuselage
    bool high_wing;
    float root_chord, tip_chord;  // m
    float half_span;              // m, root to tip of one wing
    float sweep;                  // m the tip's leading edge trails the root's
    float dihedral;               // degrees
    int engines;                  // 2 or 4, on the wings
    bool props;                   // turboprops rather than jets
    float nacelle_radius;         // m
    bool t_tail;
    bool upper_deck;
    bool cargo_door;  // an upswept tail with a loading door under it
    int windows;      // a side
};

PlaneParts liner(const Look& look, const LinerLook& l) {
    // The model is centred lengthwise, with the nose at +h and the tail at -h. Ring places are
    // fractions of L and cross sections fractions of r, so one table serves all the sizes.
    const float g = look.gear_height, r = l.radius, L = l.length, h = L * 0.5f;
    const vec4 body = look.body, trim = look.trim, belly = hex_color(0xc4c9cf), wing_grey = hex_color(0xd3d7dc),
               door = hex_color(0x8d9299);
    // The rearmost rings are lifted by this, and more so with a cargo door, which makes the
    // underside slope up towards the tail.
    const float tail_y = l.cargo_door ? 0.75f * r : 0.5f * r;
    PlaneParts p;
    MeshData& m = p.body;
    add_body(m,
             fuselage({{-h, 0.12f * r, 0.15f * r, tail_y},
                       {-h + 0.12f * L, 0.45f * r, 0.55f * r, tail_y * 0.7f},
                       {-h + 0.25f * L, 0.9f * r, 0.92f * r, 0.08f * r},
                       {-h + 0.32f * L, r, r, 0.0f},
                       {h - 0.2f * L, r, r, 0.0f},
                       {h - 0.12f * L, 0.93f * r, 0.92f * r, -0.04f * r},
                       {h - 0.06f * L, 0.72f * r, 0.68f * r, -0.14f * r},
                       {h - 0.02f * L, 0.38f * r, 0.34f * r, -0.25f * r},
                       {h, 0.04f * r, 0.04f * r, -0.28f * r}},
                      g, 24),
             glm::mat4(1.0f), [=](vec3 c, vec3 n) {
                 const float y = c.y - g;
                 // A plane with an upper deck has its windscreen up there, so the main nose stays
                 // plain. For an 18 m liner the glass lies between z = 7.02 and 7.83.
                 if (!l.upper_deck && c.z > h - 0.11f * L && c.z < h - 0.065f * L && n.y > 0.3f && y > 0.25f * r)
                     return glass;
                 // Tested before the belly, since quads of the door can also lie below the belly
                 // line and would otherwise turn grey.
                 if (l.cargo_door && c.z < -h + 0.27f * L && c.z > -h + 0.1f * L && n.y < -0.5f) return door;
                 if (y < -0.55f * r) return belly;
                 if (y > -0.22f * r && y < -0.05f * r) return trim;
                 if (c.z < -h + 0.2f * L && y > 0.3f * r) return trim;
                 return body;
             });
    if (l.upper_deck) {
        // This loft is relative to the axis and doesn't pass through fuselage(), so the pose has
        // to raise it by g.
        add_body(m,
                 make_loft({{h - 0.5f * L, 0.05f * r, 0.05f * r, 0.45f * r},
                            {h - 0.4f * L, 0.55f * r, 0.5f * r, 0.5f * r},
                            {h - 0.2f * L, 0.66f * r, 0.62f * r, 0.5f * r},
                            {h - 0.1f * L, 0.58f * r, 0.55f * r, 0.42f * r},
                            {h - 0.05f * L, 0.25f * r, 0.25f * r, 0.3f * r}},
                           18),
                 pose_matrix({0.0f, g, 0.0f}), [=](vec3 c, vec3 n) {
                     if (c.z > h - 0.13f * L && n.y > 0.3f && n.z > 0.2f) return glass;
                     return body;
                 });
        add_windows(m, 0.6f * r, g + 0.75f * r, h - 0.38f * L, h - 0.16f * L, 6, {0.03f, 0.1f, 0.12f});
    }
    // At a quarter of the radius above the axis a round hull is sqrt(1 - 0.0625) = 0.968 of its
    // radius wide, so the windows sit right on the skin. The row stays within the stretch of full
    // radius; 15 windows on an 18 m liner are 0.59 m apart.
    if (l.windows > 0)
        add_windows(m, 0.968f * r, g + 0.25f * r, -h + 0.34f * L, h - 0.2f * L, l.windows, {0.03f, 0.14f, 0.12f});

    // The wings, their tips in the trim colour.
    const float wing_z = 0.1f * L;
    const float wing_y = g + (l.high_wing ? 0.82f * r : -0.62f * r);
    add_wings(
        m, {0.0f, wing_y, wing_z}, l.root_chord, l.tip_chord, l.half_span, l.sweep, 0.12f, l.dihedral,
        [=](vec3 c, vec3) { return std::abs(c.x) > l.half_span - 0.9f ? trim : wing_grey; }, 8);
    if (l.high_wing)  // the wing box on top of the fuselage
        append(m, make_sphere(1.0f, 16, 8),
               pose_matrix({0.0f, g + 0.8f * r, wing_z - 0.5f * l.root_chord}, {},
                           {0.55f * r, 0.3f * r, 0.62f * l.root_chord}),
               body);

    // The engines, the inner pair first; each hangs under its wing (or sits on it, with a propeller).
    const float prop_radius = 1.35f;
    // Shares of the half span at which the engines hang. A count other than 4 gives a single pair.
    const std::vector<float> shares = l.engines == 4 ? std::vector<float>{0.32f, 0.62f} : std::vector<float>{0.36f};
    for (float share : shares) {
        for (float s : {1.0f, -1.0f}) {
            float x = share * l.half_span;
            // Keeps the propeller's tip at least 0.25 m off the fuselage. For the regional, 0.36 *
            // 7.4 = 2.66 just passes the minimum of 1.05 + 1.35 + 0.25 = 2.65, so a shorter wing
            // or wider hull would bring the minimum into play.
            if (l.props) x = std::max(x, r + prop_radius + 0.25f);
            // The sweep grows evenly along the span. On the airliner, at x = 2.95, the edge is at
            // 1.8 - 3.2 * 0.36 = 0.65, and the nacelle's rings are laid out from there, so engines
            // follow a change of the wing.
            const float le = wing_z - l.sweep * x / l.half_span;  // the wing's leading edge there
            const float wy = wing_y + x * std::tan(l.dihedral * pi / 180.0f);
            const float nr = l.nacelle_radius;
            if (l.props) {
                const float ny = wy - 0.1f;
                add_body(m,
                         make_loft({{le - 1.8f, 0.05f, 0.05f, 0.1f},
                                    {le - 0.8f, nr * 0.9f, nr, 0.0f},
                                    {le + 1.2f, nr, nr * 1.05f, 0.0f},
                                    {le + 1.6f, nr * 0.7f, nr * 0.7f, 0.0f}},
                                   16),
                         pose_matrix({s * x, ny, 0.0f}), [=](vec3 c, vec3) { return c.z > le + 1.2f ? trim : body; });
                // The hub is at the nacelle's front ring; a jet's entry below is at the rear ring
                // instead, where the exhaust goes.
                p.engines.push_back({{s * x, ny, le + 1.6f}});
            } else {
                // Leaves 0.25 m between the wing and the top of the nacelle, which the pylon strut
                // bridges.
                const float ny = wy - 0.25f - nr;
                const float front = le + 1.2f, back = le - 1.6f;
                add_body(m,
                         make_loft({{back, 0.75f * nr, 0.75f * nr, 0.0f},
                                    {back + 0.6f, 0.95f * nr, 0.95f * nr, 0.0f},
                                    {front - 0.6f, nr, nr, 0.0f},
                                    {front, 0.92f * nr, 0.92f * nr, 0.0f}},
                                   18),
                         pose_matrix({s * x, ny, 0.0f}), [=](vec3 c, vec3 n) {
                             // The closing face in front becomes the dark intake, and the row of
                             // quads behind it the metal lip.
                             if (n.z > 0.9f && c.z > front - 0.05f) return soot;
                             return c.z > front - 0.5f ? metal : body;
                         });
                append_strut(m, {s * x, ny + nr * 0.8f, front - 0.9f}, {s * x, wy, le - 0.6f}, 0.08f, wing_grey);
                p.engines.push_back({{s * x, ny, back}});
            }
        }
    }
    // Matches the nacelle's rear ring, 0.75 of its radius, so the exhaust continues it without a
    // step. Both this and the prop are filled in whichever kind of engine the plane has.
    p.nozzle_radius = 0.75f * l.nacelle_radius;
    p.prop = {4, prop_radius, 0.28f, 0.6f, trim};

    // The tail: a fin in the trim colour, the tailplane on its top or at its foot.
    const float fin_root = 0.2f * L, fin_tip = 0.09f * L, fin_sweep = 0.13f * L, fin_height = 2.2f * r;
    // Puts the fin's trailing edge at the root 0.3 m ahead of the tail's end. With L = 18 the
    // leading edge is at -9 + 3.6 + 0.3 = -5.1.
    const float fin_le = -h + fin_root + 0.3f;
    add_fin(m, {0.0f, g + 0.55f * r, fin_le}, fin_root, fin_tip, fin_height, fin_sweep, solid(trim), 0.1f);
    const float stab_span = 0.36f * l.half_span;
    // On a T-tail the tailplane's root takes the chord and leading edge of the fin's tip and sinks
    // 0.05 into it. A low tailplane is set by the fuselage's end instead, its root ending 0.6 m
    // ahead of it.
    if (l.t_tail)
        add_wings(m, {0.0f, g + 0.55f * r + fin_height - 0.05f, fin_le - fin_sweep}, fin_tip, 0.05f * L, stab_span,
                  0.05f * L, 0.08f, 0.0f, solid(wing_grey));
    else
        add_wings(m, {0.0f, g + 0.15f * r, -h + 0.12f * L + 0.6f}, 0.12f * L, 0.05f * L, stab_span, 0.08f * L, 0.09f,
                  5.0f, solid(wing_grey));

    // Main wheels in pairs under the wing root (or in pods on the belly of a high wing), the nose wheel forward.
    const float wheel = 0.2f * r + 0.2f;
    const float main_z = wing_z - 0.6f * l.root_chord;
    for (float s : {1.0f, -1.0f}) {
        const float x = l.high_wing ? 0.85f * r : 0.9f * r + 0.5f;
        const vec3 top = l.high_wing ? vec3{s * 0.6f * r, g - 0.7f * r, main_z} : vec3{s * x, wing_y, main_z};
        if (l.high_wing)
            append(m, make_sphere(1.0f, 14, 8),
                   pose_matrix({s * 0.8f * r, g - 0.75f * r, main_z}, {}, {0.35f * r, 0.3f * r, 1.3f}), body);
        // Both wheels of a pair hang from the same top, so their legs spread downwards. At 0.44
        // apart and 0.2 wide they leave a gap of 0.24 between the tyres.
        for (float dx : {-0.22f, 0.22f}) add_gear(m, top, {s * x + dx, wheel, main_z}, wheel, 0.2f);
    }
    add_gear(m, {0.0f, g - 0.7f * r, h - 0.14f * L}, {0.0f, 0.75f * wheel, h - 0.14f * L}, 0.75f * wheel, 0.16f);
    return p;
}

PlaneParts build_plane(const Look& look, Airframe airframe) {
    // No default case, so a compiler can warn when a new airframe is not handled; a value outside
    // the list ends up as the trainer below.
    switch (airframe) {
    case Airframe::trainer: return trainer(look);
    case Airframe::sport: return sport(look);
    case Airframe::biplane: return biplane(look);
    case Airframe::seaplane: return seaplane(look);
    case Airframe::twin: return twin(look);
    case Airframe::bizjet: return bizjet(look);
    case Airframe::regional:
        // The props flag, the tenth value, must agree with airframe_is_jet: the flag shapes the
        // nacelles, while that function picks whether props or nozzles are put on them.
        return liner(look, {15.0f, 1.05f, true, 2.2f, 1.2f, 7.4f, 0.3f, 1.0f, 2, true, 0.42f, true, false, false, 11});
    case Airframe::airliner:
        return liner(look, {18.0f, 1.2f, false, 3.4f, 1.1f, 8.2f, 3.2f, 5.0f, 2, false, 0.5f, false, false, false, 15});
    case Airframe::cargo:
        return liner(look, {19.5f, 1.45f, true, 3.4f, 1.2f, 9.2f, 2.4f, -2.0f, 4, false, 0.42f, true, false, true, 0});
    case Airframe::jumbo:
        return liner(look,
                     {21.0f, 1.45f, false, 4.2f, 1.2f, 9.6f, 4.2f, 6.0f, 4, false, 0.45f, false, true, false, 18});
    }
    return trainer(look);
}

// What a model is made from: two records with the same airframe, livery and gear height share it.
struct ModelKey {
    Airframe airframe;
    // Whatever a builder reads from the record has to be in here, or two different planes would
    // share the model made first. The numbers are compared exactly, so a tiny change of colour or
    // height makes a new model.
    std::array<float, 7> figures;  // the livery's six colour parts, the gear height

    // Spelled out: the page's standard library has no <=> on std::array.
    bool operator<(const ModelKey& o) const { return std::tie(airframe, figures) < std::tie(o.airframe, o.figures); }
};

ModelKey key_of(const PlaneRecord& r) {
    const Livery& c = r.livery;
    return {r.airframe, {c.body.r, c.body.g, c.body.b, c.trim.r, c.trim.g, c.trim.b, r.flight.gear_height}};
}

// From this far (m) a plane is drawn without its small parts, and its props and nozzles not at all.
constexpr float plane_coarse_from = 180.0f;
constexpr float plane_piece_far = 0.9f;  // m: the parts it loses

struct PlaneMeshes {
    SharedMesh body;
    SharedMesh far_body;
    SharedMesh spinner;  // prop or nozzle
    std::vector<EngineSpot> engines;
    PlaneShape shape;
};

std::shared_ptr<const PlaneMeshes> make_plane_meshes(const PlaneRecord& record) {
    const Look look{record.flight.gear_height, record.livery.body, record.livery.trim};
    PlaneParts parts = build_plane(look, record.airframe);
    auto c = std::make_shared<PlaneMeshes>();
    c->shape.jet = airframe_is_jet(record.airframe);
    c->shape.engines = static_cast<int>(parts.engines.size());
    // Measured on the body alone, so a spinner or nozzle that sticks out is not counted in the
    // length. It has to happen before the body is moved away below.
    c->shape.length = parts.body.bounds_max.z - parts.body.bounds_min.z;
    c->shape.wingspan = parts.body.bounds_max.x - parts.body.bounds_min.x;
    c->shape.height = parts.body.bounds_max.y - parts.body.bounds_min.y;
    // Made from the body while it still holds its mesh; after the move on the next line there
    // would be nothing to thin out.
    c->far_body = share_mesh(without_small_pieces(parts.body, plane_piece_far));
    c->body = share_mesh(std::move(parts.body));
    c->spinner = share_mesh(c->shape.jet ? make_nozzle(parts.nozzle_radius) : make_prop(parts.prop));
    c->engines = parts.engines;
    return c;
}

// Models live as long as the program: every scene that shows a plane shows the same few.
std::mutex cache_lock;
// Touch the map with cache_lock held. Entries are neither changed nor removed once stored, and a
// map doesn't move its entries when it grows, so references to a model outlive the lock.
std::map<ModelKey, std::shared_ptr<const PlaneMeshes>>& cache() {
    static std::map<ModelKey, std::shared_ptr<const PlaneMeshes>> models;
    return models;
}

// Finds the model or makes it, so a first call for a new look takes as long as building the
// meshes.
const PlaneMeshes& plane_meshes(const PlaneRecord& record) {
    const ModelKey key = key_of(record);
    {
        const std::lock_guard<std::mutex> hold(cache_lock);
        if (auto it = cache().find(key); it != cache().end()) return *it->second;
    }
    // Built with the lock released, so that threads can make different models at the same time.
    // Two threads may then build the same one.
    auto made = make_plane_meshes(record);
    const std::lock_guard<std::mutex> hold(cache_lock);
    // The first to arrive is kept: try_emplace leaves an existing entry alone, and a late thread
    // drops its own copy and returns the stored one. Callers with equal keys thus get the same
    // model.
    return *cache().try_emplace(key, std::move(made)).first->second;
}

}  // namespace

// Decides between nozzles and props in make_plane_meshes and make_plane, so a new jet airframe has
// to be added here as well as in build_plane.
bool airframe_is_jet(Airframe airframe) {
    return airframe == Airframe::bizjet || airframe == Airframe::airliner || airframe == Airframe::cargo ||
        airframe == Airframe::jumbo;
}

void prepare_plane_models(const PlaneList& planes) {
    // Each model on its own thread: the models share nothing while they are made.
    std::vector<std::future<void>> made;
    // Starts at 1 because the calling thread begins with the first plane itself. Without threads
    // the loop ends at once, and the calling thread makes the whole list below.
    for (std::size_t i = 1; i < planes.size(); ++i) {
        if (!kHasThreads) break;
        try {
            made.push_back(std::async(std::launch::async, [&planes, i] { plane_meshes(planes[i]); }));
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the rest are made here
        }
    }
    // Goes through the whole list, which picks up planes that got no thread. A model a thread is
    // still working on may be made twice here; plane_meshes keeps one.
    for (const PlaneRecord& r : planes) plane_meshes(r);
    // Waits for the threads, which hold a reference to the caller's list, and passes on an
    // exception thrown in one of them.
    for (std::future<void>& f : made) f.get();
}

const PlaneShape& plane_shape(const PlaneRecord& record) { return plane_meshes(record).shape; }

SharedMesh plane_body_mesh(const PlaneRecord& record) { return plane_meshes(record).body; }

SceneObject& make_plane(Engine& engine, const PlaneRecord& record, SceneObject* parent, std::string name) {
    const PlaneMeshes& meshes = plane_meshes(record);
    // An empty name falls back to the record's own.
    SceneObject& root = engine.create(name.empty() ? record.name : std::move(name), parent);
    MeshRenderer& body = root.add<MeshRenderer>();
    body.mesh = meshes.body;
    body.lods = {{meshes.far_body, plane_coarse_from}};
    // An empty mesh as the far level makes props and nozzles vanish at the distance where the body
    // turns coarse. One list serves all engines of the plane.
    const std::vector<MeshLod> no_spinner{{std::make_shared<const MeshData>(), plane_coarse_from}};
    for (std::size_t i = 0; i < meshes.engines.size(); ++i) {
        std::string suffix;
        // The first engine has no suffix and the second gets "_2", so a single-engined plane has
        // plain "prop_mount" and "prop".
        if (i > 0) suffix.append("_").append(std::to_string(i + 1));
        if (meshes.shape.jet) {
            SceneObject& nozzle = engine.create("nozzle" + suffix, &root);
            nozzle.set_local_position(meshes.engines[i].at);
            MeshRenderer& r = nozzle.add<MeshRenderer>();
            r.mesh = meshes.spinner;
            r.lods = no_spinner;
        } else {
            // Two objects, so that the tilt stays on the mount and the prop below it can spin
            // about its own y axis without disturbing it.
            SceneObject& mount = engine.create("prop_mount" + suffix, &root);
            mount.set_local_position(meshes.engines[i].at);
            mount.set_local_euler_angles({90.0f, 0.0f, 0.0f});  // the mount's +y along the nose
            SceneObject& prop = engine.create("prop" + suffix, &mount);
            MeshRenderer& r = prop.add<MeshRenderer>();
            r.mesh = meshes.spinner;
            r.lods = no_spinner;
        }
    }
    return root;
}

// Looks one level below the plane's children, where make_plane hangs the props under their mounts.
// The mounts' names also start with "prop", but as direct children they are not tested. A jet
// built here gives an empty list.
std::vector<SceneObject*> plane_props(const SceneObject& plane) {
    std::vector<SceneObject*> out;
    for (SceneObject* mount : plane.children())
        for (SceneObject* c : mount->children())
            if (c->name().rfind("prop", 0) == 0) out.push_back(c);
    return out;
}

}  // namespace nq
