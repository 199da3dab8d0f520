#pragma once
// A flat paved area (runway, taxiway, apron) with its markings. The markings are not laid over the
// tarmac but cut into it: the surface is split into rectangles edge to edge, each one colour, so
// no two faces share a plane and nothing flickers at any distance.
#include "platform/core/mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace nq {

class PaintedSurface {
public:
    // The rectangle (x, z) from min to max, in the base colour.
    PaintedSurface(glm::vec2 min, glm::vec2 max, glm::vec4 base);

    // A painted rectangle, clipped to the surface; where marks overlap the later one shows.
    void paint(glm::vec2 min, glm::vec2 max, glm::vec4 colour);
    // A painted rectangle given by its middle and half sizes.
    void paint_centred(glm::vec2 centre, glm::vec2 half, glm::vec4 colour) {
        paint(centre - half, centre + half, colour);
    }

    // Adds the top at height y, facing up, and a skirt down its outer edges (hiding the step to
    // the ground beside it).
    void append_to(MeshData& into, float y = 0.0f, float skirt = 0.5f) const;

    glm::vec2 min() const { return min_; }
    glm::vec2 max() const { return max_; }

private:
    struct Mark {
        glm::vec2 min, max;
        glm::vec4 colour;
    };
    glm::vec2 min_, max_;
    glm::vec4 base_;
    std::vector<Mark> marks_;
};

}  // namespace nq
