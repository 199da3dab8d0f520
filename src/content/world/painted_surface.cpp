/*
 * Builds a flat rectangle with painted patches as one mesh. paint() stores clipped rectangles in
 * painting order; the geometry is worked out in append_to(), which lays a grid through the marks'
 * edges, colours each cell by the last mark over its centre and joins equal neighbours in a row
 * into one quad. Since append_to() leaves the surface unchanged it can be called again, and it
 * shows just the marks painted before the call.
 */
#include "content/world/painted_surface.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace nq {

namespace {

// A quad of corners in order around it, wound to face along `normal`.
void add_quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal, glm::vec4 colour) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (glm::vec3 p : {a, b, c, d}) m.vertices.push_back(Vertex{p, normal, glm::vec2(p.x, p.z) * 0.1f, colour});
    // The turn from a to b to c is tested against the normal and the index order flipped when they
    // disagree, so callers may list the corners either way round.
    if (glm::dot(glm::cross(b - a, c - a), normal) >= 0.0f)
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

std::vector<float> breaks(float lo, float hi) { return {lo, hi}; }

}  // namespace

PaintedSurface::PaintedSurface(glm::vec2 min, glm::vec2 max, glm::vec4 base)
    : min_(glm::min(min, max)), max_(glm::max(min, max)), base_(base) {}

void PaintedSurface::paint(glm::vec2 min, glm::vec2 max, glm::vec4 colour) {
    // The two corners may come in either order. A mark wholly outside ends with lo beyond hi and
    // is dropped: on a surface 0 to 10 wide, 12 to 15 becomes lo 12, hi 10.
    const glm::vec2 lo = glm::max(glm::min(min, max), min_), hi = glm::min(glm::max(min, max), max_);
    if (lo.x < hi.x && lo.y < hi.y) marks_.push_back({lo, hi, colour});
}

void PaintedSurface::append_to(MeshData& into, float y, float skirt) const {
    std::vector<float> xs = breaks(min_.x, max_.x), zs = breaks(min_.y, max_.y);
    for (const Mark& m : marks_) {
        xs.insert(xs.end(), {m.min.x, m.max.x});
        zs.insert(zs.end(), {m.min.y, m.max.y});
    }
    for (auto* v : {&xs, &zs}) {
        std::sort(v->begin(), v->end());
        // Edges less than 1e-3 apart become one, which avoids sliver cells between marks that
        // touch. A surface from 0 to 10 with a mark from 4 to 6 gives 0, 4, 6, 10: three cells.
        v->erase(std::unique(v->begin(), v->end(), [](float a, float b) { return b - a < 1e-3f; }), v->end());
    }
    const bool was_empty = into.vertices.empty();
    const auto first = into.vertices.size();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    std::vector<glm::vec4> row(xs.size() - 1);
    std::vector<const Mark*> across;  // the marks over this row, in painting order
    for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
        const float zc = 0.5f * (zs[j] + zs[j + 1]);
        across.clear();
        for (const Mark& m : marks_)
            if (zc > m.min.y && zc < m.max.y) across.push_back(&m);
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const float xc = 0.5f * (xs[i] + xs[i + 1]);
            glm::vec4 c = base_;
            for (const Mark* m : across)
                if (xc > m->min.x && xc < m->max.x) c = m->colour;  // the last painted shows
            row[i] = c;
        }
        // One quad for each run of cells of one colour along the row.
        for (std::size_t i = 0; i < row.size();) {
            std::size_t k = i + 1;
            while (k < row.size() && row[k] == row[i]) ++k;
            add_quad(into, {xs[i], y, zs[j]}, {xs[i], y, zs[j + 1]}, {xs[k], y, zs[j + 1]}, {xs[k], y, zs[j]}, up,
                     row[i]);
            i = k;
        }
    }
    if (skirt > 0.0f) {
        const glm::vec4 side = glm::vec4(glm::vec3(base_) * 0.8f, base_.a);
        const float lo = y - skirt;
        add_quad(into, {min_.x, lo, max_.y}, {min_.x, y, max_.y}, {max_.x, y, max_.y}, {max_.x, lo, max_.y}, {0, 0, 1},
                 side);
        add_quad(into, {max_.x, lo, min_.y}, {max_.x, y, min_.y}, {min_.x, y, min_.y}, {min_.x, lo, min_.y}, {0, 0, -1},
                 side);
        add_quad(into, {max_.x, lo, max_.y}, {max_.x, y, max_.y}, {max_.x, y, min_.y}, {max_.x, lo, min_.y}, {1, 0, 0},
                 side);
        add_quad(into, {min_.x, lo, min_.y}, {min_.x, y, min_.y}, {min_.x, y, max_.y}, {min_.x, lo, max_.y}, {-1, 0, 0},
                 side);
    }
    // An empty mesh takes its bounds from the first new vertex; otherwise their starting values
    // would count as a point of the mesh.
    if (was_empty && into.vertices.size() > first) into.bounds_min = into.bounds_max = into.vertices[first].pos;
    for (std::size_t i = first; i < into.vertices.size(); ++i) {
        into.bounds_min = glm::min(into.bounds_min, into.vertices[i].pos);
        into.bounds_max = glm::max(into.bounds_max, into.vertices[i].pos);
    }
}

}  // namespace nq
