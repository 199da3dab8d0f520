/*
 * Builds triangle meshes from a few measurements and recolours them. The loft and hull builders
 * start from white vertices and turn their triangles to face outward; a wing panel is a row of
 * hulls, and a strut is a box turned to lie between two points. The painters then rebuild a mesh
 * with separate corners for its triangles, so that colours stop sharply at the edges. Triangle
 * order is part of the contract, since paint_quads pairs neighbours in the index list. Painting
 * and tinting come before share_mesh, which makes the data const.
 */
#include "content/models/mesh_kit.h"

#include "platform/core/transform_math.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace nq {

namespace {

constexpr float two_pi = 6.28318530717958647692f;

// Returns the new vertex's index. White leaves a later tint or paint unaltered.
std::uint32_t add_vertex(MeshData& m, glm::vec3 pos, glm::vec3 normal, glm::vec2 uv = glm::vec2(0.0f)) {
    m.vertices.push_back(Vertex{pos, normal, uv, glm::vec4(1.0f)});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Adds a triangle wound so that its face agrees with `outward`; drops triangles without area.
void add_facing(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
    const glm::vec3 pa = m.vertices[a].pos, pb = m.vertices[b].pos, pc = m.vertices[c].pos;
    const glm::vec3 face = glm::cross(pb - pa, pc - pa);
    // The cross product's length is twice the area. Dropping a triangle here shortens the index
    // list, so code that counts on pairs of triangles must not come through this function.
    if (glm::length(face) < 1e-10f) return;
    if (glm::dot(face, outward) >= 0.0f)
        m.indices.insert(m.indices.end(), {a, b, c});
    else
        m.indices.insert(m.indices.end(), {a, c, b});
}

glm::vec3 centroid(const std::vector<glm::vec3>& pts) {
    glm::vec3 c(0.0f);
    for (const glm::vec3& p : pts) c += p;
    return pts.empty() ? c : c / static_cast<float>(pts.size());
}

}  // namespace

// Takes the mesh over by move; holders of the result share one copy and cannot edit it.
SharedMesh share_mesh(MeshData mesh) { return std::make_shared<const MeshData>(std::move(mesh)); }

// Reads red, green and blue from the low 24 bits and ignores the rest; alpha is 1. 0xf08a24
// becomes about (0.94, 0.54, 0.14).
glm::vec4 hex_color(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

// Applies scale first, then rotation, then translation, so the scale acts along the part's own
// axes and the position is not scaled.
glm::mat4 pose_matrix(glm::vec3 position, glm::vec3 euler_degrees, glm::vec3 scale) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(quat_from_euler(euler_degrees)) *
        glm::scale(glm::mat4(1.0f), scale);
}

// Skins a row of elliptical rings. List them by rising z: the end caps take the first ring as the
// -z end and the last as the +z end. Fewer than two rings give an empty mesh, and fewer than three
// segments are raised to three.
MeshData make_loft(const std::vector<LoftRing>& rings, int segments) {
    MeshData m;
    segments = std::max(segments, 3);
    const int n = static_cast<int>(rings.size());
    if (n < 2) return m;
    // Wrapping the column makes column `segments` land exactly on column 0, so the seam has no
    // gap.
    auto point = [&](int k, int i) {
        const LoftRing& r = rings[static_cast<std::size_t>(k)];
        const float a = two_pi * static_cast<float>(i % segments) / static_cast<float>(segments);
        return glm::vec3(r.half_width * std::cos(a), r.y + r.half_height * std::sin(a), r.z);
    };
    // Smooth normals: the area-weighted face normals around each grid point, with the seam's two
    // copies of a point sharing one sum.
    std::vector<glm::vec3> sums(static_cast<std::size_t>(n * segments), glm::vec3(0.0f));
    auto sum_at = [&](int k, int i) -> glm::vec3& {
        return sums[static_cast<std::size_t>(k * segments + i % segments)];
    };
    // Each quad between two rings is two triangles, always both (a quad that closes at a point
    // keeps a triangle without area), so that paint_quads can pair them.
    struct Tri {
        int k[3];
        int i[3];
    };
    std::vector<Tri> tris;
    for (int k = 0; k + 1 < n; ++k) {
        // The height of the axis midway between the two rings, from which outward is measured; the
        // rings may sit at different heights.
        const float ring_y = 0.5f * (rings[static_cast<std::size_t>(k)].y + rings[static_cast<std::size_t>(k + 1)].y);
        for (int i = 0; i < segments; ++i) {
            // With corners a, b, c, d around the quad, the triangles are abc and acd.
            Tri quad[2] = {Tri{{k, k, k + 1}, {i, i + 1, i + 1}}, Tri{{k, k + 1, k + 1}, {i, i + 1, i}}};
            const glm::vec3 a = point(k, i), b = point(k, i + 1), c = point(k + 1, i + 1), d = point(k + 1, i);
            const glm::vec3 face = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
            const glm::vec3 mid = (a + b + c + d) * 0.25f;
            // Compares the quad's summed normal with the direction from the axis to its middle,
            // leaving z out. Both triangles are turned by one decision, so a quad that closes to a
            // point on one side still winds consistently.
            const bool flip = glm::dot(face, glm::vec3(mid.x, mid.y - ring_y, 0.0f)) < 0.0f;
            for (Tri& t : quad) {
                if (flip) {
                    std::swap(t.k[1], t.k[2]);
                    std::swap(t.i[1], t.i[2]);
                }
                const glm::vec3 p0 = point(t.k[0], t.i[0]), p1 = point(t.k[1], t.i[1]), p2 = point(t.k[2], t.i[2]);
                const glm::vec3 f = glm::cross(p1 - p0, p2 - p0);
                // The face normal is left unnormalised: its length grows with the area, which does
                // the weighting, and a triangle without area adds nothing.
                for (int v = 0; v < 3; ++v) sum_at(t.k[v], t.i[v]) += f;
                tris.push_back(t);
            }
        }
    }
    // A ring stores one column more than it has segments, because the seam needs u = 0 and u = 1
    // at the same place. Vertex (k, i) is therefore k * stride + i: with 8 segments, ring 2,
    // column 3 is 2 * 9 + 3 = 21.
    const int stride = segments + 1;
    for (int k = 0; k < n; ++k)
        for (int i = 0; i <= segments; ++i) {
            // A sum near zero cannot be normalised, so such a point faces along z instead.
            const glm::vec3 s = sum_at(k, i);
            const glm::vec3 normal =
                glm::length(s) > 1e-12f ? glm::normalize(s) : glm::vec3(0.0f, 0.0f, k == 0 ? -1.0f : 1.0f);
            // v counts rings, not distance, so unevenly spaced rings stretch a texture.
            add_vertex(m, point(k, i), normal,
                       {static_cast<float>(i) / static_cast<float>(segments),
                        static_cast<float>(k) / static_cast<float>(n - 1)});
        }
    // Relies on the grid vertices being first in the mesh. The walls are written before the caps,
    // which keeps their pairs starting at an even triangle.
    for (const Tri& t : tris)
        for (int v = 0; v < 3; ++v) m.indices.push_back(static_cast<std::uint32_t>(t.k[v] * stride + t.i[v]));
    for (int end : {0, n - 1}) {
        const LoftRing& r = rings[static_cast<std::size_t>(end)];
        // An end that has closed to a point or a line needs no cap.
        if (r.half_width < 1e-4f || r.half_height < 1e-4f) continue;
        const glm::vec3 normal(0.0f, 0.0f, end == 0 ? -1.0f : 1.0f);
        // The cap gets vertices of its own with a flat normal, giving a hard edge where it meets
        // the smooth wall.
        const std::uint32_t centre = add_vertex(m, {0.0f, r.y, r.z}, normal, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (int i = 0; i < segments; ++i) add_vertex(m, point(end, i), normal);
        for (int i = 0; i < segments; ++i)
            add_facing(m, centre, first + static_cast<std::uint32_t>(i),
                       first + static_cast<std::uint32_t>((i + 1) % segments), normal);
    }
    m.recompute_bounds();
    return m;
}

// Joins two outlines into a closed solid with flat faces. Point i of one must correspond to point
// i of the other, and the solid should be convex, since faces are split as fans and turned away
// from the average point. Outlines of unequal count or under three points give an empty mesh.
MeshData make_hull(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    MeshData m;
    if (a.size() < 3 || a.size() != b.size()) return m;
    std::vector<glm::vec3> all = a;
    all.insert(all.end(), b.begin(), b.end());
    const glm::vec3 mid = centroid(all);
    auto face = [&](const std::vector<glm::vec3>& poly) {
        // Newell's normal of the polygon, turned to face away from the solid's middle.
        glm::vec3 n(0.0f);
        for (std::size_t i = 0; i < poly.size(); ++i) n += glm::cross(poly[i], poly[(i + 1) % poly.size()]);
        // A side whose points have run together, as at a tip of zero chord, is left out.
        if (glm::length(n) < 1e-10f) return;
        n = glm::normalize(n);
        if (glm::dot(n, centroid(poly) - mid) < 0.0f) n = -n;
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (const glm::vec3& p : poly) add_vertex(m, p, n);
        // A fan of n - 2 triangles. Two 7-point outlines give 2 * 5 for the ends and 7 * 2 for the
        // sides, 24 in all.
        for (std::uint32_t i = 1; i + 1 < poly.size(); ++i) add_facing(m, base, base + i, base + i + 1, n);
    };
    face(a);
    face(b);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::size_t j = (i + 1) % a.size();
        face({a[i], a[j], b[j], b[i]});
    }
    m.recompute_bounds();
    return m;
}

// The panel runs from its root at x = 0 toward +x, leading edge to +z. Sweep moves the tip back,
// dihedral raises it, and thickness is a fraction of the chord.
MeshData make_wing_panel(float root_chord, float tip_chord, float span, float sweep, float thickness,
                         float dihedral_degrees, int pieces) {
    // The airfoil as (height, along-chord) pairs for a chord of 1, leading edge at 0.
    static const glm::vec2 section[] = {{0.0f, 0.0f},    {0.55f, -0.18f}, {0.5f, -0.5f},   {0.08f, -1.0f},
                                        {-0.06f, -1.0f}, {-0.3f, -0.5f},  {-0.35f, -0.18f}};
    pieces = std::max(pieces, 1);
    const float lift = span * std::tan(dihedral_degrees * 3.14159265f / 180.0f);
    // The section at fraction t of the span. Chords of 2 at the root and 1 at the tip give 1.5 at
    // t = 0.5, with height shrinking in step.
    auto ring = [&](float t) {
        const float chord = root_chord + (tip_chord - root_chord) * t;
        std::vector<glm::vec3> r;
        for (const glm::vec2& s : section)
            r.push_back({span * t, lift * t + s.x * thickness * chord, -sweep * t + s.y * chord});
        return r;
    };
    MeshData m;
    // Neighbouring pieces compute their shared section from the same t, so they meet exactly. As
    // all measures change linearly, more pieces add cuts along the span without moving the leading
    // or trailing edge.
    for (int i = 0; i < pieces; ++i)
        append(m,
               make_hull(ring(static_cast<float>(i) / static_cast<float>(pieces)),
                         ring(static_cast<float>(i + 1) / static_cast<float>(pieces))),
               glm::mat4(1.0f));
    return m;
}

void append_strut(MeshData& into, glm::vec3 from, glm::vec3 to, float half_thickness, glm::vec4 color) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    // Too short to have a direction; dividing by the length would spoil the matrix.
    if (len < 1e-5f) return;
    const glm::vec3 dir = d / len;
    // An up vector nearly parallel to the strut cannot fix its roll, so within about 18 degrees of
    // vertical x takes over.
    const glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 t = glm::translate(glm::mat4(1.0f), (from + to) * 0.5f) * glm::mat4_cast(look_rotation(dir, up));
    append(into, make_box({half_thickness, half_thickness, len * 0.5f}), t, color);
}

