/*
 * Builds trees, groves, clouds and checkpoint rings out of primitive shapes and keeps the finished
 * meshes in static caches, filled when a combination is first asked for. The builders append
 * coloured parts to a MeshData, and the public functions freeze it with share_mesh, so later
 * callers get the same mesh. Groves reuse the cached tree meshes, placed by the layout that also
 * gives colliders their trunk sizes. The make_ functions hang renderers or effects on new scene
 * objects and name the distances at which coarser meshes take over. Variant and cloud numbers are
 * wrapped before they index a cache.
 */
#include "content/models/scenery_models.h"

#include "content/models/cloud_body.h"

#include "platform/core/components.h"
#include "platform/core/engine.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace nq {

namespace {

using glm::vec3;
using glm::vec4;

const vec4 bark = hex_color(0x7a5638);

// Each tree in three details: the full model near, fewer faces from the middle distance, and far
// off a bare silhouette in the crown's colour (no trunk: it is thinner than a pixel there).
MeshData pine(TreeDetail detail) {
    // Primitives are centred on their own origin, so each part is lifted by half its height to
    // stand where it should: the 2.4 m trunk sits at y = 1.2. The bare cone keeps the same foot,
    // 2.4 + 3.7 being the trunk's height plus half of 7.4.
    MeshData m;
    const vec4 greens[] = {hex_color(0x2c5e3c), hex_color(0x356b44), hex_color(0x3f784c)};
    if (detail == TreeDetail::silhouette) {
        append(m, make_cone(2.5f, 7.4f, 4), pose_matrix({0.0f, 2.4f + 3.7f, 0.0f}), greens[1]);
        return m;
    }
    const bool full = detail == TreeDetail::full;
    append(m, make_cylinder(0.28f, 2.4f, full ? 6 : 3), pose_matrix({0.0f, 1.2f, 0.0f}), bark);
    for (int i = 0; i < 3; i += full ? 1 : 2) {
        // Tiers shrink as they rise. Tier 0 spans y = 2.6 to 6.2 and tier 2 spans 6.6 to 9.2; the
        // full model adds tier 1 from 4.6 to 7.7, which overlaps both. The 20 degree turns keep
        // the cones' edges from lining up.
        const float r = 2.6f - 0.65f * static_cast<float>(i);
        const float h = 3.6f - 0.5f * static_cast<float>(i);
        append(m, make_cone(r, h, full ? 7 : 5),
               pose_matrix({0.0f, 2.6f + 2.0f * static_cast<float>(i) + h * 0.5f, 0.0f}, {0.0f, 20.0f * i, 0.0f}),
               greens[i]);
    }
    return m;
}

MeshData broadleaf(TreeDetail detail) {
    MeshData m;
    const vec4 leaf = hex_color(0x4c823c), light = hex_color(0x65974a);
    if (detail == TreeDetail::silhouette) {
        // The crown is gathered in a mesh of its own because paint_faces recolours everything in
        // the mesh it is given; painted together with the trunk, it would turn the bark green. It
        // is appended without a colour afterwards, which leaves the painted faces as they are.
        MeshData crown;
        append(crown, make_sphere(2.9f, 5, 3), pose_matrix({0.3f, 5.1f, 0.1f}, {}, {1.0f, 0.8f, 1.0f}));
        paint_faces(crown, [=](vec3, vec3 n) { return n.y > 0.3f ? light : leaf; });
        append(m, crown, glm::mat4(1.0f));
        return m;
    }
    const bool full = detail == TreeDetail::full;
    append(m, make_cylinder(0.32f, 3.2f, full ? 6 : 3), pose_matrix({0.0f, 1.6f, 0.0f}), bark);
    MeshData crown;
    append(crown, make_sphere(2.6f, full ? 7 : 5, full ? 4 : 3),
           pose_matrix({0.0f, 5.3f, 0.0f}, {}, {1.0f, 0.85f, 1.0f}));
    if (full) append(crown, make_sphere(1.8f, 6, 4), pose_matrix({1.3f, 4.5f, 0.5f}, {0.0f, 30.0f, 0.0f}));
    paint_faces(crown, [=](vec3, vec3 n) { return n.y > 0.45f ? light : leaf; });
    append(m, crown, glm::mat4(1.0f));
    return m;
}

MeshData palm(TreeDetail detail) {
    MeshData m;
    const vec4 frond = hex_color(0x4f9a3e);
    if (detail == TreeDetail::silhouette) {
        const vec3 top(1.1f, 8.8f, 0.0f);
        append_strut(m, {0.0f, 0.1f, 0.0f}, top, 0.35f, bark);
        append(m, make_sphere(2.4f, 4, 2), pose_matrix(top + vec3(0.0f, -0.4f, 0.0f), {}, {1.0f, 0.3f, 1.0f}), frond);
        return m;
    }
    const bool full = detail == TreeDetail::full;
    // A trunk leaning in three pieces, then fronds hanging out from the top.
    vec3 at(0.0f, 0.1f, 0.0f);
    // The loop runs at every detail reaching here, even when it draws nothing, because it also
    // works out where the trunk ends: (1.65, 8.8, 0). The simple tree's single strut and its
    // fronds therefore meet at the same point as the full tree's.
    for (int i = 0; i < 3; ++i) {
        const vec3 next = at + vec3(0.35f + 0.2f * static_cast<float>(i), 2.9f, 0.0f);
        if (full) append_strut(m, at, next, 0.24f - 0.03f * static_cast<float>(i), i % 2 ? bark : hex_color(0x8c6745));
        at = next;
    }
    if (!full) append_strut(m, {0.0f, 0.1f, 0.0f}, at, 0.22f, bark);
    for (int i = 0; i < 6; i += full ? 1 : 2) {
        const float yaw = 60.0f * static_cast<float>(i) + 15.0f;
        // Read the product from the right: the box is tilted so its outer end droops, pushed 1.7 m
        // out from the trunk, and only then turned by yaw about the trunk's top. The simple tree
        // keeps yaws 15, 135 and 255 and makes those fronds wider to cover for the ones dropped.
        append(m, make_box({full ? 0.5f : 0.8f, 0.05f, 1.9f}),
               pose_matrix(at, {0.0f, yaw, 0.0f}) * pose_matrix({0.0f, -0.3f, 1.7f}, {22.0f, 0.0f, 0.0f}), frond);
    }
    if (full)
        append(m, make_box({0.3f, 0.25f, 0.3f}), pose_matrix(at + vec3(0.0f, -0.25f, 0.0f), {0.0f, 45.0f, 0.0f}),
               hex_color(0x6b4a2a));
    return m;
}

MeshData cloud(int n, CloudDetail detail) {
    struct Puff {
        vec3 at;
        float r;
    };
    static const std::vector<Puff> shapes[cloud_models] = {
        {{{0.0f, 0.45f, 0.0f}, 0.4f},
         {{0.25f, 0.35f, 0.1f}, 0.28f},
         {{-0.25f, 0.35f, -0.05f}, 0.3f},
         {{0.05f, 0.3f, 0.28f}, 0.22f}},
        {{{-0.15f, 0.4f, 0.0f}, 0.35f},
         {{0.2f, 0.45f, -0.1f}, 0.33f},
         {{0.3f, 0.3f, 0.22f}, 0.2f},
         {{-0.3f, 0.3f, 0.25f}, 0.2f},
         {{0.0f, 0.6f, 0.05f}, 0.25f}},
        {{{0.0f, 0.4f, 0.0f}, 0.45f}, {{0.3f, 0.3f, 0.2f}, 0.2f}, {{-0.32f, 0.28f, 0.15f}, 0.18f}},
    };
    const vec4 top = hex_color(0xffffff), under = hex_color(0xd5dfea);
    MeshData puffs;
    const int segments = detail == CloudDetail::full ? 12 : 7, rings = detail == CloudDetail::full ? 7 : 4;
    // n indexes the table directly, so it must already lie in 0..cloud_models-1; cloud_mesh wraps
    // it first. The puffs overlap freely, since their final size is set only by the fit at the
    // end.
    for (const Puff& p : shapes[n])
        append(puffs, make_sphere(p.r, segments, rings), pose_matrix(p.at, {}, {1.0f, 0.9f, 1.0f}));
    // Lit from high on one side and shaded underneath, face by face, so that a cloud seen from its
    // own height has a rounded body rather than one flat white shape.
    const vec3 sun = glm::normalize(vec3(0.45f, 0.75f, 0.35f));
    // The side away from the sun keeps 86% of the top colour, and the underside colour is blended
    // over that by how far a face looks down. A face pointing straight down ends at exactly 0.9 of
    // the under colour, whatever the sun gives it.
    paint_faces(puffs, [=](vec3, vec3 nrm) {
        const float lit = std::clamp(glm::dot(nrm, sun), 0.0f, 1.0f);
        const float below = std::clamp(-nrm.y, 0.0f, 1.0f);
        vec4 c = glm::mix(top * 0.86f, top, lit);
        c = glm::mix(c, under * 0.9f, below);
        // The factors 0.86 and 0.9 scale all four components, alpha included, so opacity has to be
        // put back.
        c.a = 1.0f;
        return c;
    });
    // Fitted into the unit box: x and z across -0.5..0.5, y from 0 to at most 1.
    const vec3 size = puffs.bounds_max - puffs.bounds_min;
    // The wider of x and z becomes exactly 1 and the other keeps its proportion. Height uses the
    // same factor unless that would take it past 1, in which case only y is squeezed.
    const float across = 1.0f / std::max(size.x, size.z);
    const vec3 middle = (puffs.bounds_min + puffs.bounds_max) * 0.5f;
    MeshData m;
    // The translation applies first, putting the middle of x and z and the lowest point of y at
    // the origin; the scale then works about that point, so the base stays on y = 0.
    append(m, puffs,
           glm::scale(glm::mat4(1.0f), {across, std::min(across, 1.0f / size.y), across}) *
               glm::translate(glm::mat4(1.0f), {-middle.x, -puffs.bounds_min.y, -middle.z}));
    return m;
}

// The second modulo is for negative n, whose remainder in C++ is negative or zero: with count 3,
// -1 gives -1, then 2, and 2 stays 2.
int wrap(int n, int count) { return ((n % count) + count) % count; }

}  // namespace

