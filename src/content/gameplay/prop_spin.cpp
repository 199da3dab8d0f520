/*
 * Each frame takes a power figure from the plane's controller, turns it into a spin rate and adds
 * that to the propeller's local yaw.
 */
#include "content/gameplay/prop_spin.h"

#include "platform/core/scene_object.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/flight_controller.h"

#include <algorithm>
#include <cmath>

namespace nq {

void PropSpin::on_frame(float dt) {
    float power = 1.0f;
    if (const SceneObject* p = plane.get()) {
        if (const FlightController* fc = p->get<FlightController>())
            power = fc->snapshot().throttle;
        else if (const CarController* car = p->get<CarController>())
            power = std::min(std::abs(car->speed()) / 10.0f, 1.0f);
    }
    // With the defaults, half power gives 8 + 32 * 0.5 = 24 turns a second. The wrap at 360 keeps
    // the float precise.
    angle_ = std::fmod(angle_ + (idle_turns + (full_turns - idle_turns) * power) * 360.0f * dt, 360.0f);
    object().set_local_euler_angles({0.0f, angle_, 0.0f});
}

}  // namespace nq
