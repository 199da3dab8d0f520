#include "content/menu/menu_models.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace nq {

namespace {

glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }
glm::mat4 turn_x(float deg) { return glm::rotate(glm::mat4(1.0f), glm::radians(deg), glm::vec3(1, 0, 0)); }
glm::mat4 turn_z(float deg) { return glm::rotate(glm::mat4(1.0f), glm::radians(deg), glm::vec3(0, 0, 1)); }
// A round part lying along z (cylinders and cones stand on y).
glm::mat4 along_z(glm::vec3 p) { return at(p) * turn_x(90.0f); }
glm::mat4 along_minus_z(glm::vec3 p) { return at(p) * turn_x(-90.0f); }

constexpr glm::vec4 glass{0.12f, 0.20f, 0.32f, 1.0f};
constexpr glm::vec4 rubber{0.10f, 0.10f, 0.11f, 1.0f};
constexpr glm::vec4 metal{0.62f, 0.64f, 0.68f, 1.0f};
constexpr glm::vec4 dark_metal{0.28f, 0.30f, 0.34f, 1.0f};

// How a model is put together: proportions relative to a fuselage of length 10.
struct Layout {
    float radius = 0.55f;     // fuselage
    float span = 11.0f;
    float chord = 1.6f;
    float wing_height = -0.6f;   // -1 under the fuselage .. +1 on top
    float wing_z = 0.8f;         // forward of the middle
    float sweep = 0.0f;          // degrees the wing tips trail
    float fin = 1.6f;            // fin height
    int nose_prop = 0;           // 1: a propeller on the nose
    int wing_props = 0;          // 2: one on each wing
    int wing_jets = 0;           // 2 or 4 under the wings
    int rear_jets = 0;           // 2 beside the tail
    bool biplane = false;
    bool floats = false;
    bool t_tail = false;
    bool stripe = true;
    bool round_nose = false;     // a rounded jet nose instead of a propeller cowling
};

Layout layout_of(PlaneModel m) {
    Layout l;
    switch (m) {
    case PlaneModel::trainer: l.wing_height = 0.9f; l.nose_prop = 1; l.span = 10.5f; break;
    case PlaneModel::sport: l.radius = 0.5f; l.span = 8.5f; l.nose_prop = 1; l.wing_height = -0.7f; l.fin = 1.3f; break;
    case PlaneModel::biplane: l.radius = 0.5f; l.span = 9.0f; l.nose_prop = 1; l.biplane = true; l.wing_height = -0.8f; break;
    case PlaneModel::seaplane: l.wing_height = 0.95f; l.nose_prop = 1; l.span = 11.0f; l.floats = true; break;
    case PlaneModel::twin: l.radius = 0.52f; l.round_nose = true; l.span = 12.0f; l.wing_props = 2; l.wing_height = 0.8f; l.fin = 1.8f; break;
    case PlaneModel::bizjet: l.radius = 0.52f; l.round_nose = true; l.span = 9.5f; l.rear_jets = 2; l.sweep = 20.0f; l.t_tail = true; l.fin = 2.0f; break;
    case PlaneModel::regional: l.radius = 0.58f; l.round_nose = true; l.span = 11.5f; l.wing_props = 2; l.wing_height = 0.9f; l.t_tail = true; l.fin = 2.2f; break;
    case PlaneModel::airliner: l.radius = 0.62f; l.round_nose = true; l.span = 11.0f; l.wing_jets = 2; l.sweep = 25.0f; l.fin = 2.3f; break;
    case PlaneModel::cargo: l.radius = 0.7f; l.round_nose = true; l.span = 12.5f; l.wing_jets = 4; l.wing_height = 0.95f; l.sweep = 15.0f; l.t_tail = true; l.fin = 2.4f; break;
    case PlaneModel::jumbo: l.radius = 0.74f; l.round_nose = true; l.span = 12.0f; l.wing_jets = 4; l.sweep = 30.0f; l.fin = 2.8f; break;
    }
    return l;
}

void add_propeller(MeshData& m, glm::vec3 hub, float blade, const glm::vec4& trim) {
    append(m, make_cone(0.22f, 0.5f, 12), along_z(hub + glm::vec3(0, 0, 0.2f)), trim);
    append(m, make_box({0.08f, blade, 0.03f}), at(hub) * turn_z(20.0f), dark_metal);
    append(m, make_box({0.08f, blade, 0.03f}), at(hub) * turn_z(110.0f), dark_metal);
}

