#pragma once
// The flight model of every flyable plane: thrust, lift with the square of the airspeed and the angle
// of attack, drag, a stall, wheels on the runway. The stick is assisted so that a first-time player
// can fly: the stick asks for a bank and a climb rate, and with the stick let go the plane levels its
// wings and holds its flight path (gliding down when the throttle cannot hold the speed). Lift
// follows the wings: a pull in a bank deepens the bank and tightens the turn, and rudder with the
// bank turns without a skid.
//
// World: y up, metres, seconds; the plane's nose is its local +z (see attitude.h for headings).
#include "platform/vehicles/attitude.h"
#include "platform/vehicles/ground_query.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace nq {

// What a designer sets for one plane; flight_params() derives the rest (the wing area from the stall
// speed, the drag that makes max_speed the top speed).
struct FlightFigures {
    float mass = 1000.0f;           // kg
    float thrust_to_weight = 0.4f;  // full thrust over the weight
    float stall_speed = 22.0f;      // m/s, wings level
    float max_speed = 60.0f;        // m/s, level at full throttle
    float lift_slope = 5.0f;        // lift coefficient per radian of angle of attack
    float lift_at_zero = 0.3f;      // lift coefficient at zero angle of attack
    float lift_max = 1.5f;          // the most lift coefficient, at the stall
    float roll_rate = 60.0f;        // degrees a second at full stick
    float pitch_rate = 25.0f;       // degrees a second of flight-path turn at full stick
    float yaw_rate = 15.0f;         // degrees a second at full rudder
    float max_bank = 50.0f;         // degrees: the bank the stick held over asks for
    float max_load = 3.5f;          // g
    float gear_height = 1.2f;       // m from the wheels' contact to the plane's origin
    float steer_rate = 0.7f;        // rad/s of nose-wheel turn at full steer
    float brake_decel = 4.0f;       // m/s² with the brakes on
};

struct FlightParams {
    float mass = 1000.0f;          // kg
    float max_thrust = 3000.0f;    // N at full throttle
    float wing_area = 16.0f;       // m²
    float lift_slope = 5.0f;       // lift coefficient per radian of angle of attack
    float lift_at_zero = 0.25f;    // lift coefficient at zero angle of attack (cambered wing)
    float stall_angle = 0.23f;     // rad: angle of attack of the most lift; beyond it the wing stalls
    float drag_zero_lift = 0.05f;  // CD0 in CD = CD0 + k·CL²
    float drag_induced = 0.05f;    // k
    float side_force = 2.0f;       // side-force coefficient per radian of sideslip (the fuselage's keel)
    float rotation_speed = 25.0f;  // m/s: airspeed from which the nose wheel may lift for take-off
    float cruise_speed = 40.0f;    // m/s: the typical level speed; cruise_throttle() holds it
    float max_speed = 55.0f;       // m/s: level top speed at full throttle; dives are reined in past it
    float roll_rate = 1.0f;        // rad/s at full stick
    float pitch_rate = 0.5f;       // rad/s of flight-path turn at full stick
    float yaw_rate = 0.3f;         // rad/s at full rudder
    float max_bank = 0.9f;         // rad: the bank the stick held over asks for
    float max_load = 4.0f;         // g: the most lift the stick asks for
    float gear_height = 1.2f;      // m from the wheels' contact to the plane's origin
    float steer_rate = 0.6f;       // rad/s of nose-wheel turn at full steer while taxiing
    float brake_decel = 4.0f;      // m/s² with the brakes on

    bool operator==(const FlightParams&) const = default;
};

// The full parameters of a plane with these figures: cruise at three quarters of the top speed, the
// nose wheel lifting from 1.2 times the stall speed.
FlightParams flight_params(const FlightFigures& figures);

struct FlightInput {
    float throttle = 0.0f;  // 0..1
    float pitch = 0.0f;     // -1..1, +1 nose up
    float roll = 0.0f;      // -1..1, +1 bank right (right wing down)
    float yaw = 0.0f;       // -1..1, +1 nose right; steers the nose wheel on the ground together with roll
    bool brake = false;     // wheel brakes, on the ground only
};

struct FlightState {
    glm::vec3 position{0.0f};  // m: the plane's origin, gear_height above its wheels
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};    // m/s, world (there is no wind: airspeed = |velocity|)
    glm::vec3 body_rates{0.0f};  // rad/s about the body's x, y, z axes
    bool on_ground = true;
    bool stalled = false;
    float airspeed = 0.0f;         // m/s
    float angle_of_attack = 0.0f;  // rad
    // Events of the last step() call.
    bool lifted_off = false;
    bool touched_down = false;
    // Figures of the most recent touch-down, for the game to judge a landing from a crash.
    float touchdown_speed = 0.0f;  // m/s
    float sink_rate = 0.0f;        // m/s downwards
    float touchdown_bank = 0.0f;   // rad, either side
    float touchdown_pitch = 0.0f;  // rad, + nose up
};

class FlightModel {
public:
    explicit FlightModel(const FlightParams& params);

    const FlightParams& params() const { return p_; }

    // Advances the plane by dt seconds (clamped to 0.25; longer frames are cut into steps of at most
    // 1/60 s). Inputs are clamped and non-finite values count as neutral. Allocates nothing.
    void step(FlightState& state, const FlightInput& input, float dt, const GroundQuery& ground) const;

    // Standing still on its wheels at xz.
    FlightState parked(glm::vec2 xz, float heading, const GroundQuery& ground) const;
    // In level flight at `speed`, wings level, trimmed.
    FlightState flying(glm::vec3 position, float heading, float speed) const;

    // Height of the wheels above the ground under the plane, rounded to whole metres (never negative),
    // for the altitude readout.
    int altitude_above_ground(const FlightState& state, const GroundQuery& ground) const;

    float stall_speed() const { return stall_speed_; }  // m/s, wings level
    float approach_speed() const { return 1.3f * stall_speed_; }
    float cruise_throttle() const;               // holds cruise_speed in level flight
    float level_turn_radius(float speed) const;  // m, at max_bank with the stick only banked

private:
    void step_air(FlightState& s, const FlightInput& in, float dt, const GroundQuery& ground) const;
    void step_ground(FlightState& s, const FlightInput& in, float dt, const GroundQuery& ground) const;
    void touch_down(FlightState& s, float ground_y) const;
    float lift_coefficient(float alpha) const;
    float drag_coefficient(float cl, float alpha, float beta) const;
    float trim_alpha(float speed, float load) const;

    FlightParams p_;
    float weight_ = 0.0f;    // N
    float lift_max_ = 0.0f;  // the most lift coefficient, at the stall angle
    float stall_speed_ = 0.0f;
    float rotation_attitude_ = 0.0f;  // rad: the nose-up angle the take-off rotation aims for
};

}  // namespace nq
