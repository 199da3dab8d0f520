#pragma once
// The driving model of everything that rolls: a plane taxiing to its stand, the fuel tanker, the
// pickup. Kinematic (a bicycle: no skids, no slides), so it goes exactly where it is steered and
// stops where it is braked. Headings follow attitude.h: a right turn (steer > 0) lowers the heading.
#include "platform/vehicles/ground_query.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace nq {

struct GroundVehicleParams {
    const char* name = "";
    float max_speed = 12.0f;     // m/s forwards at full throttle
    float reverse_speed = 4.0f;  // m/s backwards at full reverse
    float acceleration = 3.0f;   // m/s²
    float brake_decel = 8.0f;    // m/s²
    float coast_decel = 1.0f;    // m/s² with the throttle let go
    float max_steer = 0.6f;      // rad: wheel angle at full steer, at walking pace
    float steer_speed = 2.5f;    // rad/s: how fast the wheels turn to the asked angle
    float wheelbase = 3.0f;      // m
    float wheel_radius = 0.4f;   // m, for the spin of the wheels
    float ride_height = 0.0f;    // m from the ground to the vehicle's origin
    float idle_pitch = 0.8f;     // engine sound at a standstill ...
    float top_pitch = 1.8f;      // ... and at max_speed (playback rate)
    float idle_volume = 0.35f;
    float top_volume = 1.0f;
};

enum class GroundVehicleKind {
    taxiing_plane,  // a plane on its wheels, driven like a car between runway and stand
    fuel_tanker,    // heavy and slow to turn
    pickup,         // light and quick
};
const GroundVehicleParams& ground_vehicle_params(GroundVehicleKind kind);

struct GroundVehicleInput {
    float throttle = 0.0f;  // -1..1: forwards; backwards brakes, then reverses once stopped
    float steer = 0.0f;     // -1..1, + right
    bool brake = false;     // brakes to a standstill, never reverses
};

struct GroundVehicleState {
    glm::vec3 position{0.0f};  // m: origin, ride_height above the ground between the axles
    float heading = 0.0f;      // rad
    float speed = 0.0f;        // m/s along the heading, negative when reversing
    float steer = 0.0f;        // rad: the front wheels' angle, + right
    float wheel_spin = 0.0f;   // rad in [0, 2pi): the wheels' roll angle
    float pitch = 0.0f;        // rad, + nose up: the slope between the axles
};

class GroundVehicleModel {
public:
    explicit GroundVehicleModel(const GroundVehicleParams& params);

    const GroundVehicleParams& params() const { return p_; }

    // Advances by dt seconds (clamped to 0.25); inputs are clamped, non-finite ones are neutral.
    void step(GroundVehicleState& state, const GroundVehicleInput& input, float dt, const GroundQuery& ground) const;
    // Halts the vehicle where it is (it parks).
    void stop(GroundVehicleState& state) const;

    GroundVehicleState placed(glm::vec2 xz, float heading, const GroundQuery& ground) const;
    glm::quat orientation(const GroundVehicleState& state) const;

    // Engine sound that follows the speed: playback pitch and volume.
    float engine_pitch(const GroundVehicleState& state) const;
    float engine_volume(const GroundVehicleState& state) const;

    // What to press to drive to `target` (xz) and stop within `stop_radius` of it; backs up (a
    // three-point turn) when the target lies inside the turning circles. For parking and the autopilot.
    GroundVehicleInput drive_towards(const GroundVehicleState& state, glm::vec2 target, float stop_radius) const;

    float turning_radius() const;  // m at full steer, walking pace

private:
    GroundVehicleParams p_;
};

}  // namespace nq
