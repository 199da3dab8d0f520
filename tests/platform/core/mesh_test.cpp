// Mesh builders: outward faces, unit normals, tight bounds; merging parts keeps normals right.
#include "platform/core/mesh.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <string>

namespace nq {
namespace {

// Checks meshes by geometry instead of by stored vertex lists. Nearly every built or merged mesh
// goes through expect_well_formed, which recomputes bounds and compares winding with normals, and
// closed shapes also through signed_volume, whose sign exposes inside-out faces and whose size
// exposes wrong dimensions. Later tests feed builder output to append and without_small_pieces, so
// a broken builder shows up there too.
constexpr float pi = 3.14159265358979f;

// Signed volume enclosed by the triangles: positive when they face outwards.
float signed_volume(const MeshData& m) {
    double v = 0.0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.vertices[m.indices[i]].pos, b = m.vertices[m.indices[i + 1]].pos,
                        c = m.vertices[m.indices[i + 2]].pos;
        // Each triangle forms a tetrahedron with the origin, of signed volume a·(b×c)/6. On a
        // closed mesh the parts outside the surface cancel, wherever the origin lies.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// Every triangle's winding agrees with its vertices' normals; normals are unit length;
// indices are in range; the bounds are exactly those of the vertices.
void expect_well_formed(const MeshData& m, const std::string& name) {
    // A failed ASSERT leaves only this helper, not the calling test; here it guards the read of
    // vertices[0] below.
    ASSERT_FALSE(m.vertices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    glm::vec3 lo = m.vertices[0].pos, hi = lo;
    for (const Vertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
        lo = glm::min(lo, v.pos);
        hi = glm::max(hi, v.pos);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.bounds_min[k], lo[k], 1e-5f) << name << " axis " << k;
        EXPECT_NEAR(m.bounds_max[k], hi[k], 1e-5f) << name << " axis " << k;
    }
    int against = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        // Checked before the lookups below, which would otherwise read past the vertex array.
        for (int k = 0; k < 3; ++k) ASSERT_LT(m.indices[i + k], m.vertices.size()) << name;
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.pos - a.pos, c.pos - a.pos);
        // A triangle with no area has no direction to compare, so it is skipped.
        if (glm::length(face) < 1e-9f) continue;
        // The summed normals stand for the face's side, so smooth shapes pass although no single
        // vertex normal equals the face normal.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++against;
    }
    EXPECT_EQ(against, 0) << name << ": triangles wound against their normals";
}

struct ShapeCase {
    const char* name;
    std::function<MeshData()> build;
    glm::vec3 bounds_min, bounds_max;
    float volume;  // enclosed volume; 0 for open surfaces
};

TEST(MeshBuilders, ShapesFaceOutwardWithUnitNormalsAndTightBounds) {
    // Volumes come from the closed formulas: the box takes half extents, so 2·4·6 = 48; the cone
    // is π·1²·3/3 = π; the torus is 2π²·2·0.5². The prism's base is a triangle inscribed in the
    // unit circle, with area 3√3/4, hence x from -0.5 to 1 and z to ±0.866.
    const ShapeCase cases[] = {
        {"box",
         [] {
             return make_box({1.0f, 2.0f, 3.0f});
         },
         {-1, -2, -3},
         {1, 2, 3},
         48.0f},
        {"cylinder", [] { return make_cylinder(1.0f, 2.0f, 64); }, {-1, -1, -1}, {1, 1, 1}, 2.0f * pi},
        {"cone", [] { return make_cone(1.0f, 3.0f, 64); }, {-1, -1.5f, -1}, {1, 1.5f, 1}, pi},
        {"sphere", [] { return make_sphere(2.0f, 48, 32); }, {-2, -2, -2}, {2, 2, 2}, 4.0f / 3.0f * pi * 8.0f},
        {"torus",
         [] { return make_torus(2.0f, 0.5f, 64, 32); },
         {-2.5f, -0.5f, -2.5f},
         {2.5f, 0.5f, 2.5f},
         2.0f * pi * pi * 2.0f * 0.25f},
        {"quad", [] { return make_quad(4.0f, 2.0f); }, {-2, 0, -1}, {2, 0, 1}, 0.0f},
        // Raised to three segments: a triangular prism.
        {"cylinder with too few segments",
         [] { return make_cylinder(1.0f, 1.0f, 1); },
         {-0.5f, -0.5f, -0.866f},
         {1, 0.5f, 0.866f},
         0.75f * std::sqrt(3.0f)},
    };
    for (const ShapeCase& c : cases) {
        const MeshData m = c.build();
        expect_well_formed(m, c.name);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m.bounds_min[k], c.bounds_min[k], 0.01f) << c.name;
            EXPECT_NEAR(m.bounds_max[k], c.bounds_max[k], 0.01f) << c.name;
        }
        if (c.volume > 0.0f) {
            // Flat facets lie inside the true curve, so the volume falls slightly short: a
            // 64-sided cylinder holds about 0.16 % less than a round one.
            EXPECT_NEAR(signed_volume(m), c.volume, c.volume * 0.02f) << c.name;
        }
    }
}

