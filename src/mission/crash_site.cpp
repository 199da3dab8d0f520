#include "mission/crash_site.h"

#include "mission/mission_common.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/car_engine_sound.h"
#include "platform/vehicles/car_user_control.h"
#include "platform/vehicles/flight_controller.h"
#include "platform/vehicles/vehicle_controller.h"

namespace nq::mission {

namespace {

template <class T>
void switch_off(SceneObject& o) {
    if (T* c = o.get<T>()) c->set_enabled(false);
}

}  // namespace

void wreck(SceneObject& part, FailReason why, const Ref<ParticleEffect>& blast, const Ref<SoundSource>& boom) {
    session::record_failure(why);
    // The controllers sit on the vehicle's root; a wing or a load is a child of it.
    for (SceneObject* o = &part; o; o = o->parent()) {
        switch_off<FlightController>(*o);
        switch_off<CarUserControl>(*o);
        switch_off<CarController>(*o);
        switch_off<CarEngineSound>(*o);
        switch_off<VehicleController>(*o);
    }
    play(blast);
    play(boom);
}

}  // namespace nq::mission