void add_wing(MeshData& m, const Layout& l, float y, float span_scale, const glm::vec4& body, const glm::vec4& trim) {
    const float half = l.span * 0.5f * span_scale;
    const float thick = 0.09f;
    if (l.sweep <= 0.0f) {
        append(m, make_box({half, thick, l.chord * 0.5f}), at({0, y, l.wing_z}), body);
        append(m, make_box({0.35f, thick * 1.5f, l.chord * 0.52f}), at({half - 0.32f, y, l.wing_z}), trim);
        append(m, make_box({0.35f, thick * 1.5f, l.chord * 0.52f}), at({-half + 0.32f, y, l.wing_z}), trim);
        return;
    }
    // Swept: each half is a box turned back about y from the root.
    const float sweep = glm::radians(l.sweep);
    for (int side : {-1, 1}) {
        const glm::mat4 root = at({0, y, l.wing_z}) *
                               glm::rotate(glm::mat4(1.0f), side * sweep, glm::vec3(0, 1, 0));
        append(m, make_box({half * 0.5f, thick, l.chord * 0.5f}), root * at({side * half * 0.5f, 0, 0}), body);
        append(m, make_box({0.3f, thick * 1.5f, l.chord * 0.52f}), root * at({side * (half - 0.27f), 0, 0}), trim);
    }
}

glm::vec3 under_wing(const Layout& l, float x, float wing_y) {
    // Trailing back with the sweep, so engines stay under the wing.
    const float back = std::tan(glm::radians(l.sweep)) * std::abs(x);
    return {x, wing_y - 0.35f, l.wing_z + 0.5f - back};
}