TEST(MeshBuilders, QuadFacesUp) {
    const MeshData m = make_quad(2.0f, 2.0f);
    const glm::vec3 a = m.vertices[m.indices[0]].pos, b = m.vertices[m.indices[1]].pos,
                    c = m.vertices[m.indices[2]].pos;
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
}

TEST(MeshBuilders, HeightfieldFollowsItsFunctions) {
    const auto height = [](float x, float) { return 0.5f * x; };  // a plane rising along x
    const auto colour = [](float, float, float h) { return glm::vec4(h, 0.0f, 0.0f, 1.0f); };
    // 5 by 2 cells need 6 by 3 vertices and give two triangles each. The field is centred, so x
    // runs from -5 to 5 and the height peaks at 0.5·5 = 2.5.
    const MeshData m = make_heightfield(10.0f, 4.0f, 5, 2, height, colour);
    expect_well_formed(m, "heightfield");
    ASSERT_EQ(m.vertices.size(), 6u * 3u);
    EXPECT_EQ(m.triangle_count(), 5u * 2u * 2u);
    // The normal of a height function h(x, z) points along (-dh/dx, 1, -dh/dz), here with a slope
    // of 0.5 along x.
    const glm::vec3 slope_normal = glm::normalize(glm::vec3(-0.5f, 1.0f, 0.0f));
    for (const Vertex& v : m.vertices) {
        EXPECT_FLOAT_EQ(v.pos.y, 0.5f * v.pos.x);
        // The colour function puts the height it is handed into red, so red must equal the
        // vertex's own y.
        EXPECT_FLOAT_EQ(v.color.r, v.pos.y);
        EXPECT_NEAR(glm::dot(v.normal, slope_normal), 1.0f, 1e-4f);
    }
    EXPECT_FLOAT_EQ(m.bounds_min.x, -5.0f);
    EXPECT_FLOAT_EQ(m.bounds_max.z, 2.0f);
    EXPECT_FLOAT_EQ(m.bounds_max.y, 2.5f);
}

// A box stretched along x and turned: each face's stored normal must be perpendicular to the
// moved face, which a plain rotation of the normals gets wrong once the scale is uneven.
TEST(MeshAppend, NormalsStayPerpendicularUnderUnevenScale) {
    MeshData model;
    // Applied right to left: stretch along x, turn about z, then shift. Stretching before turning
    // leaves the slanted faces unaligned with the axes.
    const glm::mat4 t = glm::rotate(glm::translate(glm::mat4(1.0f), {5.0f, 0.0f, 0.0f}), 0.7f, glm::vec3(0, 0, 1)) *
        glm::scale(glm::mat4(1.0f), {4.0f, 1.0f, 1.0f});
    const MeshData box = make_box(glm::vec3(1.0f));
    append(model, box, t);
    expect_well_formed(model, "stretched box");
    // The 2-unit cube holds 8; only the scale changes volume, by its determinant of 4.
    EXPECT_NEAR(signed_volume(model), 8.0f * 4.0f, 1e-3f);
    for (std::size_t i = 0; i < model.indices.size(); i += 3) {
        const Vertex &a = model.vertices[model.indices[i]], &b = model.vertices[model.indices[i + 1]];
        // The edge from a to b lies in the face, so a correct normal has no component along it.
        EXPECT_NEAR(glm::dot(a.normal, glm::normalize(b.pos - a.pos)), 0.0f, 1e-4f);
    }
    EXPECT_NEAR(model.vertices[0].pos.x, glm::vec3(t * glm::vec4(box.vertices[0].pos, 1.0f)).x, 1e-5f);
}

