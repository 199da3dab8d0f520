#pragma once
// The airport's ground vehicles. Frame: the ground under the vehicle's middle at the origin, +z
// forward, wheels touching y = 0, metres. Wheels are children named "wheel_*" that turn about
// their own x axis (the axle); the pickup's load is children "cargo_1".."cargo_3".
#include <string>
#include <vector>

namespace nq {

class Engine;
class SceneObject;

// A catering or baggage truck: a cab and a box body; `variant` (wrapped) picks the company colours.
SceneObject& make_service_truck(Engine& engine, int variant = 0, SceneObject* parent = nullptr,
                                std::string name = "service_truck");
SceneObject& make_fuel_tanker(Engine& engine, SceneObject* parent = nullptr, std::string name = "fuel_tanker");
SceneObject& make_pickup(Engine& engine, SceneObject* parent = nullptr, std::string name = "pickup");
// The stairs truck that drives up to a parked plane's door.
SceneObject& make_stand_vehicle(Engine& engine, SceneObject* parent = nullptr, std::string name = "stand_vehicle");

// The wheels of a vehicle made here, front to back.
std::vector<SceneObject*> vehicle_wheels(const SceneObject& vehicle);

}  // namespace nq
