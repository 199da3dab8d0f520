/*
 * Builds indexed triangle meshes for simple shapes and height fields, joins them under a transform
 * and filters out small pieces. Vertices are appended first and triangles then refer to them by
 * index, counted from where the part began. With positive dimensions, triangles wind
 * counter-clockwise seen from the side their normals face. Vertices are doubled wherever a normal
 * or texture coordinate jumps, as at a box's edges or a cylinder's seam. The make functions also
 * set the bounds, which append() later extends.
 */
#include "platform/core/mesh.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

namespace nq {

namespace {

constexpr float two_pi = 6.28318530717958647692f;

void grow(glm::vec3& lo, glm::vec3& hi, glm::vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
}

// Returns the new vertex's index, which the callers keep to build triangles.
std::uint32_t add_vertex(MeshData& m, glm::vec3 pos, glm::vec3 normal, glm::vec2 uv, glm::vec4 color) {
    m.vertices.push_back(Vertex{pos, normal, uv, color});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

void add_triangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat disc at height y facing up (+Y) or down; used for the caps of cylinders and cones.
void add_cap(MeshData& m, float radius, float y, int segments, bool up, glm::vec4 color) {
    // The cap has its own centre and rim vertices, because the side's rim vertices carry normals
    // that point outwards instead of along Y.
    const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const std::uint32_t centre = add_vertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f}, color);
    const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    for (int i = 0; i < segments; ++i) {
        const float a = two_pi * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        // The texture coordinates trace a circle of radius 0.5 about (0.5, 0.5), so the cap shows
        // a round cut of the texture.
        add_vertex(m, {radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}, color);
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = first + static_cast<std::uint32_t>(i);
        // The remainder closes the ring: with 4 segments, the last triangle joins rim vertices 3
        // and 0. No doubled seam vertex is needed, since the rim's texture coordinates meet there.
        const std::uint32_t b = first + static_cast<std::uint32_t>((i + 1) % segments);
        // The angle runs from +X towards +Z, which is clockwise seen from above, so the upward cap
        // takes the later rim vertex first.
        if (up)
            add_triangle(m, centre, b, a);
        else
            add_triangle(m, centre, a, b);
    }
}

}  // namespace

// Starts from the first vertex, not from zero, so a mesh away from the origin does not get a box
// that reaches back to it. An empty mesh gets a zero box.
void MeshData::recompute_bounds() {
    if (vertices.empty()) {
        bounds_min = bounds_max = glm::vec3(0.0f);
        return;
    }
    bounds_min = bounds_max = vertices.front().pos;
    for (const Vertex& v : vertices) grow(bounds_min, bounds_max, v.pos);
}

MeshData make_box(glm::vec3 half_extents, glm::vec4 color) {
    MeshData m;
    // Six faces with four vertices each and two triangles each. Corners are not shared between
    // faces, since every face needs its own flat normal.
    m.vertices.reserve(24);
    m.indices.reserve(36);
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = sign;
            // u x v = n keeps the face counter-clockwise from outside.
            u[sign > 0 ? (axis + 1) % 3 : (axis + 2) % 3] = 1.0f;
            v[sign > 0 ? (axis + 2) % 3 : (axis + 1) % 3] = 1.0f;
            // Example: with half extents (1, 2, 3), the +X face has its centre at (1, 0, 0), du =
            // (0, 2, 0) and dv = (0, 0, 3), so its corners are (1, ±2, ±3).
            const glm::vec3 c = n * half_extents;
            const glm::vec3 du = u * half_extents, dv = v * half_extents;
            const std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
            add_vertex(m, c - du - dv, n, {0.0f, 0.0f}, color);
            add_vertex(m, c + du - dv, n, {1.0f, 0.0f}, color);
            add_vertex(m, c + du + dv, n, {1.0f, 1.0f}, color);
            add_vertex(m, c - du + dv, n, {0.0f, 1.0f}, color);
            add_triangle(m, base, base + 1, base + 2);
            add_triangle(m, base, base + 2, base + 3);
        }
    }
    m.bounds_min = -glm::abs(half_extents);
    m.bounds_max = glm::abs(half_extents);
    return m;
}