MeshData build(const PlaneInfo& p) {
    const Layout l = layout_of(p.model);
    const glm::vec4 body = p.body, trim = p.trim;
    const float length = 10.0f, r = l.radius;
    MeshData m;

    // Fuselage: body, nose and tail cones, a trim band and the cockpit glass.
    append(m, make_cylinder(r, length * 0.62f, 24), along_z({0, 0, 0.4f}), body);
    const float front = 0.4f + length * 0.31f;   // where the cylinder ends
    float nose_tip = front;
    if (l.round_nose) {
        append(m, make_sphere(r, 24, 12), at({0, 0, front}) * glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, 1.9f}), body);
        nose_tip = front + r * 1.9f;
    } else {
        append(m, make_cone(r, 0.9f, 24), along_z({0, 0, front + 0.45f}), body);
        nose_tip = front + 0.9f;
    }
    append(m, make_cone(r, length * 0.3f, 24), along_minus_z({0, 0, 0.4f - length * 0.46f}), body);
    if (l.stripe) append(m, make_cylinder(r * 1.02f, 0.5f, 24), along_z({0, 0, -1.8f}), trim);
    append(m, make_box({r * 0.75f, r * 0.28f, 0.55f}), at({0, r * 0.72f, front - 0.6f}), glass);
    const int windows = l.radius > 0.56f ? 8 : 0;   // passenger windows on the bigger planes
    for (int i = 0; i < windows; ++i)
        for (int side : {-1, 1})
            append(m, make_box({0.02f, 0.1f, 0.12f}), at({side * r * 0.99f, r * 0.25f, front - 1.9f - i * 0.62f}), glass);

    // Wings.
    const float wing_y = l.wing_height * r * 0.85f;
    add_wing(m, l, wing_y, 1.0f, body, trim);
    if (l.biplane) {
        add_wing(m, l, r * 1.9f, 1.05f, body, trim);
        for (int side : {-1, 1})
            for (float dz : {-0.5f, 0.5f})
                append(m, make_box({0.04f, (r * 1.9f - wing_y) * 0.5f, 0.04f}),
                       at({side * l.span * 0.32f, (r * 1.9f + wing_y) * 0.5f, l.wing_z + dz}), dark_metal);
    }

    // Tail: stabiliser (on top of the fin for a T-tail) and fin.
    const float tail_z = -length * 0.47f + 0.6f;
    const float fin_h = l.fin;
    append(m, make_box({0.07f, fin_h * 0.5f, 0.75f}), at({0, r * 0.6f + fin_h * 0.5f, tail_z}), trim);
    const float stab_y = l.t_tail ? r * 0.6f + fin_h : r * 0.2f;
    append(m, make_box({l.span * 0.2f, 0.06f, 0.5f}), at({0, stab_y, tail_z - 0.15f}), l.t_tail ? trim : body);

    // Engines.
    if (l.nose_prop) add_propeller(m, {0, 0, nose_tip - 0.1f}, 1.1f, trim);
    if (l.wing_props == 2) {
        for (int side : {-1, 1}) {
            const glm::vec3 nacelle = under_wing(l, side * l.span * 0.25f, wing_y + 0.2f);
            append(m, make_cylinder(0.32f, 1.8f, 16), along_z(nacelle), body);
            add_propeller(m, nacelle + glm::vec3(0, 0, 1.05f), 0.95f, trim);
        }
    }
    if (l.wing_jets > 0) {
        const float xs[] = {0.28f, 0.42f};
        const int pairs = l.wing_jets / 2;
        for (int k = 0; k < pairs; ++k)
            for (int side : {-1, 1}) {
                const float x = side * l.span * 0.5f * (pairs == 1 ? 0.36f : xs[k] * 1.4f - 0.1f);
                const glm::vec3 e = under_wing(l, x, wing_y);
                append(m, make_cylinder(0.36f, 1.7f, 16), along_z(e), metal);
                append(m, make_cylinder(0.28f, 0.06f, 16), along_z(e + glm::vec3(0, 0, 0.86f)), dark_metal);
            }
    }
    if (l.rear_jets == 2) {
        for (int side : {-1, 1}) {
            const glm::vec3 e{side * (r + 0.35f), r * 0.35f, tail_z + 1.6f};
            append(m, make_cylinder(0.3f, 1.5f, 16), along_z(e), metal);
            append(m, make_box({0.25f, 0.06f, 0.3f}), at({side * r * 0.8f, r * 0.35f, tail_z + 1.6f}), body);
        }
    }

    // What it stands on: floats, or wheels on legs.
    const float bottom = -r - 0.9f;
    if (l.floats) {
        for (int side : {-1, 1}) {
            append(m, make_box({0.28f, 0.22f, 2.6f}), at({side * 1.2f, bottom + 0.22f, 0.8f}), trim);
            append(m, make_cone(0.28f, 0.7f, 12), along_z({side * 1.2f, bottom + 0.22f, 3.75f}), trim);
            append(m, make_box({0.04f, 0.45f, 0.04f}), at({side * 0.9f, bottom + 0.8f, 1.4f}), dark_metal);
            append(m, make_box({0.04f, 0.45f, 0.04f}), at({side * 0.9f, bottom + 0.8f, -0.4f}), dark_metal);
        }
    } else {
        const glm::mat4 wheel = turn_z(90.0f);
        const float wr = 0.3f + r * 0.15f;
        auto leg = [&](float x, float z) {
            const float wheel_y = bottom + wr, top = -r * 0.5f;
            append(m, make_box({0.05f, (top - wheel_y) * 0.5f, 0.05f}), at({x, (top + wheel_y) * 0.5f, z}), dark_metal);
            append(m, make_cylinder(wr, 0.2f, 14), at({x, wheel_y, z}) * wheel, rubber);
        };
        leg(0.0f, 3.2f);
        leg(-1.1f - r, 0.3f);
        leg(1.1f + r, 0.3f);
    }
    m.recompute_bounds();
    return m;
}

}  // namespace

MeshData make_hangar_plane(const PlaneInfo& plane, float size) {
    const MeshData raw = build(plane);
    const glm::vec3 ext = raw.bounds_max - raw.bounds_min;
    const float scale = size / std::max({ext.x, ext.z, 1e-3f});
    const glm::vec3 centre = (raw.bounds_min + raw.bounds_max) * 0.5f;
    MeshData out;
    append(out, raw, glm::scale(glm::mat4(1.0f), glm::vec3(scale)) * at({-centre.x, -raw.bounds_min.y, -centre.z}));
    return out;
}

