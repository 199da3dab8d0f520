#include "content/models/cockpit_model.h"

#include "content/models/mesh_kit.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"

#include <cmath>

namespace nq {

namespace {

using glm::vec3;
using glm::vec4;

constexpr float panel_z = 0.8f;     // the panel's middle, ahead of the eyes
constexpr float panel_lean = 8.0f;  // degrees: its top leans away, its face up toward the eyes

const vec4 panel_grey = hex_color(0x434a53);
const vec4 trim = hex_color(0x3f454d);
const vec4 cream = hex_color(0xe8e4da);

SharedMesh shell_mesh() {
    static SharedMesh c;
    if (c) return c;
    MeshData m;
    const vec4 floor = hex_color(0x3a3f46), wall = hex_color(0xb9bec4), cowl = hex_color(0xf1f1ec),
               black = hex_color(0x1d1f23);
    append(m, make_box({0.78f, 0.05f, 1.3f}), pose_matrix({0.0f, 0.0f, 0.4f}), floor);
    for (float s : {1.0f, -1.0f}) {
        append(m, make_box({0.05f, 0.5f, 1.2f}), pose_matrix({s * 0.8f, 0.55f, 0.3f}), wall);
        append_strut(m, {s * 0.74f, 1.1f, 0.86f}, {s * 0.6f, 1.68f, 0.35f}, 0.035f, trim);        // windscreen pillars
        append(m, make_box({0.06f, 0.04f, 0.5f}), pose_matrix({s * 0.78f, 1.05f, 0.35f}), trim);  // window sills
    }
    append_strut(m, {0.0f, 1.12f, 0.93f}, {0.0f, 1.68f, 0.42f}, 0.02f, trim);
    append(m, make_box({0.8f, 0.04f, 0.45f}), pose_matrix({0.0f, 1.72f, 0.05f}), wall);  // roof lining
    // The panel leans back a little at its top; the glare shield shades it.
    append(m, make_box({0.74f, 0.3f, 0.05f}), pose_matrix({0.0f, 0.8f, panel_z}, {panel_lean, 0.0f, 0.0f}), panel_grey);
    append(m, make_box({0.76f, 0.025f, 0.14f}), pose_matrix({0.0f, 1.1f, panel_z - 0.02f}), black);
    // The nose ahead of the windscreen.
    append(m, make_loft({{0.0f, 0.7f, 0.2f, 0.0f}, {1.2f, 0.62f, 0.18f, -0.05f}, {2.4f, 0.4f, 0.12f, -0.15f}}, 16),
           pose_matrix({0.0f, 0.98f, 0.95f}), cowl);
    // The yoke before the pilot (whose left is +x), the throttle quadrant low in the middle.
    const float yoke_x = 0.3f;
    append_strut(m, {yoke_x, 0.66f, panel_z - 0.05f}, {yoke_x, 0.68f, 0.6f}, 0.018f, black);
    append(m, make_box({0.13f, 0.016f, 0.016f}), pose_matrix({yoke_x, 0.69f, 0.59f}), black);
    for (float s : {1.0f, -1.0f})
        append(m, make_box({0.018f, 0.045f, 0.02f}), pose_matrix({yoke_x + s * 0.13f, 0.72f, 0.59f}), black);
    append(m, make_box({0.1f, 0.25f, 0.22f}), pose_matrix({0.0f, 0.25f, 0.56f}), trim);
    const vec4 knobs[] = {hex_color(0x1d1f23), hex_color(0x2f6fb3), hex_color(0xd2412f)};
    for (int i = 0; i < 3; ++i) {
        const float x = -0.05f + 0.05f * static_cast<float>(i);
        append_strut(m, {x, 0.48f, 0.58f}, {x, 0.57f, 0.52f}, 0.007f, hex_color(0x9ba2aa));
        append(m, make_sphere(0.02f, 8, 5), pose_matrix({x, 0.58f, 0.51f}), knobs[i]);
    }
    return c = share_mesh(std::move(m));
}

// The faces of the instruments: drawn unlit, so they read whatever the sun does.
SharedMesh dials_mesh() {
    static SharedMesh c;
    if (c) return c;
    MeshData m;
    const vec4 bezel = hex_color(0x111316), face = hex_color(0x1b1f25), tick = hex_color(0xe9ecef),
               needle = hex_color(0xff9a2e), sky = hex_color(0x3d86d6), earth = hex_color(0x8a5a32);
    // The panel's frame: its face at z = -0.05, toward the pilot; everything on it stands off
    // the face by a few millimetres, layer over layer.
    const glm::mat4 panel =
        pose_matrix({0.0f, 0.8f, panel_z}, {panel_lean, 0.0f, 0.0f}) * pose_matrix({0.0f, 0.0f, -0.05f});
    const glm::mat4 facing = pose_matrix({}, {90.0f, 0.0f, 0.0f});  // discs' axes from y to z
    auto gauge = [&](float x, float y, float r, float needle_deg, bool horizon) {
        const glm::mat4 at = panel * pose_matrix({x, y, 0.0f});
        append(m, make_cylinder(r * 1.15f, 0.01f, 20), at * pose_matrix({0.0f, 0.0f, -0.005f}) * facing, bezel);
        const MeshData disc = make_cylinder(r, 0.004f, 20);
        if (horizon) {
            MeshData painted;
            append(painted, disc, facing);
            paint_faces(painted, [=](vec3 p, vec3) { return p.y > 0.0f ? sky : earth; });
            append(m, painted, at * pose_matrix({0.0f, 0.0f, -0.012f}));
            append(m, make_box({r * 0.7f, 0.004f, 0.001f}), at * pose_matrix({0.0f, 0.0f, -0.016f}), needle);
            return;
        }
        append(m, disc, at * pose_matrix({0.0f, 0.0f, -0.012f}) * facing, face);
        for (int i = 0; i < 10; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 10.0f;
            append(m, make_box({0.003f, r * 0.12f, 0.001f}),
                   at *
                       pose_matrix({std::sin(a) * r * 0.8f, std::cos(a) * r * 0.8f, -0.016f},
                                   {0.0f, 0.0f, -a * 57.29578f}),
                   tick);
        }
        append(
            m, make_box({0.004f, r * 0.45f, 0.001f}),
            at * pose_matrix({0.0f, 0.0f, -0.018f}, {0.0f, 0.0f, -needle_deg}) * pose_matrix({0.0f, r * 0.35f, 0.0f}),
            needle);
    };
    // The six flight instruments before the pilot (the left of the panel, +x), the engine gauges,
    // a moving map and the warning lamps to the right.
    const float r = 0.07f;
    const float xs[] = {0.48f, 0.3f, 0.12f};
    const float needles[] = {40.0f, 0.0f, 200.0f, 120.0f, 300.0f, 80.0f};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            gauge(xs[col], row == 0 ? 0.1f : -0.1f, r, needles[row * 3 + col], row == 0 && col == 1);
    for (int i = 0; i < 3; ++i)
        gauge(-0.62f, 0.14f - 0.12f * static_cast<float>(i), 0.045f, 60.0f + 50.0f * static_cast<float>(i), false);
    // A moving-map screen and a strip of annunciator lamps.
    append(m, make_box({0.17f, 0.11f, 0.004f}), panel * pose_matrix({-0.3f, 0.03f, -0.004f}), hex_color(0x0f1c24));
    append(m, make_box({0.15f, 0.09f, 0.001f}), panel * pose_matrix({-0.3f, 0.03f, -0.01f}), hex_color(0x2e6b5a));
    append(m, make_box({0.05f, 0.09f, 0.001f}), panel * pose_matrix({-0.38f, 0.03f, -0.013f}), hex_color(0x3d86d6));
    append(m, make_box({0.006f, 0.006f, 0.001f}), panel * pose_matrix({-0.28f, 0.04f, -0.016f}), cream);
    const vec4 lamps[] = {hex_color(0x4fd36b), hex_color(0x4fd36b), hex_color(0xffb52e), hex_color(0xff4b3a)};
    for (int i = 0; i < 4; ++i)
        append(m, make_box({0.018f, 0.012f, 0.003f}),
               panel * pose_matrix({-0.16f - 0.05f * static_cast<float>(i), 0.22f, -0.004f}), lamps[i]);
    return c = share_mesh(std::move(m));
}

}  // namespace

SceneObject& make_cockpit_interior(Engine& engine, SceneObject* parent, std::string name) {
    SceneObject& root = engine.create(std::move(name), parent);
    SceneObject& shell = engine.create("cockpit_shell", &root);
    shell.add<MeshRenderer>().mesh = shell_mesh();
    SceneObject& dials = engine.create("cockpit_dials", &root);
    MeshRenderer& d = dials.add<MeshRenderer>();
    d.mesh = dials_mesh();
    d.material().unlit = true;
    d.casts_shadow = false;
    SceneObject& cam = engine.create("cockpit_camera", &root);
    cam.set_local_position({0.0f, cockpit_eye_height, 0.0f});
    cam.set_local_euler_angles({12.0f, 0.0f, 0.0f});  // a glance down over the panel
    Camera& c = cam.add<Camera>();
    c.priority = 10;
    c.fov_degrees = 62.0f;
    c.near_plane = 0.05f;
    cam.hide();
    return root;
}

}  // namespace nq