MeshData make_cylinder(float radius, float height, int segments, glm::vec4 color) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    MeshData m;
    const float h = height * 0.5f;
    const std::uint32_t first = 0;
    // Runs one step past the last segment: the pair at t = 1 repeats the positions of t = 0, so
    // the texture ends there instead of running backwards across the last segment. With 8 segments
    // that makes 18 side vertices.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(two_pi * t), s = std::sin(two_pi * t);
        const glm::vec3 n(c, 0.0f, s);
        add_vertex(m, {radius * c, -h, radius * s}, n, {t, 0.0f}, color);
        add_vertex(m, {radius * c, h, radius * s}, n, {t, 1.0f}, color);
    }
    for (int i = 0; i < segments; ++i) {
        // Bottom vertices have even indices and top ones odd, so segment i uses 2i to 2i + 3. The
        // caps must be added after the sides, or these indices would need an offset.
        const std::uint32_t b0 = first + 2 * static_cast<std::uint32_t>(i);
        const std::uint32_t t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        add_triangle(m, b0, t0, b1);
        add_triangle(m, b1, t0, t1);
    }
    add_cap(m, radius, h, segments, true, color);
    add_cap(m, radius, -h, segments, false, color);
    m.recompute_bounds();
    return m;
}

MeshData make_cone(float radius, float height, int segments, glm::vec4 color) {
    segments = std::max(segments, 3);
    MeshData m;
    const float h = height * 0.5f;
    // The side normal leans up by the slope; each segment has its own tip vertex so the
    // shading stays smooth around the cone.
    auto side_normal = [&](float angle) {
        // Perpendicular to the slope: radius 1 and height 2 give (2, 1, 0) at angle 0, at right
        // angles to the edge (-1, 2, 0) that runs up to the tip.
        return glm::normalize(glm::vec3(std::cos(angle) * height, radius, std::sin(angle) * height));
    };
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = two_pi * t;
        // The tip's normal points along the middle of its segment: with 4 segments, the first
        // spans 0 to 90 degrees and its tip uses 45.
        const float tip_a = two_pi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        add_vertex(m, {radius * std::cos(a), -h, radius * std::sin(a)}, side_normal(a), {t, 0.0f}, color);
        add_vertex(m, {0.0f, h, 0.0f}, side_normal(tip_a), {t, 1.0f}, color);
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t b0 = 2 * static_cast<std::uint32_t>(i);
        // One triangle a segment: base vertex, this segment's tip, next base vertex.
        add_triangle(m, b0, b0 + 1, b0 + 2);
    }
    add_cap(m, radius, -h, segments, false, color);
    m.recompute_bounds();
    return m;
}

MeshData make_sphere(float radius, int segments, int rings, glm::vec4 color) {
    segments = std::max(segments, 3);
    // Two rings are the least that put a row of vertices between the poles.
    rings = std::max(rings, 2);
    MeshData m;
    // Each row repeats its first position at u = 1 for the texture seam, so rows lie segments + 1
    // vertices apart. The pole rows hold that many vertices too, all at one point but with
    // different u.
    const int stride = segments + 1;
    for (int j = 0; j <= rings; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(rings);
        const float phi = 0.5f * two_pi * v;  // 0 at the top, pi at the bottom
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float theta = two_pi * u;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            add_vertex(m, n * radius, n, {u, 1.0f - v}, color);
        }
    }
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            const auto t0 = static_cast<std::uint32_t>(j * stride + i), t1 = t0 + 1;
            const auto b0 = static_cast<std::uint32_t>((j + 1) * stride + i), b1 = b0 + 1;
            // In the bottom row b0 and b1 meet at the pole, and in the top row t0 and t1 do.
            // Leaving those out gives 2 * segments * (rings - 1) triangles: 48 for 8 segments and
            // 4 rings.
            if (j != rings - 1) add_triangle(m, b0, t0, b1);  // skip the triangles that shrink
            if (j != 0) add_triangle(m, b1, t0, t1);          // to a point at the poles
        }
    }
    m.bounds_min = glm::vec3(-std::abs(radius));
    m.bounds_max = glm::vec3(std::abs(radius));
    return m;
}

MeshData make_torus(float major, float minor, int major_segments, int minor_segments, glm::vec4 color) {
    major_segments = std::max(major_segments, 3);
    minor_segments = std::max(minor_segments, 3);
    MeshData m;
    // Both the ring and the tube repeat their first position at the end for the texture seam, so
    // each step along the ring is minor_segments + 1 vertices.
    const int stride = minor_segments + 1;
    for (int i = 0; i <= major_segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(major_segments);
        const glm::vec3 out(std::cos(two_pi * u), 0.0f, std::sin(two_pi * u));
        for (int j = 0; j <= minor_segments; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(minor_segments);
            // The tube's circle lies in the plane of `out` and Y: v = 0 is the outermost point,
            // 0.25 the top and 0.5 the side facing the hole.
            const glm::vec3 n = std::cos(two_pi * v) * out + glm::vec3(0.0f, std::sin(two_pi * v), 0.0f);
            add_vertex(m, out * major + n * minor, n, {u, v}, color);
        }
    }
    for (int i = 0; i < major_segments; ++i) {
        for (int j = 0; j < minor_segments; ++j) {
            const auto a = static_cast<std::uint32_t>(i * stride + j);
            const auto b = static_cast<std::uint32_t>((i + 1) * stride + j);
            add_triangle(m, a, a + 1, b);
            add_triangle(m, b, a + 1, b + 1);
        }
    }
    m.recompute_bounds();
    return m;
}

