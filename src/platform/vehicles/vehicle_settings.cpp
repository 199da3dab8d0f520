/*
 * Holds the chosen control scheme in one process-wide variable, keyboard until it is set.
 */
#include "platform/vehicles/vehicle_settings.h"

namespace nq {

namespace {
ControllerType g_type = ControllerType::keyboard;
}

ControllerType vehicle_controller_type() { return g_type; }
void set_vehicle_controller_type(ControllerType type) { g_type = type; }

}  // namespace nq
