#include "content/world/height_grid.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace nq {

HeightGrid::HeightGrid(glm::vec2 centre, glm::vec2 size, int cols, int rows, const HeightFn& height_fn)
    : centre_(centre), size_(size), cols_(std::max(cols, 1)), rows_(std::max(rows, 1)) {
    heights_.reserve(static_cast<std::size_t>((cols_ + 1) * (rows_ + 1)));
    // The same points make_heightfield samples, in the same order.
    const float dx = size_.x / static_cast<float>(cols_), dz = size_.y / static_cast<float>(rows_);
    for (int j = 0; j <= rows_; ++j)
        for (int i = 0; i <= cols_; ++i) {
            const float x = -size_.x * 0.5f + dx * static_cast<float>(i), z = -size_.y * 0.5f + dz * static_cast<float>(j);
            heights_.push_back(height_fn(x + centre_.x, z + centre_.y));
        }
}

bool HeightGrid::covers(float x, float z) const {
    return std::abs(x - centre_.x) <= size_.x * 0.5f && std::abs(z - centre_.y) <= size_.y * 0.5f;
}

float HeightGrid::at(float x, float z) const {
    const float fx = std::clamp((x - centre_.x + size_.x * 0.5f) / size_.x * static_cast<float>(cols_), 0.0f, static_cast<float>(cols_));
    const float fz = std::clamp((z - centre_.y + size_.y * 0.5f) / size_.y * static_cast<float>(rows_), 0.0f, static_cast<float>(rows_));
    const int i = std::min(static_cast<int>(fx), cols_ - 1), j = std::min(static_cast<int>(fz), rows_ - 1);
    const float u = fx - static_cast<float>(i), v = fz - static_cast<float>(j);
    const float h00 = sample(i, j), h10 = sample(i + 1, j), h01 = sample(i, j + 1), h11 = sample(i + 1, j + 1);
    // The mesh splits each cell along its diagonal from (i, j) to (i + 1, j + 1).
    if (v >= u) return h00 + u * (h11 - h01) + v * (h01 - h00);
    return h00 + u * (h10 - h00) + v * (h11 - h10);
}

MeshData HeightGrid::mesh(const HeightColorFn& color_fn) const {
    // The points are the grid's own samples (the heights at() answers with); the normals come from
    // the neighbouring samples, one-sided along the edges.
    MeshData m;
    m.vertices.reserve(heights_.size());
    const float dx = size_.x / static_cast<float>(cols_), dz = size_.y / static_cast<float>(rows_);
    for (int j = 0; j <= rows_; ++j) {
        const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, rows_);
        for (int i = 0; i <= cols_; ++i) {
            const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, cols_);
            const float x = -size_.x * 0.5f + dx * static_cast<float>(i) + centre_.x;
            const float z = -size_.y * 0.5f + dz * static_cast<float>(j) + centre_.y;
            const float y = sample(i, j);
            const float sx = (sample(i1, j) - sample(i0, j)) / (dx * static_cast<float>(i1 - i0));
            const float sz = (sample(i, j1) - sample(i, j0)) / (dz * static_cast<float>(j1 - j0));
            m.vertices.push_back(Vertex{{x, y, z},
                                        glm::normalize(glm::vec3(-sx, 1.0f, -sz)),
                                        {static_cast<float>(i) / static_cast<float>(cols_), static_cast<float>(j) / static_cast<float>(rows_)},
                                        color_fn ? color_fn(x, z, y) : glm::vec4(1.0f)});
        }
    }
    // Each cell split along its diagonal from (i, j) to (i + 1, j + 1), counter-clockwise from above.
    const int stride = cols_ + 1;
    m.indices.reserve(static_cast<std::size_t>(cols_ * rows_ * 6));
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < cols_; ++i) {
            const auto a = static_cast<std::uint32_t>(j * stride + i);
            const auto b = static_cast<std::uint32_t>((j + 1) * stride + i);
            m.indices.insert(m.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    m.recompute_bounds();
    return m;
}

}  // namespace nq
