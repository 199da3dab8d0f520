/*
 * Builds the menu's scenery, each model as one mesh: a maker starts from an empty MeshData,
 * appends primitives with their own transform and flat colour, and returns it by value. Boxes are
 * given by half extents, while quads and cylinders take full lengths, and parts are placed by
 * their centre. A part of height h that stands on y = 0 is therefore put at h * 0.5.
 */
#include "content/menu/menu_models.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace nq {

namespace {

glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

constexpr glm::vec4 glass{0.12f, 0.20f, 0.32f, 1.0f};
constexpr glm::vec4 metal{0.62f, 0.64f, 0.68f, 1.0f};

}  // namespace

MeshData make_display_stand(float radius, float height) {
    MeshData m;
    append(m, make_cylinder(radius, height, 48), at({0, height * 0.5f, 0}), glm::vec4(0.24f, 0.26f, 0.30f, 1.0f));
    // The rim is 2% wider than the drum so that it stands out of its side; it covers 76% to 94% of
    // the height.
    append(m, make_cylinder(radius * 1.02f, height * 0.18f, 48), at({0, height * 0.85f, 0}),
           glm::vec4(1.0f, 0.78f, 0.25f, 1.0f));
    append(m, make_cylinder(radius * 0.96f, 0.04f, 48), at({0, height + 0.02f, 0}),
           glm::vec4(0.36f, 0.38f, 0.42f, 1.0f));
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 12.0f;
        // Twelve marks, 30 degrees apart. Turning by -a, not a, points the long side outwards,
        // because a positive turn about y takes +x towards -z.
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
        // The slats run over a half ellipse from the +x wall (angle 0) to the -x wall (pi), w / 2
        // wide and 0.35 h high above the walls.
        const float a0 = 3.14159265f * static_cast<float>(i) / slats;
        const float a1 = 3.14159265f * static_cast<float>(i + 1) / slats;
        const float am = (a0 + a1) * 0.5f;
        const float rx = w * 0.5f, ry = h * 0.35f;
        const glm::vec3 p{std::cos(am) * rx, h + std::sin(am) * ry, 0};
        // Half a slat's length: the unit-circle chord times the larger radius, halved, plus 0.1 so
        // that neighbours overlap. With w = 44 and 14 slats that is 0.224 * 22 / 2 + 0.1, about
        // 2.56.
        const float seg =
            std::hypot(std::cos(a1) - std::cos(a0), std::sin(a1) - std::sin(a0)) * std::max(rx, ry) * 0.5f + 0.1f;
        // The slope of the chord between the slat's two ends. It points towards -x, which does not
        // matter for a symmetric box.
        const float tilt = std::atan2(std::sin(a1) * ry - std::sin(a0) * ry, std::cos(a1) * rx - std::cos(a0) * rx);
        // Even slats are 8% darker; the added 0.08 brings their alpha back to 1.
        append(m, make_box({seg, 0.2f, d * 0.5f + 0.3f}),
               at(p) * glm::rotate(glm::mat4(1.0f), tilt, glm::vec3(0, 0, 1)),
               i % 2 ? roof : roof * 0.92f + glm::vec4(0, 0, 0, 0.08f));
    }
    append(m, make_box({w * 0.5f + 0.3f, 0.6f, 0.35f}), at({0, h + 0.2f, d * 0.5f}),
           glm::vec4(1.0f, 0.78f, 0.18f, 1.0f));
    // Inside: a blue band along the back wall, ribs on the walls and a painted floor.
    const glm::vec4 band{0.16f, 0.34f, 0.66f, 1.0f}, rib{0.45f, 0.47f, 0.52f, 1.0f}, paint{1.0f, 0.80f, 0.20f, 1.0f};
    // The wall's inner face is at 0.3, so the band sinks 0.02 into it and stands 0.08 out, with no
    // faces in one plane.
    append(m, make_box({w * 0.5f - 0.4f, 0.9f, 0.05f}), at({0, h * 0.42f, -d * 0.5f + 0.33f}), band);
    append(m, make_box({w * 0.5f - 0.4f, 0.2f, 0.05f}), at({0, h * 0.42f + 1.3f, -d * 0.5f + 0.33f}), band);
    for (int i = 0; i < 7; ++i)
        append(m, make_box({0.25f, h * 0.5f, 0.3f}),
               at({-w * 0.5f + 0.4f + i * (w - 0.8f) / 6.0f, h * 0.5f, -d * 0.5f + 0.4f}), rib);
    // Four ribs a side, from 3 units off the back wall's line to 1 unit short of the door: z =
    // -11, -3, 5 and 13 for d = 28.
    for (int side : {-1, 1})
        for (int i = 0; i < 4; ++i)
            append(m, make_box({0.3f, h * 0.5f, 0.25f}),
                   at({side * (w * 0.5f - 0.4f), h * 0.5f, -d * 0.5f + 3.0f + i * (d - 4.0f) / 3.0f}), rib);
    // The floor's top is at 0.1; the paint lies 0.01 above it to keep the two from flickering.
    append(m, make_quad(0.4f, d - 2.0f), at({-w * 0.25f, 0.11f, 0}), paint);
    append(m, make_quad(0.4f, d - 2.0f), at({w * 0.25f, 0.11f, 0}), paint);
    for (int i = 0; i < 5; ++i)
        append(m, make_box({0.8f, 0.08f, 0.3f}), at({-w * 0.4f + i * w * 0.2f, h - 0.2f, 0}), light);
    return m;
}

MeshData make_control_tower(float h) {
    MeshData m;
    // The parts are stacked by their centres: slab from h to h + 0.5, glass up to h + 3.1, roof
    // cone up to h + 4.5. A change to one part's height moves the centres of all those above it.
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
    // Shifted 0.6 forwards, the roof overhangs the front by 1.8 and the back by 0.6.
    append(m, make_box({w * 0.5f + 0.6f, 0.3f, d * 0.5f + 1.2f}), at({0, h + 0.15f, 0.6f}),
           glm::vec4(0.32f, 0.50f, 0.66f, 1.0f));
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
    // One dash of 12 units for every full 30 units: a length of 700 gives 23 dashes, centred from
    // z = -335 to 325. A strip shorter than 30 gets none.
    const int dashes = static_cast<int>(len / 30.0f);
    for (int i = 0; i < dashes; ++i)
        append(m, make_quad(0.9f, 12.0f), at({0, 0.03f, -len * 0.5f + 15.0f + i * 30.0f}),
               glm::vec4(0.95f, 0.95f, 0.92f, 1.0f));
    // Eight bars at each end, spread over the middle 80% of the width and reaching from 5 to 23
    // units in from the end.
    for (int end : {-1, 1})
        for (int k = 0; k < 8; ++k)
            append(m, make_quad(1.2f, 18.0f), at({-w * 0.4f + k * w * 0.8f / 7.0f, 0.03f, end * (len * 0.5f - 14.0f)}),
                   glm::vec4(0.95f, 0.95f, 0.92f, 1.0f));
    append(m, make_quad(0.5f, len), at({-w * 0.5f + 1.0f, 0.03f, 0}), glm::vec4(0.95f, 0.85f, 0.3f, 1.0f));
    append(m, make_quad(0.5f, len), at({w * 0.5f - 1.0f, 0.03f, 0}), glm::vec4(0.95f, 0.85f, 0.3f, 1.0f));
    return m;
}

}  // namespace nq
