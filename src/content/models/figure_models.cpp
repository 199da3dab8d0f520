/*
 * Assembles walking figures from a torso mesh and four limb objects under one root. The mesh
 * builders run on first use and keep their result in static storage, so later figures with the
 * same look share the same meshes. Legs and arms are modelled around their own joint at the
 * origin, and assemble places that origin at the hip or shoulder, so turning a limb's object
 * swings it about the joint. The joint constants tie the two halves together: the torso is
 * modelled in the figure's frame, the limbs in theirs.
 */
#include "content/models/figure_models.h"

#include "content/models/mesh_kit.h"
#include "content/models/walk_rig.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"

#include <array>

namespace nq {

namespace {

using glm::vec3;
using glm::vec4;

// One look's meshes. The leg and the arm each serve both sides, which works because they are
// symmetrical in x.
struct FigureMeshes {
    SharedMesh torso, leg, arm;
};

// Hips and shoulders, in the figure's frame.
constexpr float hip_y = 0.9f, hip_x = 0.13f;
// The crew are slimmer and use 0.85 of shoulder_x, for the shoulder balls in the torso mesh and
// for the arm joints alike; change both together.
constexpr float shoulder_y = 1.42f, shoulder_x = 0.33f;

// Hands, feet and limbs hang from their joint at the origin, down -y.
MeshData limb(float length, float radius, vec4 colour, vec4 end_colour, bool foot) {
    // The rings give z, half width, half height and centre height. The first and last have no
    // size, so the limb closes to a point at both ends and gets no flat caps.
    MeshData m = make_loft({{0.0f, 0.0f, 0.0f, 0.0f},
                            {0.02f, radius, radius * 0.9f, 0.0f},
                            {length - 0.05f, radius * 0.85f, radius * 0.8f, 0.0f},
                            {length, 0.0f, 0.0f, 0.0f}},
                           10);
    // The loft runs along +z; stand it down -y.
    MeshData out;
    append(out, m, pose_matrix({}, {90.0f, 0.0f, 0.0f}), colour);
    // The foot box sits forward of the ankle, toward +z. With a leg of 0.86 its centre is at -0.84
    // and its underside at -0.89, so from a hip at 0.9 the sole ends 0.01 above the ground. A
    // longer leg needs a higher hip_y. A hand is a ball centred on the limb's end.
    if (foot)
        append(out, make_box({radius * 1.05f, 0.05f, radius * 1.6f}),
               pose_matrix({0.0f, -length + 0.02f, radius * 0.7f}), end_colour);
    else
        append(out, make_sphere(radius * 1.05f, 10, 6), pose_matrix({0.0f, -length, 0.0f}), end_colour);
    return out;
}

const FigureMeshes& robot_meshes() {
    static FigureMeshes m;
    // A filled torso marks the set as built.
    if (m.torso) return m;
    const vec4 shell = hex_color(0xe9edf2), joint = hex_color(0x5b6470), accent = hex_color(0xf08a24),
               visor = hex_color(0x22344a), eye = hex_color(0x6fe3ff), cap = hex_color(0x6b4a2e),
               red = hex_color(0xe0463a);
    MeshData torso;
    // Turning by -90 about x stands the loft up, its +z becoming +y and its half height the body's
    // depth. Ring z counts from 0.88, just under the hip, so the body spans 0.68 to 1.48 and
    // covers the tops of the legs.
    append(torso,
           make_loft({{-0.2f, 0.0f, 0.0f, 0.0f},
                      {-0.19f, 0.22f, 0.2f, 0.0f},
                      {0.0f, 0.3f, 0.22f, 0.0f},
                      {0.45f, 0.32f, 0.22f, 0.0f},
                      {0.58f, 0.2f, 0.16f, 0.0f},
                      {0.6f, 0.0f, 0.0f, 0.0f}},
                     14),
           pose_matrix({0.0f, hip_y - 0.02f, 0.0f}, {-90.0f, 0.0f, 0.0f}), shell);
    // The plate's front is at z = 0.25, 0.03 proud of the body's 0.22.
    append(torso, make_box({0.2f, 0.13f, 0.03f}), pose_matrix({0.0f, 1.22f, 0.22f}), accent);  // chest plate
    append(torso, make_cylinder(0.06f, 0.12f, 10), pose_matrix({0.0f, 1.54f, 0.0f}), joint);   // neck
    // A unit ball scaled on each axis makes an ellipsoid whose half extents are the scale itself.
    append(torso, make_sphere(1.0f, 16, 10), pose_matrix({0.0f, 1.7f, 0.0f}, {}, {0.22f, 0.19f, 0.2f}), shell);
    append(torso, make_box({0.17f, 0.05f, 0.04f}), pose_matrix({0.0f, 1.72f, 0.18f}), visor);
    for (float s : {1.0f, -1.0f})
        append(torso, make_sphere(0.025f, 8, 5), pose_matrix({s * 0.07f, 1.72f, 0.215f}), eye);
    // A pilot's cap with goggles pushed up, and an antenna.
    append(torso, make_sphere(1.0f, 14, 7), pose_matrix({0.0f, 1.8f, -0.01f}, {}, {0.2f, 0.1f, 0.2f}), cap);
    append(torso, make_box({0.19f, 0.02f, 0.06f}), pose_matrix({0.0f, 1.79f, 0.2f}, {-10.0f, 0.0f, 0.0f}), cap);
    append(torso, make_torus(0.05f, 0.015f, 10, 5), pose_matrix({0.08f, 1.86f, 0.12f}, {80.0f, 0.0f, 0.0f}), joint);
    append(torso, make_torus(0.05f, 0.015f, 10, 5), pose_matrix({-0.08f, 1.86f, 0.12f}, {80.0f, 0.0f, 0.0f}), joint);
    append(torso, make_cylinder(0.01f, 0.18f, 6), pose_matrix({0.0f, 1.95f, -0.05f}), joint);
    append(torso, make_sphere(0.03f, 8, 5), pose_matrix({0.0f, 2.05f, -0.05f}), red);
    // The shoulder balls belong to the torso mesh and stay still while the arms swing.
    for (float s : {1.0f, -1.0f})
        append(torso, make_sphere(0.07f, 10, 6), pose_matrix({s * shoulder_x, shoulder_y, 0.0f}), joint);
    m.torso = share_mesh(std::move(torso));
    m.leg = share_mesh(limb(0.86f, 0.085f, shell, joint, true));
    m.arm = share_mesh(limb(0.6f, 0.06f, shell, joint, false));
    return m;
}

struct Outfit {
    std::uint32_t vest, helmet, shirt;
};
// The array is sized by crew_variants, so raising that count without adding a row here leaves a
// zeroed, all black outfit.
constexpr Outfit outfits[crew_variants] = {
    {0xf07c21, 0xf4f4f0, 0x8fb4d9},
    {0xe8d42a, 0xf2c12e, 0x5d7fa8},
    {0xb7e13a, 0x3c6fd1, 0xd9dde3},
};

// Builds an outfit's meshes the first time it is asked for. The variant indexes both arrays
// directly, so it must already lie in 0 to crew_variants - 1; make_crew_figure wraps it.
const FigureMeshes& crew_meshes(int variant) {
    static std::array<FigureMeshes, crew_variants> cache;
    FigureMeshes& m = cache[static_cast<std::size_t>(variant)];
    if (m.torso) return m;
    const Outfit& o = outfits[variant];
    const vec4 vest = hex_color(o.vest), stripe = hex_color(0xdfe3e8), skin = hex_color(0xd9a27c),
               helmet = hex_color(o.helmet), shirt = hex_color(o.shirt), trousers = hex_color(0x2c3544),
               boots = hex_color(0x2a2522), muff = hex_color(0x30343a);
    MeshData torso;
    append(torso,
           make_loft({{-0.16f, 0.0f, 0.0f, 0.0f},
                      {-0.15f, 0.19f, 0.14f, 0.0f},
                      {0.0f, 0.22f, 0.15f, 0.0f},
                      {0.42f, 0.26f, 0.16f, 0.0f},
                      {0.55f, 0.16f, 0.12f, 0.0f},
                      {0.57f, 0.0f, 0.0f, 0.0f}},
                     14),
           pose_matrix({0.0f, hip_y - 0.02f, 0.0f}, {-90.0f, 0.0f, 0.0f}), vest);
    // The stripes are boxes run right through the body. Their half depth of 0.16 barely clears the
    // vest, which is about 0.155 and 0.159 deep at these heights, so a deeper vest would swallow
    // them.
    for (float y : {1.08f, 1.24f})
        append(torso, make_box({0.235f, 0.025f, 0.16f}), pose_matrix({0.0f, y, 0.0f}), stripe);
    append(torso, make_cylinder(0.05f, 0.1f, 8), pose_matrix({0.0f, 1.52f, 0.0f}), skin);
    append(torso, make_sphere(1.0f, 14, 9), pose_matrix({0.0f, 1.66f, 0.0f}, {}, {0.11f, 0.13f, 0.12f}), skin);
    append(torso, make_sphere(1.0f, 14, 7), pose_matrix({0.0f, 1.73f, 0.0f}, {}, {0.13f, 0.09f, 0.14f}), helmet);
    append(torso, make_box({0.12f, 0.012f, 0.05f}), pose_matrix({0.0f, 1.71f, 0.15f}), helmet);
    for (float s : {1.0f, -1.0f}) {
        append(torso, make_cylinder(0.05f, 0.05f, 10), pose_matrix({s * 0.12f, 1.66f, 0.0f}, {0.0f, 0.0f, 90.0f}),
               muff);
        append(torso, make_sphere(0.06f, 10, 6), pose_matrix({s * shoulder_x * 0.85f, shoulder_y, 0.0f}), vest);
    }
    m.torso = share_mesh(std::move(torso));
    m.leg = share_mesh(limb(0.86f, 0.08f, trousers, boots, true));
    m.arm = share_mesh(limb(0.58f, 0.052f, shirt, skin, false));
    return m;
}

// Builds the object tree both kinds of figure share. The limbs are children of the root, beside
// the torso, and their names are the ones WalkRig swings, so they must not change on their own.
SceneObject& assemble(Engine& engine, const FigureMeshes& meshes, SceneObject* parent, std::string name,
                      float shoulder) {
    SceneObject& root = engine.create(std::move(name), parent);
    root.add<Animator>();
    root.add<WalkRig>();
    SceneObject& torso = engine.create("torso", &root);
    torso.add<MeshRenderer>().mesh = meshes.torso;
    auto limb_at = [&](const char* n, vec3 joint, const SharedMesh& mesh) {
        SceneObject& o = engine.create(n, &root);
        o.set_local_position(joint);
        o.add<MeshRenderer>().mesh = mesh;
    };
    // The figure's left is its +x.
    limb_at("leg_l", {hip_x, hip_y, 0.0f}, meshes.leg);
    limb_at("leg_r", {-hip_x, hip_y, 0.0f}, meshes.leg);
    limb_at("arm_l", {shoulder, shoulder_y, 0.0f}, meshes.arm);
    limb_at("arm_r", {-shoulder, shoulder_y, 0.0f}, meshes.arm);
    return root;
}

}  // namespace

SceneObject& make_robot_pilot(Engine& engine, SceneObject* parent, std::string name) {
    // The arms hang 0.02 outside the centres of the shoulder balls.
    return assemble(engine, robot_meshes(), parent, std::move(name), shoulder_x + 0.02f);
}

SceneObject& make_crew_figure(Engine& engine, int variant, SceneObject* parent, std::string name) {
    // The remainder of a negative int is negative or zero in C++, hence the second step: -1 gives
    // -1 + 3 = 2, and 4 gives 1 + 3 = 4, then 1.
    const int v = ((variant % crew_variants) + crew_variants) % crew_variants;
    return assemble(engine, crew_meshes(v), parent, std::move(name), shoulder_x * 0.85f + 0.02f);
}

}  // namespace nq