MeshData make_display_stand(float radius, float height) {
    MeshData m;
    append(m, make_cylinder(radius, height, 48), at({0, height * 0.5f, 0}), glm::vec4(0.24f, 0.26f, 0.30f, 1.0f));
    append(m, make_cylinder(radius * 1.02f, height * 0.18f, 48), at({0, height * 0.85f, 0}), glm::vec4(1.0f, 0.78f, 0.25f, 1.0f));
    append(m, make_cylinder(radius * 0.96f, 0.04f, 48), at({0, height + 0.02f, 0}), glm::vec4(0.36f, 0.38f, 0.42f, 1.0f));
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 12.0f;
        append(m, make_box({0.35f, 0.02f, 0.08f}),
               at({std::cos(a) * radius * 0.8f, height + 0.05f, std::sin(a) * radius * 0.8f}) *
                   glm::rotate(glm::mat4(1.0f), -a, glm::vec3(0, 1, 0)),
               glm::vec4(0.9f, 0.9f, 0.92f, 1.0f));
    }
    return m;
}

MeshData make_hangar_building(float w, float d, float h) {
    MeshData m;
    const glm::vec4 wall{0.82f, 0.84f, 0.86f, 1.0f}, roof{0.55f, 0.22f, 0.20f, 1.0f}, floor{0.58f, 0.59f, 0.60f, 1.0f};
    const glm::vec4 inner{0.70f, 0.72f, 0.75f, 1.0f}, light{1.0f, 0.97f, 0.85f, 1.0f};
    append(m, make_box({w * 0.5f, 0.05f, d * 0.5f}), at({0, 0.05f, 0}), floor);
    append(m, make_box({w * 0.5f, h * 0.5f, 0.3f}), at({0, h * 0.5f, -d * 0.5f}), inner);
    append(m, make_box({0.3f, h * 0.5f, d * 0.5f}), at({-w * 0.5f, h * 0.5f, 0}), wall);
    append(m, make_box({0.3f, h * 0.5f, d * 0.5f}), at({w * 0.5f, h * 0.5f, 0}), wall);
    // A barrel roof from slats, a stripe over the door and a row of lamps.
    const int slats = 14;
    for (int i = 0; i < slats; ++i) {
        const float a0 = 3.14159265f * static_cast<float>(i) / slats;
        const float a1 = 3.14159265f * static_cast<float>(i + 1) / slats;
        const float am = (a0 + a1) * 0.5f;
        const float rx = w * 0.5f, ry = h * 0.35f;
        const glm::vec3 p{std::cos(am) * rx, h + std::sin(am) * ry, 0};
        const float seg = std::hypot(std::cos(a1) - std::cos(a0), std::sin(a1) - std::sin(a0)) * std::max(rx, ry) * 0.5f + 0.1f;
        const float tilt = std::atan2(std::sin(a1) * ry - std::sin(a0) * ry, std::cos(a1) * rx - std::cos(a0) * rx);
        append(m, make_box({seg, 0.2f, d * 0.5f + 0.3f}),
               at(p) * glm::rotate(glm::mat4(1.0f), tilt, glm::vec3(0, 0, 1)), i % 2 ? roof : roof * 0.92f + glm::vec4(0, 0, 0, 0.08f));
    }
    append(m, make_box({w * 0.5f + 0.3f, 0.6f, 0.35f}), at({0, h + 0.2f, d * 0.5f}), glm::vec4(1.0f, 0.78f, 0.18f, 1.0f));
    // Inside: a blue band along the back wall, ribs on the walls and a painted floor.
    const glm::vec4 band{0.16f, 0.34f, 0.66f, 1.0f}, rib{0.45f, 0.47f, 0.52f, 1.0f}, paint{1.0f, 0.80f, 0.20f, 1.0f};
    append(m, make_box({w * 0.5f - 0.4f, 0.9f, 0.05f}), at({0, h * 0.42f, -d * 0.5f + 0.33f}), band);
    append(m, make_box({w * 0.5f - 0.4f, 0.2f, 0.05f}), at({0, h * 0.42f + 1.3f, -d * 0.5f + 0.33f}), band);
    for (int i = 0; i < 7; ++i)
        append(m, make_box({0.25f, h * 0.5f, 0.3f}), at({-w * 0.5f + 0.4f + i * (w - 0.8f) / 6.0f, h * 0.5f, -d * 0.5f + 0.4f}), rib);
    for (int side : {-1, 1})
        for (int i = 0; i < 4; ++i)
            append(m, make_box({0.3f, h * 0.5f, 0.25f}), at({side * (w * 0.5f - 0.4f), h * 0.5f, -d * 0.5f + 3.0f + i * (d - 4.0f) / 3.0f}), rib);
    append(m, make_quad(0.4f, d - 2.0f), at({-w * 0.25f, 0.11f, 0}), paint);
    append(m, make_quad(0.4f, d - 2.0f), at({w * 0.25f, 0.11f, 0}), paint);
    for (int i = 0; i < 5; ++i)
        append(m, make_box({0.8f, 0.08f, 0.3f}), at({-w * 0.4f + i * w * 0.2f, h - 0.2f, 0}), light);
    return m;
}

