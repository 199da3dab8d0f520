// The drawn ground in tiles: a coarser tile stands on the grid's own samples, and its skirt hangs
// below its rim so a neighbour drawn at another step shows no gap.
#include "content/world/height_grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nq {
namespace {

TEST(HeightGridTiles, CoarserTilesStandOnTheGridsSamplesAndHangASkirt) {
    const HeightGrid grid({0.0f, 0.0f}, {400.0f, 400.0f}, 10, 10,
                          [](float x, float z) { return 0.05f * x + 0.02f * z * z / 40.0f; });
    auto colour = [](float, float, float, float) { return glm::vec4(1.0f); };
    const MeshData fine = grid.tile_mesh(colour, {0, 0, 5, 5, 1, 0.0f});
    EXPECT_EQ(fine.triangle_count(), 5u * 5u * 2u);
    const MeshData coarse = grid.tile_mesh(colour, {5, 0, 10, 5, 2, 6.0f});
    // Columns 5, 7, 9 and the tile's last, 10: three cells a side, then the skirt's 12 rim edges.
    EXPECT_EQ(coarse.triangle_count(), 3u * 3u * 2u + 12u * 2u);
    for (const Vertex& v : coarse.vertices) {
        const float h = grid.at(v.pos.x, v.pos.z);
        EXPECT_TRUE(std::abs(v.pos.y - h) < 1e-3f || std::abs(v.pos.y - (h - 6.0f)) < 1e-3f)
            << "on a sample or the skirt 6 m below it, at " << v.pos.x << ", " << v.pos.z;
    }
    EXPECT_NEAR(coarse.bounds_min.x, 0.0f, 1e-4f) << "the tiles meet along the grid line between them";
    EXPECT_NEAR(fine.bounds_max.x, 0.0f, 1e-4f);
    EXPECT_NEAR(coarse.bounds_max.x, 200.0f, 1e-4f);
    // Every face of the tile's top looks up; every face of the skirt looks out of the tile.
    for (std::size_t t = 0; t < coarse.indices.size(); t += 3) {
        const glm::vec3 a = coarse.vertices[coarse.indices[t]].pos, b = coarse.vertices[coarse.indices[t + 1]].pos,
                        c = coarse.vertices[coarse.indices[t + 2]].pos;
        const glm::vec3 n = glm::cross(b - a, c - a);
        const glm::vec3 mid = (a + b + c) / 3.0f;
        if (std::abs(n.y) > 1e-3f * glm::length(n)) {
            EXPECT_GT(n.y, 0.0f) << "top face at " << mid.x << ", " << mid.z;
        } else {
            const glm::vec2 out = glm::vec2(mid.x, mid.z) - glm::vec2(100.0f, -100.0f);  // from the tile's middle
            EXPECT_GT(glm::dot(glm::vec2(n.x, n.z), out), 0.0f) << "skirt face at " << mid.x << ", " << mid.z;
        }
    }
}

}  // namespace
}  // namespace nq