SharedMesh tree_mesh(TreeKind kind, TreeDetail detail) {
    static std::array<std::array<SharedMesh, tree_details>, tree_kinds> cache;
    // The enum values are used as indices, so they must stay consecutive from zero and match
    // tree_kinds and tree_details. The reference lets the code below fill the slot in place.
    SharedMesh& c = cache[static_cast<std::size_t>(kind)][static_cast<std::size_t>(detail)];
    if (!c)
        c = share_mesh(kind == TreeKind::pine ? pine(detail)
                                              : (kind == TreeKind::broadleaf ? broadleaf(detail) : palm(detail)));
    return c;
}

std::vector<MeshLod> tree_lods(TreeKind kind) {
    // Only the coarser meshes are listed; the full one belongs in the renderer's own mesh. Asking
    // for the list builds both meshes if they are not cached yet.
    return {{tree_mesh(kind, TreeDetail::simple), tree_simple_from},
            {tree_mesh(kind, TreeDetail::silhouette), tree_silhouette_from}};
}

const std::vector<GroveTree>& grove_layout(TreeKind kind, int variant) {
    static std::vector<GroveTree> cache[tree_kinds][grove_variants];
    const int v = wrap(variant, grove_variants);
    // A layout is never empty once made, so emptiness marks a slot still to be filled. Filled
    // slots are not changed again, which keeps the returned reference valid.
    std::vector<GroveTree>& g = cache[static_cast<int>(kind)][v];
    if (!g.empty()) return g;
    // Trees on a loose spiral, each a little apart from the last, sizes varied.
    const int count = 5 + v;
    for (int i = 0; i < count; ++i) {
        const float a = 2.39996f * static_cast<float>(i) + 0.7f * static_cast<float>(v);
        // The first tree stays in the middle; without the special case variant 1 would shift it by
        // 0.8 m. Distance grows with the square root so that outer trees do not thin out. For
        // variant 0, tree 1 lands at 4.5 + 0.8 = 5.3 m.
        const float r =
            i == 0 ? 0.0f : 4.5f * std::sqrt(static_cast<float>(i)) + 0.8f * static_cast<float>((i * 7 + v) % 3);
        // The remainder runs from 0 to 5, so scales lie between 1.1 and 1.7. Trunk radius and
        // height take the same factor: a pine at 1.7 gets a radius of 0.51 m and a height of 17 m.
        const float scale = 1.1f + 0.12f * static_cast<float>((i * 5 + v * 3) % 6);
        g.push_back({glm::vec2(std::cos(a), std::sin(a)) * r, tree_trunk_radius(kind) * scale, 10.0f * scale});
    }
    return g;
}

