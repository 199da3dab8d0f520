#pragma once
// Heights sampled on a regular grid over a rectangle, drawn as a heightfield mesh. at() answers
// with the two triangles of each cell exactly as the mesh draws them, so what stands on the
// ground (trees, wheels, feet) stands on the surface the player sees.
#include "platform/core/mesh.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>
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
            m.vertices.push_back(Vertex{{x, y, z},
                                        glm::normalize(glm::vec3(-sx, 1.0f, -sz)),
                                        {static_cast<float>(i) / static_cast<float>(cols_), static_cast<float>(j) / static_cast<float>(rows_)},
                                        colour(x, z, y, std::sqrt(sx * sx + sz * sz))});
        }
    }
    add_grid_triangles(m);
    m.recompute_bounds();
    return m;
}


}  // namespace nq