void append_wing_pair(MeshData& into, const MeshData& panel, const glm::mat4& transform,
                      std::optional<glm::vec4> color) {
    append(into, panel, transform, color);
    // The mirror acts in the panel's own frame, before the transform, so both roots meet at local
    // x = 0.
    append(into, panel, transform * glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}), color);
}

// Calls paint with each triangle's centre and unit normal in the mesh's current frame, so any
// later transform does not affect the choice. Corners are copied rather than shared, but keep
// their own normals, so smooth shading survives.
void paint_faces(MeshData& mesh, const FacePaint& paint) {
    std::vector<Vertex> vertices;
    vertices.reserve(mesh.indices.size());
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vertex a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
               c = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 centre = (a.pos + b.pos + c.pos) / 3.0f;
        glm::vec3 n = glm::cross(b.pos - a.pos, c.pos - a.pos);
        n = glm::length(n) > 1e-12f ? glm::normalize(n) : a.normal;
        const glm::vec4 colour = paint(centre, n);
        a.color = b.color = c.color = colour;
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
    mesh.vertices = std::move(vertices);
    mesh.indices = std::move(indices);
    mesh.recompute_bounds();
}

// Like paint_faces, but asks for one colour per two consecutive triangles, so a quad never splits
// along its diagonal. The pairing is purely by position: one missing triangle shifts all the pairs
// after it.
void paint_quads(MeshData& mesh, const FacePaint& paint) {
    std::vector<Vertex> vertices;
    vertices.reserve(mesh.indices.size());
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    const std::size_t tris = mesh.indices.size() / 3;
    for (std::size_t t = 0; t < tris; t += 2) {
        // An odd last triangle is painted alone.
        const std::size_t count = std::min<std::size_t>(2, tris - t);
        glm::vec3 centre(0.0f), normal(0.0f);
        // Averages all six corners, counting the diagonal's two twice; for a parallelogram this is
        // still the exact middle.
        for (std::size_t k = 0; k < count * 3; ++k) centre += mesh.vertices[mesh.indices[t * 3 + k]].pos;
        centre /= static_cast<float>(count * 3);
        for (std::size_t q = 0; q < count; ++q) {
            const glm::vec3 a = mesh.vertices[mesh.indices[(t + q) * 3]].pos,
                            b = mesh.vertices[mesh.indices[(t + q) * 3 + 1]].pos,
                            c = mesh.vertices[mesh.indices[(t + q) * 3 + 2]].pos;
            // Summing before normalising lets a collapsed half of the quad drop out, leaving the
            // other half's normal.
            normal += glm::cross(b - a, c - a);
        }
        normal = glm::length(normal) > 1e-12f ? glm::normalize(normal) : mesh.vertices[mesh.indices[t * 3]].normal;
        const glm::vec4 colour = paint(centre, normal);
        for (std::size_t k = 0; k < count * 3; ++k) {
            Vertex v = mesh.vertices[mesh.indices[t * 3 + k]];
            v.color = colour;
            indices.push_back(static_cast<std::uint32_t>(vertices.size()));
            vertices.push_back(v);
        }
    }
    mesh.vertices = std::move(vertices);
    mesh.indices = std::move(indices);
    mesh.recompute_bounds();
}

// Multiplies into the present colours, so repeated tints compound: 0.5 twice leaves a quarter.
// Alpha stays as it was and t's alpha is ignored.
void tint(MeshData& mesh, glm::vec4 t) {
    for (Vertex& v : mesh.vertices) v.color = glm::vec4(glm::vec3(v.color) * glm::vec3(t), v.color.a);
}

}  // namespace nq