MeshData make_quad(float width, float depth, glm::vec4 color) {
    MeshData m;
    const float x = width * 0.5f, z = depth * 0.5f;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // The corners go from -Z to +Z first and then to +X, which is counter-clockwise from above;
    // the quad is seen from that side only if back faces are culled.
    add_vertex(m, {-x, 0.0f, -z}, up, {0.0f, 0.0f}, color);
    add_vertex(m, {-x, 0.0f, z}, up, {0.0f, 1.0f}, color);
    add_vertex(m, {x, 0.0f, z}, up, {1.0f, 1.0f}, color);
    add_vertex(m, {x, 0.0f, -z}, up, {1.0f, 0.0f}, color);
    add_triangle(m, 0, 1, 2);
    add_triangle(m, 0, 2, 3);
    m.recompute_bounds();
    return m;
}

MeshData make_heightfield(float width, float depth, int cols, int rows, const HeightFn& height_fn,
                          const HeightColorFn& color_fn) {
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    MeshData m;
    m.vertices.reserve(static_cast<std::size_t>((cols + 1) * (rows + 1)));
    // The field is centred on the origin: width 10 with 5 columns gives steps of 2 from x = -5 to
    // 5.
    const float dx = width / static_cast<float>(cols), dz = depth / static_cast<float>(rows);
    // Slopes are sampled half a cell either side so edge points get a normal like inner ones.
    const float ex = std::max(std::abs(dx) * 0.5f, 1e-4f), ez = std::max(std::abs(dz) * 0.5f, 1e-4f);
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            const float x = -width * 0.5f + dx * static_cast<float>(i);
            const float z = -depth * 0.5f + dz * static_cast<float>(j);
            const float y = height_fn ? height_fn(x, z) : 0.0f;
            glm::vec3 n(0.0f, 1.0f, 0.0f);
            if (height_fn) {
                // At the edges these samples fall half a cell outside the field, so height_fn must
                // give a height there too. The lower limit on ex and ez keeps the division valid
                // for a field of zero width or depth.
                const float sx = (height_fn(x + ex, z) - height_fn(x - ex, z)) / (2.0f * ex);
                const float sz = (height_fn(x, z + ez) - height_fn(x, z - ez)) / (2.0f * ez);
                // A surface y = f(x, z) has the normal (-slope x, 1, -slope z): a slope of 1 along
                // x gives (-1, 1, 0) before scaling to length one.
                n = glm::normalize(glm::vec3(-sx, 1.0f, -sz));
            }
            const glm::vec4 c = color_fn ? color_fn(x, z, y) : glm::vec4(1.0f);
            add_vertex(
                m, {x, y, z}, n,
                {static_cast<float>(i) / static_cast<float>(cols), static_cast<float>(j) / static_cast<float>(rows)},
                c);
        }
    }
    const int stride = cols + 1;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const auto a = static_cast<std::uint32_t>(j * stride + i);
            const auto b = static_cast<std::uint32_t>((j + 1) * stride + i);
            add_triangle(m, a, b, b + 1);
            add_triangle(m, a, b + 1, a + 1);
        }
    }
    m.recompute_bounds();
    return m;
}

namespace {
// Room for `more` elements, growing geometrically: merged meshes take thousands of appends, and an
// exact reserve each time would copy the whole mesh on every one of them.
template <typename T>
void grow_room(std::vector<T>& v, std::size_t more) {
    // Example: a full vector of 100 reserves 200 for 10 more, but 600 for 500 more.
    const std::size_t need = v.size() + more;
    if (need > v.capacity()) v.reserve(std::max(need, v.capacity() * 2));
}
}  // namespace

