#pragma once
// How much of the world a frame draws: the quality level sets it, the frame governor trims it.
// Scenery far off is drawn with coarser meshes, and left out where the fog has swallowed it or
// where it would cover less than a pixel or two; everything else is drawn whenever it is in view.
#include <glm/vec3.hpp>

namespace nq {

class MeshRenderer;

struct DetailLevel {
    float lod_scale = 1.0f;         // multiplies every coarser mesh's distance: below 1 they come nearer
    float draw_distance = 3000.0f;  // world units to the nearest point of a scenery object's bounds
    float min_screen_px = 1.5f;     // scenery whose bounds' radius covers fewer pixels is left out
};

// What the camera sees an object's bounds as: distance to the bounds' nearest point and their
// radius on screen, in pixels.
struct ViewedBounds {
    float distance = 0.0f;
    float screen_px = 0.0f;
};

// pixels_per_radian: the view's height in pixels over its vertical field of view (in radians, at
// the centre of the view).
ViewedBounds view_bounds(glm::vec3 camera, float pixels_per_radian, glm::vec3 centre, float radius);

// Which mesh to draw: 0 the renderer's own, k its lods[k - 1], -1 none (scenery beyond the draw
// distance or too small on screen).
int choose_detail(const MeshRenderer& renderer, const ViewedBounds& seen, const DetailLevel& detail);

// Which mesh casts the shadow of a mesh drawn at `chosen`: scenery drawn in full casts with its
// first coarser mesh (the outline is what a shadow shows); everything else, and scenery already
// coarser, casts with the mesh it is drawn with. Same numbering as choose_detail.
int shadow_detail(const MeshRenderer& renderer, int chosen);

}  // namespace nq
