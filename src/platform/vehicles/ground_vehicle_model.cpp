#include "platform/vehicles/ground_vehicle_model.h"

#include "platform/vehicles/attitude.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace nq {
namespace {

constexpr float kTwoPi = 6.28318530717958f;

// The finite test comes first because clamp would let a NaN through into the state.
float axis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

// Moves `value` towards `target` by at most `step`.
float approach(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

const GroundVehicleParams kTaxiingPlane{"taxiing plane", 15.0f, 2.0f, 2.5f, 3.0f, 1.2f, 0.7f, 1.2f, 5.0f,
                                        0.35f,           0.0f,  0.7f, 1.3f, 0.4f, 0.9f};
const GroundVehicleParams kFuelTanker{"fuel tanker", 12.0f, 3.0f, 1.8f, 4.0f, 0.8f, 0.55f, 1.5f,
                                      5.5f,          0.5f,  0.0f, 0.6f, 1.4f, 0.4f, 1.0f};
const GroundVehicleParams kPickup{"pickup", 18.0f, 5.0f, 3.5f, 7.0f, 1.0f, 0.6f, 2.5f,
                                  3.0f,     0.38f, 0.0f, 0.8f, 2.0f, 0.3f, 0.9f};

}  // namespace

const GroundVehicleParams& ground_vehicle_params(GroundVehicleKind kind) {
    switch (kind) {
    case GroundVehicleKind::taxiing_plane: return kTaxiingPlane;
    case GroundVehicleKind::fuel_tanker: return kFuelTanker;
    case GroundVehicleKind::pickup: return kPickup;
    }
    return kPickup;
}

GroundVehicleModel::GroundVehicleModel(const GroundVehicleParams& params) : p_(params) {
    p_.max_speed = std::max(p_.max_speed, 0.1f);
    p_.reverse_speed = std::max(p_.reverse_speed, 0.0f);
    p_.wheelbase = std::max(p_.wheelbase, 0.1f);
    p_.wheel_radius = std::max(p_.wheel_radius, 0.01f);
    // 1.2 rad stays below a quarter turn, where the tangent used for turning would blow up.
    p_.max_steer = std::clamp(p_.max_steer, 0.0f, 1.2f);
}

// The pickup gets 3.0 / tan(0.6), about 4.4 m. The floor keeps the radius finite when max_steer is
// 0.
float GroundVehicleModel::turning_radius() const { return p_.wheelbase / std::max(std::tan(p_.max_steer), 1e-3f); }

void GroundVehicleModel::step(GroundVehicleState& s, const GroundVehicleInput& raw, float dt,
                              const GroundQuery& ground) const {
    if (!(dt > 0.0f)) return;
    dt = std::min(dt, 0.25f);
    const float throttle = axis(raw.throttle);
    const float steer_in = axis(raw.steer);

    // Past 30% of the top speed the wheels turn less, down to half at top speed.
    const float fast = std::max(0.0f, std::abs(s.speed) / p_.max_speed - 0.3f) / 0.7f;
    const float steer_limit = p_.max_steer * (1.0f - 0.5f * std::min(fast, 1.0f));
    s.steer = approach(s.steer, steer_in * steer_limit, p_.steer_speed * dt);

    float v = s.speed;
    if (raw.brake) {
        v = approach(v, 0.0f, p_.brake_decel * dt);
    } else if (throttle > 0.0f) {
        if (v < 0.0f)
            v = approach(v, 0.0f, p_.brake_decel * throttle * dt);
        else {
            const float wanted = throttle * p_.max_speed;
            v = v < wanted ? std::min(wanted, v + p_.acceleration * dt) : std::max(wanted, v - p_.coast_decel * dt);
        }
    } else if (throttle < 0.0f) {
        if (v > 0.0f)
            v = approach(v, 0.0f, p_.brake_decel * -throttle * dt);
        else {
            const float wanted = throttle * p_.reverse_speed;
            v = v > wanted ? std::max(wanted, v - p_.acceleration * dt) : std::min(wanted, v + p_.coast_decel * dt);
        }
    } else {
        v = approach(v, 0.0f, p_.coast_decel * dt);
    }

    // Bicycle: the heading turns by distance over the turning radius; move along the mid-step heading.
    const float distance = 0.5f * (s.speed + v) * dt;
    const float turn = distance * std::tan(s.steer) / p_.wheelbase;
    s.position += heading_direction(s.heading - 0.5f * turn) * distance;
    s.heading = wrap_angle(s.heading - turn);
    s.speed = v;
    s.wheel_spin = std::fmod(s.wheel_spin + distance / p_.wheel_radius, kTwoPi);
    if (s.wheel_spin < 0.0f) s.wheel_spin += kTwoPi;

    const glm::vec3 half = heading_direction(s.heading) * (0.5f * p_.wheelbase);
    const float front = ground_height(ground, s.position.x + half.x, s.position.z + half.z);
    const float rear = ground_height(ground, s.position.x - half.x, s.position.z - half.z);
    s.position.y = 0.5f * (front + rear) + p_.ride_height;
    s.pitch = std::atan2(front - rear, p_.wheelbase);
}

void GroundVehicleModel::stop(GroundVehicleState& s) const { s.speed = 0.0f; }

GroundVehicleState GroundVehicleModel::placed(glm::vec2 xz, float heading, const GroundQuery& ground) const {
    GroundVehicleState s;
    s.position = {xz.x, 0.0f, xz.y};
    s.heading = wrap_angle(heading);
    // step() ignores a dt of 0, hence the tiny one; at speed 0 with neutral input nothing moves,
    // but height and pitch get filled in.
    step(s, GroundVehicleInput{}, 1e-6f, ground);  // settles it on the ground
    return s;
}

glm::quat GroundVehicleModel::orientation(const GroundVehicleState& s) const {
    return orientation_from(s.heading, s.pitch);
}

float GroundVehicleModel::engine_pitch(const GroundVehicleState& s) const {
    // Reversing raises the sound as well. The pickup at 9 of its 18 m/s plays at pitch 1.4.
    const float share = std::clamp(std::abs(s.speed) / p_.max_speed, 0.0f, 1.0f);
    return p_.idle_pitch + (p_.top_pitch - p_.idle_pitch) * share;
}

float GroundVehicleModel::engine_volume(const GroundVehicleState& s) const {
    const float share = std::clamp(std::abs(s.speed) / p_.max_speed, 0.0f, 1.0f);
    return p_.idle_volume + (p_.top_volume - p_.idle_volume) * share;
}

GroundVehicleInput GroundVehicleModel::drive_towards(const GroundVehicleState& s, glm::vec2 target,
                                                     float stop_radius) const {
    GroundVehicleInput in;
    const glm::vec2 here{s.position.x, s.position.z};
    const glm::vec2 to = target - here;
    const float distance = glm::length(to);
    stop_radius = std::max(stop_radius, 0.05f);
    if (!(distance > stop_radius)) {  // there (or a NaN target): stand on the brakes
        in.brake = true;
        return in;
    }
    const float error = wrap_angle(std::atan2(to.x, to.y) - s.heading);  // > 0: the target is to the left

    // A target inside either full-steer circle cannot be reached going forwards: back up, steering
    // the other way so the nose swings towards it, until it lies outside (a three-point turn).
    // Once backing up, keep at it a little longer so that the two don't alternate.
    const float radius = turning_radius();
    const glm::vec3 left3 = heading_direction(s.heading + 1.5707963f);
    const glm::vec2 left{left3.x, left3.z};
    const float margin = (s.speed < 0.0f ? 1.3f : 1.0f) * radius;
    const bool back_up = p_.reverse_speed > 0.0f &&
        (glm::length(target - (here + left * radius)) < margin ||
         glm::length(target - (here - left * radius)) < margin);
    if (back_up) {
        in.steer = error > 0.0f ? 1.0f : -1.0f;
        in.throttle = -0.5f;  // brakes first if still rolling forwards
        return in;
    }

    in.steer = std::clamp(-error * 1.5f / std::max(p_.max_steer, 0.1f), -1.0f, 1.0f);
    // The speed from which braking at 60% stops at the circle's edge, less when the nose is off target.
    const float room = std::max(0.0f, distance - 0.5f * stop_radius);
    const float allowed = std::sqrt(2.0f * 0.6f * p_.brake_decel * room) * std::max(0.25f, std::cos(error));
    const float wanted = std::min(allowed, p_.max_speed);
    if (s.speed > wanted + 0.5f)
        in.brake = true;
    else
        in.throttle = std::max(0.15f, wanted / p_.max_speed);
    return in;
}

}  // namespace nq
