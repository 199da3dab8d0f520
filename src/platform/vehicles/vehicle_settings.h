#pragma once
// The ground-vehicle controls' one setting: which control scheme drives the tanker and the pickup.
namespace nq {

enum class ControllerType {
    keyboard = 0,
    mobile = 1,
    custom = 2
};

// Process-wide; the flight session writes mobile.
ControllerType vehicle_controller_type();
void set_vehicle_controller_type(ControllerType type);

}  // namespace nq
