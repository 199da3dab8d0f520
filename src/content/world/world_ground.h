#pragma once
// What stands under a point of the island: the paving (at 0), the ground's heightfields and the
// hills' and mountains' surfaces, wherever they stand. Answers with the highest of them, as
// drawn, so vehicles, figures and trees sit on what the player sees.
#include "content/world/height_grid.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace nq {

class WorldGround {
public:
    // A grid placed in the world by `to_world` (a move, a turn about y and a scale).
    void add_surface(std::shared_ptr<const HeightGrid> grid, const glm::mat4& to_world = glm::mat4(1.0f));
    // Paving at height 0: (min x, min z, max x, max z).
    void add_paved(glm::vec4 rect) { paved_.push_back(rect); }

    float height(float x, float z) const;
    bool on_paving(float x, float z) const;
    const std::vector<glm::vec4>& paved() const { return paved_; }

private:
    struct Surface {
        std::shared_ptr<const HeightGrid> grid;
        glm::mat4 to_world, to_local;
    };
    std::vector<Surface> surfaces_;
    std::vector<glm::vec4> paved_;
};

}  // namespace nq
