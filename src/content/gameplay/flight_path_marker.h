#pragma once
// The flight-path marker: a small winged circle over the point the plane is flying toward (along its
// velocity, not its nose), in the chase and cockpit views while it is in the air. Putting the marker
// on a ring is flying through it.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace nq {

class FlightPathMarker final : public Behaviour {
public:
    std::vector<ObjectHandle> flying;  // the flyable planes
    std::vector<ObjectHandle> views;   // the flying planes' cameras, chase and cockpit alike
    ObjectHandle marker;               // a widget centred on its offset
    float reach = 400.0f;              // m along the flight path to the point marked: far, so it reads as a direction
    float min_speed = 5.0f;            // m/s: slower than this there is no path to mark

private:
    void on_frame(float dt) override;
};

}  // namespace nq
