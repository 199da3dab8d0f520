#pragma once
// Where the 3D view of a frame differs from the one last drawn, so that a screen standing still
// redraws only what moves on it (the hangar's turntable, not the whole hangar around it). Plain
// logic on the frame's data: no GL here.
#include "platform/render/render_frame.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace nq {

// Pixels of a render target, GL's way up: x, y of the lower left corner, width and height.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

class ChangedArea {
public:
    // The part of a `size` target that must be drawn again to show `frame` seen through
    // `view_proj`, where the target still holds the last frame given here: an empty rectangle
    // when nothing of the 3D view changed, nullopt when all of it must be drawn (the first frame,
    // a camera, light, sky or fog that moved, particles, objects that came or went, or `setup`,
    // the digest of the renderer's own settings, changed).
    std::optional<PixelRect> update(const RenderFrame& frame, const glm::mat4& view_proj, glm::ivec2 size,
                                    std::uint64_t setup);
    // The target no longer holds the last frame (it was drawn without update, or lost).
    void forget() { known_ = false; }

private:
    struct Seen {
        std::uint64_t digest;  // the mesh, its pose and its material
        glm::vec3 lo, hi;      // the mesh's bounds
        glm::mat4 model;
    };

    bool known_ = false;
    std::uint64_t view_ = 0;  // camera, light, sky, fog, target size and setup of the last frame
    std::vector<Seen> items_, next_;
};

}  // namespace nq
