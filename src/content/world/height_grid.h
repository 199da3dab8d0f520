#pragma once
// Heights sampled on a regular grid over a rectangle, drawn as a heightfield mesh. at() answers
// with the two triangles of each cell exactly as the mesh draws them, so what stands on the
// ground (trees, wheels, feet) stands on the surface the player sees.
#include "platform/core/mesh.h"

#include <glm/vec2.hpp>

#include <vector>

namespace nq {

class HeightGrid {
public:
    // cols x rows cells over `size` (x, z) centred on `centre`; height_fn gets world x and z.
    HeightGrid(glm::vec2 centre, glm::vec2 size, int cols, int rows, const HeightFn& height_fn);

    bool covers(float x, float z) const;
    // The surface's height; outside the grid the nearest edge point's.
    float at(float x, float z) const;
    // The mesh in the grid's own world frame (vertices at world x, z).
    MeshData mesh(const HeightColorFn& color_fn) const;

    glm::vec2 centre() const { return centre_; }
    glm::vec2 size() const { return size_; }

private:
    float sample(int i, int j) const { return heights_[static_cast<std::size_t>(j * (cols_ + 1) + i)]; }

    glm::vec2 centre_, size_;
    int cols_, rows_;
    std::vector<float> heights_;
};

}  // namespace nq