TEST(MeshAppend, MirroredPartStillFacesOutwards) {
    MeshData model;
    // A negative determinant reverses the winding; unless the index order is flipped as well, the
    // volume would come out negative.
    append(model, make_cone(1.0f, 2.0f, 32), glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}));
    expect_well_formed(model, "mirrored cone");
    EXPECT_GT(signed_volume(model), 0.0f);
}

TEST(MeshAppend, MergesPartsWithOffsetIndicesColourAndGrownBounds) {
    MeshData model = make_box(glm::vec3(0.5f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // Appended vertices start at this index, which separates the red box from the blue sphere
    // below.
    const std::size_t first = model.vertices.size();
    const glm::vec4 blue(0.0f, 0.0f, 1.0f, 1.0f);
    append(model, make_sphere(1.0f, 8, 6), glm::translate(glm::mat4(1.0f), {0.0f, 3.0f, 0.0f}), blue);
    expect_well_formed(model, "box and sphere");
    EXPECT_EQ(model.vertices[0].color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    for (std::size_t i = first; i < model.vertices.size(); ++i) EXPECT_EQ(model.vertices[i].color, blue);
    EXPECT_NEAR(model.bounds_max.y, 4.0f, 1e-5f);
    EXPECT_NEAR(model.bounds_min.y, -0.5f, 1e-5f);
    // The wide tolerance allows for the coarse 8 by 6 sphere, which encloses clearly less than
    // 4/3·π.
    EXPECT_NEAR(signed_volume(model), 1.0f + 4.0f / 3.0f * pi, 1.0f);
}

TEST(MeshAppend, FlatteningTransformKeepsFiniteUnitNormals) {
    MeshData model;
    // Zero scale along y makes the matrix singular, so an inverse transpose for the normals does
    // not exist and dividing by the determinant would give infinities or NaN.
    append(model, make_sphere(1.0f, 8, 6), glm::scale(glm::mat4(1.0f), {1.0f, 0.0f, 1.0f}));
    for (const Vertex& v : model.vertices) {
        ASSERT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.y) && std::isfinite(v.normal.z));
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
}

TEST(MeshAppend, EmptyPartChangesNothing) {
    MeshData model = make_box(glm::vec3(1.0f));
    const MeshData before = model;
    append(model, MeshData{}, glm::mat4(1.0f));
    EXPECT_EQ(model.vertices.size(), before.vertices.size());
    EXPECT_EQ(model.bounds_max, before.bounds_max);
}

}  // namespace
}  // namespace nq

namespace nq {
namespace {

TEST(MeshFarOff, SmallPiecesGoAndLargeOnesStayWhole) {
    MeshData m;
    append(m, make_box({10.0f, 4.0f, 6.0f}), glm::mat4(1.0f));                             // a hall
    append(m, make_box({0.3f, 0.3f, 0.3f}), glm::translate(glm::mat4(1.0f), {0, 5, 0}));   // a lamp on it
    append(m, make_cylinder(0.2f, 9.0f, 8), glm::translate(glm::mat4(1.0f), {12, 0, 0}));  // a mast
    const MeshData far = without_small_pieces(m, 1.0f);
    // The hall's six faces (2 triangles each) and the mast's side (a piece 9 m tall); the lamp and
    // the mast's caps (0.4 m across) go.
    EXPECT_EQ(far.triangle_count(), 12u + 16u);
    // The mast is centred on y = 0 and reaches 4.5, above the hall's 4. The lamp's top at 5.3
    // would show if the bounds were copied from the full mesh.
    EXPECT_EQ(far.bounds_max.y, 4.5f) << "the bounds are the kept pieces'";
    // Dropping vertices shifts the remaining ones, so the kept indices must be renumbered to
    // match.
    for (std::uint32_t i : far.indices) ASSERT_LT(i, far.vertices.size());
    // The two extremes: a size larger than the whole hall removes everything, and a size of zero
    // removes nothing.
    EXPECT_EQ(without_small_pieces(m, 100.0f).triangle_count(), 0u);
    EXPECT_EQ(without_small_pieces(m, 0.0f).triangle_count(), m.triangle_count());
}

}  // namespace
}  // namespace nq