SharedMesh grove_mesh(TreeKind kind, int variant, TreeDetail detail) {
    static std::array<std::array<std::array<SharedMesh, tree_details>, grove_variants>, tree_kinds> cache;
    const int v = wrap(variant, grove_variants);
    SharedMesh& c =
        cache[static_cast<std::size_t>(kind)][static_cast<std::size_t>(v)][static_cast<std::size_t>(detail)];
    if (c) return c;
    MeshData m;
    const MeshData& tree = *tree_mesh(kind, detail);
    int i = 0;
    for (const GroveTree& t : grove_layout(kind, v)) {
        // Undoes the height = 10 * scale of grove_layout, so the two tens must change together.
        // Every detail uses the same layout and turns, so trees neither move nor drift from their
        // colliders when the detail changes.
        const float scale = t.height / 10.0f;
        append(m, tree,
               pose_matrix({t.at.x, 0.0f, t.at.y}, {0.0f, 53.0f * static_cast<float>(i++), 0.0f}, glm::vec3(scale)));
    }
    return c = share_mesh(std::move(m));
}

std::vector<MeshLod> grove_lods(TreeKind kind, int variant) {
    return {{grove_mesh(kind, variant, TreeDetail::simple), tree_simple_from},
            {grove_mesh(kind, variant, TreeDetail::silhouette), tree_silhouette_from}};
}

