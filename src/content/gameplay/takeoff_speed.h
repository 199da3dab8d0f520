#pragma once
// The take-off speed the game tells the player for the plane in hand: the airspeed from which its
// nose may lift, in the readout's units (km/h), rounded up to 5.
#include "platform/vehicles/flight_controller.h"

#include <cmath>

namespace nq {

inline int takeoff_speed_shown(FlightController& fc) {
    const float speed = fc.model().params().rotation_speed * fc.airspeed_unit;
    return static_cast<int>(std::ceil(speed / 5.0f)) * 5;
}

}  // namespace nq
