/*
 * Calls a height function once per grid point at construction, then answers height lookups from
 * the stored samples alone. The lookup and the code that builds triangle indices must split cells
 * along the same diagonal; change one without the other and objects would float above or sink into
 * the drawn ground.
 */
#include "content/world/height_grid.h"

#include <algorithm>
#include <cmath>

namespace nq {

// At least one cell each way, so the cell size never divides by zero.
HeightGrid::HeightGrid(glm::vec2 centre, glm::vec2 size, int cols, int rows, const HeightFn& height_fn)
    : centre_(centre), size_(size), cols_(std::max(cols, 1)), rows_(std::max(rows, 1)) {
    heights_.reserve(static_cast<std::size_t>((cols_ + 1) * (rows_ + 1)));
    // The same points make_heightfield samples, in the same order.
    const float dx = size_.x / static_cast<float>(cols_), dz = size_.y / static_cast<float>(rows_);
    // Rows outermost: sample() finds a point at j * (cols_ + 1) + i.
    for (int j = 0; j <= rows_; ++j)
        for (int i = 0; i <= cols_; ++i) {
            const float x = -size_.x * 0.5f + dx * static_cast<float>(i),
                        z = -size_.y * 0.5f + dz * static_cast<float>(j);
            heights_.push_back(height_fn(x + centre_.x, z + centre_.y));
        }
}

// Edges count as inside. at() doesn't check this; it clamps.
bool HeightGrid::covers(float x, float z) const {
    return std::abs(x - centre_.x) <= size_.x * 0.5f && std::abs(z - centre_.y) <= size_.y * 0.5f;
}

float HeightGrid::at(float x, float z) const {
    const float fx = std::clamp((x - centre_.x + size_.x * 0.5f) / size_.x * static_cast<float>(cols_), 0.0f,
                                static_cast<float>(cols_));
    const float fz = std::clamp((z - centre_.y + size_.y * 0.5f) / size_.y * static_cast<float>(rows_), 0.0f,
                                static_cast<float>(rows_));
    // On the far edge fx equals cols_, so the last cell is used with u = 1 and i + 1 stays a valid
    // column.
    const int i = std::min(static_cast<int>(fx), cols_ - 1), j = std::min(static_cast<int>(fz), rows_ - 1);
    const float u = fx - static_cast<float>(i), v = fz - static_cast<float>(j);
    const float h00 = sample(i, j), h10 = sample(i + 1, j), h01 = sample(i, j + 1), h11 = sample(i + 1, j + 1);
    // The mesh splits each cell along its diagonal from (i, j) to (i + 1, j + 1).
    if (v >= u) return h00 + u * (h11 - h01) + v * (h01 - h00);
    // With h00 = 0, h10 = 4, h11 = 6, u = 0.5 and v = 0.25, this gives 2 + 0.5 = 2.5.
    return h00 + u * (h10 - h00) + v * (h11 - h10);
}

void HeightGrid::add_grid_triangles(MeshData& m) const {
    const int stride = cols_ + 1;
    m.indices.reserve(static_cast<std::size_t>(cols_ * rows_ * 6));
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < cols_; ++i) {
            // Vertices must already be stored row by row, cols_ + 1 to a row.
            const auto a = static_cast<std::uint32_t>(j * stride + i);
            const auto b = static_cast<std::uint32_t>((j + 1) * stride + i);
            m.indices.insert(m.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
}

}  // namespace nq