// `part` must be another mesh than `into`, because it is walked while `into` grows. An empty part
// changes nothing, not even the bounds.
void append(MeshData& into, const MeshData& part, const glm::mat4& transform, std::optional<glm::vec4> color) {
    if (part.vertices.empty()) return;
    const glm::vec3 c0(transform[0]), c1(transform[1]), c2(transform[2]);
    // The cofactor matrix is the inverse transpose scaled by the determinant: it moves normals
    // correctly under any scale and still exists when the transform flattens an axis.
    const glm::mat3 cofactor(glm::cross(c1, c2), glm::cross(c2, c0), glm::cross(c0, c1));
    // A negative determinant means the transform mirrors. It turns the cofactor's normals inwards
    // and reverses the winding, so both are put right below. Scaling by (-1, 1, 1) takes a +X
    // normal to +X through the cofactor, and the negation makes it -X.
    const bool mirrored = glm::dot(c0, glm::cross(c1, c2)) < 0.0f;

    const bool was_empty = into.vertices.empty();
    const auto base = static_cast<std::uint32_t>(into.vertices.size());
    grow_room(into.vertices, part.vertices.size());
    for (const Vertex& v : part.vertices) {
        Vertex out = v;
        out.pos = glm::vec3(transform * glm::vec4(v.pos, 1.0f));
        glm::vec3 n = cofactor * v.normal;
        if (mirrored) n = -n;
        const float len = glm::length(n);
        // A flattened axis can leave no normal: under scale (1, 0, 1) a sideways normal becomes
        // zero, and the part's own one is kept.
        out.normal = len > 1e-12f ? n / len : v.normal;
        if (color) out.color = *color;
        into.vertices.push_back(out);
    }
    grow_room(into.indices, part.indices.size());
    // Leftover indices that make no full triangle are dropped.
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = base + part.indices[i], b = base + part.indices[i + 1], c = base + part.indices[i + 2];
        if (mirrored)
            into.indices.insert(into.indices.end(), {a, c, b});
        else
            into.indices.insert(into.indices.end(), {a, b, c});
    }
    // A mesh without vertices has no box worth extending, so it starts at the first new vertex.
    // Otherwise only the new vertices are visited, which relies on the bounds of `into` being
    // right already.
    if (was_empty) into.bounds_min = into.bounds_max = into.vertices[base].pos;
    for (std::size_t i = base; i < into.vertices.size(); ++i)
        grow(into.bounds_min, into.bounds_max, into.vertices[i].pos);
}

// Pieces are joined by shared indices, not by equal positions: a box from make_box() counts as six
// pieces, one for each face. The result keeps the order of the triangles and carries only the
// vertices they use.
MeshData without_small_pieces(const MeshData& mesh, float min_extent) {
    // Pieces by union-find over the vertices each triangle joins.
    std::vector<std::uint32_t> parent(mesh.vertices.size());
    for (std::uint32_t i = 0; i < parent.size(); ++i) parent[i] = i;
    // Each step points v at its grandparent, which shortens the chain for later searches.
    auto root = [&](std::uint32_t v) {
        while (parent[v] != v) v = parent[v] = parent[parent[v]];
        return v;
    };
    const std::size_t triangles = mesh.indices.size() / 3;
    // A triangle with an index past the vertices is left out by both passes, since it would read
    // outside the arrays.
    auto valid = [&](std::size_t t) {
        return mesh.indices[3 * t] < parent.size() && mesh.indices[3 * t + 1] < parent.size() &&
            mesh.indices[3 * t + 2] < parent.size();
    };
    for (std::size_t t = 0; t < triangles; ++t) {
        if (!valid(t)) continue;
        // `a` stays a root through both joins, as joining it to itself changes nothing.
        const std::uint32_t a = root(mesh.indices[3 * t]);
        for (int k = 1; k < 3; ++k) parent[root(mesh.indices[3 * t + k])] = a;
    }
    // Only the entries at roots end up as a piece's box; starting inverted, they take the first
    // vertex as both corners.
    std::vector<glm::vec3> lo(parent.size(), glm::vec3(INFINITY)), hi(parent.size(), glm::vec3(-INFINITY));
    for (std::uint32_t v = 0; v < parent.size(); ++v) grow(lo[root(v)], hi[root(v)], mesh.vertices[v].pos);

    MeshData out;
    std::vector<std::uint32_t> moved(parent.size(), UINT32_MAX);
    for (std::size_t t = 0; t < triangles; ++t) {
        if (!valid(t)) continue;
        const std::uint32_t piece = root(mesh.indices[3 * t]);
        const glm::vec3 size = hi[piece] - lo[piece];
        // The longest side of the box decides, so a long thin piece stays, as does one of exactly
        // min_extent.
        if (std::max({size.x, size.y, size.z}) < min_extent) continue;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = mesh.indices[3 * t + static_cast<std::size_t>(k)];
            // UINT32_MAX marks a vertex not copied yet. Kept triangles (7, 9, 8) and (7, 8, 12)
            // become (0, 1, 2) and (0, 2, 3), with 7 and 8 copied once.
            if (moved[v] == UINT32_MAX) {
                moved[v] = static_cast<std::uint32_t>(out.vertices.size());
                out.vertices.push_back(mesh.vertices[v]);
            }
            out.indices.push_back(moved[v]);
        }
    }
    out.recompute_bounds();
    return out;
}

}  // namespace nq