MeshData make_control_tower(float h) {
    MeshData m;
    append(m, make_cylinder(1.6f, h, 24), at({0, h * 0.5f, 0}), glm::vec4(0.90f, 0.90f, 0.88f, 1.0f));
    append(m, make_cylinder(3.4f, 0.5f, 24), at({0, h + 0.25f, 0}), glm::vec4(0.80f, 0.80f, 0.80f, 1.0f));
    append(m, make_cylinder(3.2f, 2.6f, 24), at({0, h + 1.8f, 0}), glass);
    append(m, make_cone(3.6f, 1.4f, 24), at({0, h + 3.8f, 0}), glm::vec4(0.72f, 0.24f, 0.20f, 1.0f));
    append(m, make_cylinder(0.08f, 2.0f, 8), at({0, h + 5.2f, 0}), metal);
    append(m, make_sphere(0.25f, 10, 6), at({0, h + 6.3f, 0}), glm::vec4(1.0f, 0.2f, 0.15f, 1.0f));
    return m;
}

MeshData make_terminal(float w, float d, float h) {
    MeshData m;
    append(m, make_box({w * 0.5f, h * 0.5f, d * 0.5f}), at({0, h * 0.5f, 0}), glm::vec4(0.92f, 0.92f, 0.90f, 1.0f));
    append(m, make_box({w * 0.5f - 0.5f, h * 0.3f, 0.1f}), at({0, h * 0.5f, d * 0.5f + 0.05f}), glass);
    append(m, make_box({w * 0.5f + 0.6f, 0.3f, d * 0.5f + 1.2f}), at({0, h + 0.15f, 0.6f}), glm::vec4(0.32f, 0.50f, 0.66f, 1.0f));
    return m;
}

MeshData make_tree() {
    MeshData m;
    append(m, make_cylinder(0.22f, 1.4f, 8), at({0, 0.7f, 0}), glm::vec4(0.45f, 0.30f, 0.18f, 1.0f));
    append(m, make_cone(1.5f, 2.6f, 10), at({0, 2.4f, 0}), glm::vec4(0.18f, 0.46f, 0.24f, 1.0f));
    append(m, make_cone(1.1f, 2.2f, 10), at({0, 3.6f, 0}), glm::vec4(0.22f, 0.52f, 0.27f, 1.0f));
    return m;
}

MeshData make_runway(float w, float len) {
    MeshData m;
    append(m, make_quad(w, len), at({0, 0.0f, 0}), glm::vec4(0.30f, 0.31f, 0.33f, 1.0f));
    const int dashes = static_cast<int>(len / 30.0f);
    for (int i = 0; i < dashes; ++i)
        append(m, make_quad(0.9f, 12.0f), at({0, 0.03f, -len * 0.5f + 15.0f + i * 30.0f}), glm::vec4(0.95f, 0.95f, 0.92f, 1.0f));
    for (int end : {-1, 1})
        for (int k = 0; k < 8; ++k)
            append(m, make_quad(1.2f, 18.0f), at({-w * 0.4f + k * w * 0.8f / 7.0f, 0.03f, end * (len * 0.5f - 14.0f)}),
                   glm::vec4(0.95f, 0.95f, 0.92f, 1.0f));
    append(m, make_quad(0.5f, len), at({-w * 0.5f + 1.0f, 0.03f, 0}), glm::vec4(0.95f, 0.85f, 0.3f, 1.0f));
    append(m, make_quad(0.5f, len), at({w * 0.5f - 1.0f, 0.03f, 0}), glm::vec4(0.95f, 0.85f, 0.3f, 1.0f));
    return m;
}

}  // namespace nq
