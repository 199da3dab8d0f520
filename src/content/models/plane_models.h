#pragma once
// The ten planes of the hangar, from the small trainer (0) to the fighter jet (9), each in its own
// shape and livery, matching the flight models' plane_params(index).
//
// Model frame: metres, y up, nose along +z, wheels touching y = 0. The fuselage's axis sits
// plane_params(index).gear_height above the wheels, where the flight model puts the plane's origin:
// put the model under a flying plane's object at local y = -gear_height.
//
// Moving parts are child objects. A propeller is "prop" (the second engine's "prop_2") under a fixed
// "prop_mount" that turns the prop's own y axis to point along the nose: spin "prop" about its
// local y axis. Jets have a "nozzle" (and "nozzle_2") at each exhaust instead.
#include "content/models/mesh_kit.h"

#include <string>
#include <vector>

namespace nq {

class Engine;
class SceneObject;

struct PlaneModelInfo {
    const char* name;
    bool jet;        // nozzles instead of propellers
    int engines;
    float length;    // m, nose to tail
    float wingspan;  // m
};

// Out-of-range indices clamp to 0..9, as plane_params does.
const PlaneModelInfo& plane_model_info(int index);

// The body of plane `index` (fuselage, wings, tail, gear, livery), built once and shared.
SharedMesh plane_body_mesh(int index);

// The plane as a small hierarchy: the body on the root, props or nozzles as children. The root is
// named `name` (the plane's own name when empty) and created under `parent`.
SceneObject& make_plane_model(Engine& engine, int index, SceneObject* parent = nullptr, std::string name = "");

// The spinning parts of a plane made by make_plane_model: "prop", "prop_2".
std::vector<SceneObject*> plane_props(const SceneObject& plane);

}  // namespace nq
