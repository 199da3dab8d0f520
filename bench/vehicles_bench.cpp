// Cost of one 1/60 s step of the vehicle models (Google Benchmark reports ns per iteration).
#include "platform/vehicles/control_axes.h"
#include "platform/vehicles/flight_model.h"
#include "platform/vehicles/follow_camera.h"
#include "platform/vehicles/ground_vehicle_model.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Rolling ground between -5 and 5 high, repeating about every 628 units on each axis. It is 0 at
// the origin and its slope never passes 0.05, so steps cross gentle, changing ground.
const nq::GroundQuery kHills = [](float x, float z) { return 5.0f * std::sin(0.01f * x) * std::cos(0.01f * z); };

// A light plane (0) and a heavy fast one (1).
nq::FlightParams plane(int which) {
    // Any index other than 1 keeps the default figures, so changing those defaults shifts the
    // light plane's timings.
    nq::FlightFigures f;
    if (which == 1) {
        f.mass = 60000.0f;
        f.stall_speed = 36.0f;
        f.max_speed = 125.0f;
        f.roll_rate = 30.0f;
        f.max_bank = 45.0f;
    }
    return nq::flight_params(f);
}

// A plane in the air, the stick worked in slow circles so every branch of the assist is exercised.
void FlightStepInTheAir(benchmark::State& state) {
    const nq::FlightModel model(plane(static_cast<int>(state.range(0))));
    // Starts at cruise speed with the matching throttle, so the run begins in settled flight
    // rather than in a recovery.
    nq::FlightState s = model.flying({0.0f, 400.0f, 0.0f}, 0.0f, model.params().cruise_speed);
    nq::FlightInput in;
    in.throttle = model.cruise_throttle();
    int frame = 0;
    for (auto _ : state) {
        // Model time counts steps, not the clock, so the stick follows the same path on any
        // machine: roll repeats about every 21 s of it, pitch about every 31 s.
        const float t = static_cast<float>(++frame) * kDt;
        in.roll = std::sin(0.3f * t);
        in.pitch = 0.3f * std::sin(0.2f * t);
        model.step(s, in, kDt, kHills);
        benchmark::DoNotOptimize(s);
        // After 3600 steps, 60 s of model time, the state starts afresh so drift cannot build up;
        // the stick's phase runs on.
        if (frame % 3600 == 0) s = model.flying({0.0f, 400.0f, 0.0f}, 0.0f, model.params().cruise_speed);
    }
}
BENCHMARK(FlightStepInTheAir)->Arg(0)->Arg(1);

void FlightStepOnTheRunway(benchmark::State& state) {
    const nq::FlightModel model(plane(0));
    nq::FlightState s = model.parked({0.0f, 0.0f}, 0.0f, kHills);
    nq::FlightInput in;
    in.throttle = 0.5f;
    in.roll = 0.1f;
    for (auto _ : state) {
        model.step(s, in, kDt, kHills);
        benchmark::DoNotOptimize(s);
        // Parking again above 20 keeps the half-throttle run in its early, slow part.
        if (s.airspeed > 20.0f) s = model.parked({0.0f, 0.0f}, 0.0f, kHills);
    }
}
BENCHMARK(FlightStepOnTheRunway);

void GroundVehicleStep(benchmark::State& state) {
    const nq::GroundVehicleModel model(nq::ground_vehicle_params(nq::GroundVehicleKind::fuel_tanker));
    nq::GroundVehicleState s = model.placed({0.0f, 0.0f}, 0.0f, kHills);
    for (auto _ : state) {
        // The steering towards a point 250 units away is worked out anew every step, so its cost
        // is part of the figure.
        model.step(s, model.drive_towards(s, {200.0f, 150.0f}, 2.0f), kDt, kHills);
        benchmark::DoNotOptimize(s);
        // The test is for exactly 0: a vehicle that still creeps is left to finish its drive.
        if (s.speed == 0.0f) s = model.placed({0.0f, 0.0f}, 0.0f, kHills);
    }
}
BENCHMARK(GroundVehicleStep);

void FollowCameraUpdate(benchmark::State& state) {
    nq::FollowCamera camera;
    // Snapping first gives the camera a settled pose, so the first update does not start from a
    // default one.
    camera.snap({0.0f, 10.0f, 0.0f}, nq::orientation_from(0.0f, 0.0f), kHills);
    float t = 0.0f;
    for (auto _ : state) {
        t += kDt;
        camera.update({30.0f * t, 10.0f, 5.0f * t}, nq::orientation_from(0.5f * t, 0.1f), kDt, kHills);
        benchmark::DoNotOptimize(camera.position());
    }
}
BENCHMARK(FollowCameraUpdate);

void MergeControls(benchmark::State& state) {
    nq::KeyStates keys;
    keys.apply({nq::Key::shift, true});
    keys.apply({nq::Key::left, true});
    nq::GamepadState pad;
    pad.connected = true;
    pad.left_stick = {0.3f, -0.6f};
    float lever = 0.0f;
    for (auto _ : state) {
        const nq::ControlAxes axes = nq::merge_controls(lever, keys, pad, {}, kDt);
        // Each merged throttle is the next call's lever. Past 0.99 it drops to 0, so the lever
        // cannot rest at the top.
        lever = axes.throttle > 0.99f ? 0.0f : axes.throttle;
        benchmark::DoNotOptimize(axes);
    }
}
BENCHMARK(MergeControls);

}  // namespace