float tree_trunk_radius(TreeKind kind) { return kind == TreeKind::palm ? 0.25f : 0.3f; }

SceneObject& make_weather(Engine& engine, bool snow, SceneObject* parent, std::string name) {
    SceneObject& o = engine.create(std::move(name), parent);
    ParticleEffect& fx = o.add<ParticleEffect>();
    fx.kind = snow ? ParticleKind::snow : ParticleKind::rain;
    // Centred on the object, reaching a little above a chase camera's view.
    fx.area = {70.0f, 35.0f, 70.0f};
    fx.max_particles = snow ? 1800 : 3000;
    // This offset is local to the parent; a caller that sets the local position afterwards
    // replaces it.
    o.set_local_position({0.0f, -12.0f, 0.0f});
    return o;
}

SharedMesh cloud_mesh(int n, CloudDetail detail) {
    static std::array<std::array<SharedMesh, 2>, cloud_models> cache;
    const int i = wrap(n, cloud_models);
    // The inner size of 2 is the number of CloudDetail values and has to grow with that enum.
    SharedMesh& c = cache[static_cast<std::size_t>(i)][static_cast<std::size_t>(detail)];
    if (!c) c = share_mesh(cloud(i, detail));
    return c;
}

SceneObject& make_cloud_model(Engine& engine, int n, SceneObject* parent, std::string name) {
    SceneObject& o = engine.create(std::move(name), parent);
    // CloudBody sits on the outer object while the mesh goes on a child, so the two have separate
    // transforms.
    o.add<CloudBody>();  // the copies grow their body's depth to their width
    MeshRenderer& r = engine.create("cloud_body", &o).add<MeshRenderer>();
    r.mesh = cloud_mesh(n);
    r.lods = {{cloud_mesh(n, CloudDetail::coarse), 350.0f}};
    r.scenery = true;
    r.material().unlit = true;  // clouds glow white from below as from above
    r.casts_shadow = false;
    return o;
}

