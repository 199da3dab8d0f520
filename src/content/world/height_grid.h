#pragma once
// Heights sampled on a regular grid over a rectangle, drawn as a heightfield mesh. at() answers
// with the two triangles of each cell exactly as the mesh draws them, so what stands on the
// ground (trees, wheels, feet) stands on the surface the player sees.
#include "platform/core/mesh.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace nq {

class HeightGrid {
public:
    // cols x rows cells over `size` (x, z) centred on `centre`; height_fn gets world x and z.
    HeightGrid(glm::vec2 centre, glm::vec2 size, int cols, int rows, const HeightFn& height_fn);

    bool covers(float x, float z) const;
    // The surface's height; outside the grid the nearest edge point's.
    float at(float x, float z) const;
    // The mesh in the grid's own world frame (vertices at world x, z), its points the grid's own
    // samples. colour(x, z, h, slope) gives each point's colour; slope is the surface's rise over
    // run there, from the neighbouring samples (as the normals are).
    template <class Colour>
    MeshData mesh(Colour&& colour) const;
    // Part of the mesh, coarser: cells [i0, i1) x [j0, j1) of the grid drawn with every `step`th
    // sample (1: as mesh() draws them). A skirt `skirt` metres deep hangs from the tile's rim, so
    // that tiles drawn at different steps meet without a gap showing between them.
    struct Tile {
        int i0 = 0, j0 = 0, i1 = 0, j1 = 0;
        int step = 1;
        float skirt = 0.0f;
    };
    template <class Colour>
    MeshData tile_mesh(Colour&& colour, Tile tile) const;

    int cols() const { return cols_; }
    int rows() const { return rows_; }

    glm::vec2 centre() const { return centre_; }
    glm::vec2 size() const { return size_; }

private:
    // Each cell split along its diagonal from (i, j) to (i + 1, j + 1), counter-clockwise from above.
    void add_grid_triangles(MeshData& m) const;
    float sample(int i, int j) const { return heights_[static_cast<std::size_t>(j * (cols_ + 1) + i)]; }

    glm::vec2 centre_, size_;
    int cols_, rows_;
    std::vector<float> heights_;
};

template <class Colour>
MeshData HeightGrid::mesh(Colour&& colour) const {
    MeshData m;
    m.vertices.reserve(heights_.size());
    const float dx = size_.x / static_cast<float>(cols_), dz = size_.y / static_cast<float>(rows_);
    for (int j = 0; j <= rows_; ++j) {
        // Neighbours either side; one-sided along the edges.
        const int j0 = j > 0 ? j - 1 : 0, j1 = j < rows_ ? j + 1 : rows_;
        for (int i = 0; i <= cols_; ++i) {
            const int i0 = i > 0 ? i - 1 : 0, i1 = i < cols_ ? i + 1 : cols_;
            const float x = -size_.x * 0.5f + dx * static_cast<float>(i) + centre_.x;
            const float z = -size_.y * 0.5f + dz * static_cast<float>(j) + centre_.y;
            const float y = sample(i, j);
            const float sx = (sample(i1, j) - sample(i0, j)) / (dx * static_cast<float>(i1 - i0));
            const float sz = (sample(i, j1) - sample(i, j0)) / (dz * static_cast<float>(j1 - j0));
            m.vertices.push_back(Vertex{
                {x, y, z},
                glm::normalize(glm::vec3(-sx, 1.0f, -sz)),
                {static_cast<float>(i) / static_cast<float>(cols_), static_cast<float>(j) / static_cast<float>(rows_)},
                colour(x, z, y, std::sqrt(sx * sx + sz * sz))});
        }
    }
    add_grid_triangles(m);
    m.recompute_bounds();
    return m;
}

template <class Colour>
MeshData HeightGrid::tile_mesh(Colour&& colour, Tile t) const {
    MeshData m;
    const int step = std::max(t.step, 1);
    t.i0 = std::clamp(t.i0, 0, cols_);
    t.j0 = std::clamp(t.j0, 0, rows_);
    t.i1 = std::clamp(t.i1, t.i0, cols_);
    t.j1 = std::clamp(t.j1, t.j0, rows_);
    // The sample columns and rows drawn: every step-th, and always the tile's last.
    std::vector<int> is, js;
    for (int i = t.i0; i < t.i1; i += step) is.push_back(i);
    for (int j = t.j0; j < t.j1; j += step) js.push_back(j);
    is.push_back(t.i1);
    js.push_back(t.j1);
    if (is.size() < 2 || js.size() < 2) return m;
    const float dx = size_.x / static_cast<float>(cols_), dz = size_.y / static_cast<float>(rows_);
    auto vertex = [&](int i, int j, float drop) {
        const int i0 = std::max(i - step, 0), i1 = std::min(i + step, cols_);
        const int j0 = std::max(j - step, 0), j1 = std::min(j + step, rows_);
        const float x = -size_.x * 0.5f + dx * static_cast<float>(i) + centre_.x;
        const float z = -size_.y * 0.5f + dz * static_cast<float>(j) + centre_.y;
        const float y = sample(i, j);
        const float sx = (sample(i1, j) - sample(i0, j)) / (dx * static_cast<float>(i1 - i0));
        const float sz = (sample(i, j1) - sample(i, j0)) / (dz * static_cast<float>(j1 - j0));
        m.vertices.push_back(Vertex{
            {x, y - drop, z},
            glm::normalize(glm::vec3(-sx, 1.0f, -sz)),
            {static_cast<float>(i) / static_cast<float>(cols_), static_cast<float>(j) / static_cast<float>(rows_)},
            colour(x, z, y, std::sqrt(sx * sx + sz * sz))});
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    };
    const auto stride = static_cast<std::uint32_t>(is.size());
    for (int j : js)
        for (int i : is) vertex(i, j, 0.0f);
    for (std::uint32_t b = 0; b + 1 < js.size(); ++b)
        for (std::uint32_t a = 0; a + 1 < stride; ++a) {
            const std::uint32_t p = b * stride + a, q = (b + 1) * stride + a;
            m.indices.insert(m.indices.end(), {p, q, q + 1, p, q + 1, p + 1});
        }
    if (t.skirt > 0.0f) {
        // The rim, counter-clockwise seen from above, each edge point with a dropped twin below it.
        std::vector<std::pair<int, int>> rim;
        for (int i : is) rim.emplace_back(i, js.front());
        for (std::size_t k = 1; k < js.size(); ++k) rim.emplace_back(is.back(), js[k]);
        for (std::size_t k = is.size() - 1; k-- > 0;) rim.emplace_back(is[k], js.back());
        for (std::size_t k = js.size() - 1; k-- > 0;) rim.emplace_back(is.front(), js[k]);
        std::vector<std::uint32_t> top, bottom;
        for (const auto& [i, j] : rim) {
            top.push_back(vertex(i, j, 0.0f));
            bottom.push_back(vertex(i, j, t.skirt));
        }
        // Walls facing outwards; the grid runs +x then +z, so this walk turns clockwise seen from
        // +y and each quad is wound to face away from the tile.
        for (std::size_t k = 0; k + 1 < rim.size(); ++k)
            m.indices.insert(m.indices.end(), {top[k], bottom[k + 1], bottom[k], top[k], top[k + 1], bottom[k + 1]});
    }
    m.recompute_bounds();
    return m;
}

}  // namespace nq
