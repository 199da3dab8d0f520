#pragma once
// The menu scene's models, built from primitive meshes: the pieces of the airport around the
// display stand. The planes on show are the game's own (content/planes).
#include "platform/core/mesh.h"

namespace nq {

// The round display stand: a low drum with a lit rim, top at y = height.
MeshData make_display_stand(float radius, float height);
// A hangar with its door side open towards +z: floor, walls, curved roof, inner lights. Its
// footprint is width x depth, centred on the origin, standing on y = 0.
MeshData make_hangar_building(float width, float depth, float height);
// The control tower, standing on y = 0.
MeshData make_control_tower(float height);
// The terminal: a long low block with a glass front towards +z.
MeshData make_terminal(float width, float depth, float height);
// A conifer, standing on y = 0, about 5 units high.
MeshData make_tree();
// A runway strip along z with its centre line and threshold bars, lying on y = 0.
MeshData make_runway(float width, float length);

}  // namespace nq