namespace {

struct RingMeshes {
    SharedMesh ring, glow;
    SharedMesh far_ring, far_glow;  // fewer faces, for far off (a ring is never left out)
};
constexpr float ring_coarse_from = 250.0f;  // m

// Rings are shared by radius, to a tenth of a metre.
const RingMeshes& ring_meshes(float radius) {
    static std::map<int, RingMeshes> cache;
    // Rounding makes nearby radii share an entry: 5.04 and 4.96 both give key 50 and a 5.0 m ring.
    // Zero or negative radii are raised to key 1, a radius of 0.1 m. Map entries keep their
    // address as others are added, so the returned reference stays good.
    const int key = std::max(1, static_cast<int>(std::round(radius * 10.0f)));
    RingMeshes& c = cache[key];
    if (c.ring) return c;
    const float r = static_cast<float>(key) / 10.0f;
    // The tube is 6% of the radius but never under 0.25 m: 0.3 at radius 5, and 0.25 instead of
    // 0.24 at radius 4.
    const float tube = std::max(0.25f, r * 0.06f);
    // Upright: the torus's axis turned from y to z. Alternating bands make its turn readable.
    auto ring = [&](int segments, int sides) {
        MeshData m;
        append(m, make_torus(r, tube, segments, sides), pose_matrix({}, {90.0f, 0.0f, 0.0f}));
        const vec4 gold = hex_color(0xffc83a), amber = hex_color(0xff8f1f);
        paint_faces(m, [=](vec3 p, vec3) {
            // Painting follows the turn upright, so the angle can be read in the XY plane. Adding
            // pi shifts it to 0..2 pi, which is cut into 16 bands. The count must be even for the
            // colours to alternate across the seam, where an index of 16 gets the same amber as
            // band 0.
            const float a = std::atan2(p.y, p.x) + 3.14159265f;
            return static_cast<int>(a / (6.2831853f / 16.0f)) % 2 ? gold : amber;
        });
        return share_mesh(std::move(m));
    };
    auto glow = [&](int segments, int sides) {
        MeshData m;
        append(m, make_torus(r, tube * 2.6f, segments, sides), pose_matrix({}, {90.0f, 0.0f, 0.0f}),
               hex_color(0xffe08a));
        return share_mesh(std::move(m));
    };
    c.ring = ring(40, 10);
    c.glow = glow(40, 8);
    c.far_ring = ring(32, 4);  // 32: the bands stay whole (16 of them)
    c.far_glow = glow(16, 4);
    return c;
}

}  // namespace

SceneObject& make_checkpoint_ring(Engine& engine, float radius, SceneObject* parent, std::string name) {
    SceneObject& o = engine.create(std::move(name), parent);
    o.set_tag("checkpoint");
    const RingMeshes& meshes = ring_meshes(radius);
    MeshRenderer& r = o.add<MeshRenderer>();
    r.mesh = meshes.ring;
    r.lods = {{meshes.far_ring, ring_coarse_from}};
    r.material().unlit = true;
    r.casts_shadow = false;
    // The halo needs its own object because its material differs from the ring's: the 0.25 alpha
    // here applies to the halo alone.
    SceneObject& glow = engine.create("glow", &o);
    MeshRenderer& g = glow.add<MeshRenderer>();
    g.mesh = meshes.glow;
    g.lods = {{meshes.far_glow, ring_coarse_from}};
    g.material().unlit = true;
    g.material().color = {1.0f, 1.0f, 1.0f, 0.25f};
    g.casts_shadow = false;
    return o;
}

}  // namespace nq
