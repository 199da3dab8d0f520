// Cost of one engine frame with the player's vehicle components running: a flying plane with its
// joystick, throttle bar, altitude readout and chase camera; and the taxiing plane and tanker with
// their hold-button canvases. Google Benchmark reports the time per frame.
#include "content/vehicle_objects.h"
#include "platform/core/components.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kDt = 1.0f / 60.0f;

void VehicleComponentsFrame(benchmark::State& state) {
    nq::Engine engine;
    nq::UiSystem ui;
    engine.add_system(&ui);
    engine.register_scene(1, "GamePlay", [](nq::Engine& e) {
        nq::SceneObject& hud = e.create("HUD");
        hud.add<nq::Canvas>();
        e.create("t_altitude", &hud).add<nq::TextLabel>();
        const nq::FlightControlWidgets flight = nq::make_flight_controls(e, hud);
        nq::SceneObject& plane = nq::make_flying_plane(e, "AirPlaneFly", nq::builtin_planes()[5], flight);
        plane.set_position({0.0f, 300.0f, 0.0f});
        nq::make_chase_camera(e, "AirPlaneCamera", plane, true);
        const nq::DriveControlWidgets taxi = nq::make_drive_canvas(e, "AirPlaneDriveCanvas");
        nq::make_taxiing_plane(e, "AirplaneDrive", nq::builtin_planes()[5], taxi.buttons);
        const nq::DriveControlWidgets vehicle = nq::make_drive_canvas(e, "VehicleCanvas");
        nq::make_ground_vehicle(e, "Level6Tanker", nq::GroundVehicleKind::fuel_tanker, vehicle.buttons)
            .set_position({40.0f, 0.0f, 0.0f});
    });
    engine.load_scene_now(1);
    engine.input().push_key({nq::Key::shift, true});
    engine.input().push_key({nq::Key::right, true});
    std::uint64_t frames = 0;
    for (auto _ : state) {
        engine.frame(kDt);
        if (++frames % 1800 == 0) engine.load_scene_now(1);  // keep the plane in the air
    }
}
BENCHMARK(VehicleComponentsFrame);

}  // namespace
