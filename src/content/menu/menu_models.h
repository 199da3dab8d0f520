#pragma once
// The menu scene's models, built from primitive meshes: the ten hangar planes and the pieces of
// the airport around the display stand.
#include "content/menu/plane_catalog.h"
#include "platform/core/mesh.h"

namespace nq {

// A plane in its colours, nose along +z, wheels (or floats) on y = 0, centred over the origin,
// scaled so its larger extent (span or length) is `size` world units.
MeshData make_hangar_plane(const PlaneInfo& plane, float size = 13.0f);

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
