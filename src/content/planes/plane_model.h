#pragma once
// The model of a plane, built from its record's airframe and livery: the hangar's stand, the planes
// at the airport's stands, the flown plane and the taxiing plane are all made here, so the plane a
// player buys is the plane they fly.
//
// Model frame: metres, y up, nose along +z, wheels touching y = 0. The fuselage's axis sits the
// record's gear height above the wheels, where the flight model puts the plane's origin: put the
// model under a flying plane's object at local y = -gear_height.
//
// Moving parts are child objects. A propeller is "prop" (the others "prop_2", "prop_3" ...) under a
// fixed "prop_mount" that turns the prop's own y axis to point along the nose: spin "prop" about its
// local y axis. Jets have a "nozzle" (and "nozzle_2" ...) at each exhaust instead.
#include "content/models/mesh_kit.h"
#include "content/planes/plane_record.h"

#include <string>
#include <vector>

namespace nq {

class Engine;
class SceneObject;

// What the built model measures.
struct PlaneShape {
    bool jet = false;  // nozzles instead of propellers
    int engines = 1;
    float length = 0.0f;    // m, nose to tail
    float wingspan = 0.0f;  // m
    float height = 0.0f;    // m, wheels to the top of the fin
};

bool airframe_is_jet(Airframe airframe);

// Builds the models of every plane of the list, each on its own thread, so that a scene that shows
// them all does not wait for them one by one. Models are kept for the program's life.
void prepare_plane_models(const PlaneList& planes);

const PlaneShape& plane_shape(const PlaneRecord& record);
// The body (fuselage, wings, tail, gear, livery), built once and shared.
SharedMesh plane_body_mesh(const PlaneRecord& record);

// The plane as a small hierarchy: the body on the root, props or nozzles as children. The root is
// named `name` (the record's name when empty) and created under `parent`.
SceneObject& make_plane(Engine& engine, const PlaneRecord& record, SceneObject* parent = nullptr,
                        std::string name = "");

// The spinning parts of a plane made by make_plane: "prop", "prop_2" ...
std::vector<SceneObject*> plane_props(const SceneObject& plane);

}  // namespace nq
