#include "driver/autopilot/flight_guidance.h"

#include "platform/vehicles/attitude.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace nq {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kTurnTime = 2.0f;         // s: a heading error closes by about this time constant
constexpr float kPathTime = 0.8f;         // s: the same for the climb angle
constexpr float kAssistGain = 0.8f;       // 1/s: how firmly the flight model holds a let-go stick level
constexpr float kCloseTime = 1.0f;        // s
constexpr float kMaxDive = 0.35f;         // rad (20°)
constexpr float kMaxClimb = 0.22f;        // rad (12.5°) with speed to spare
constexpr float kLowHeight = 15.0f;       // m: below it, just after lift-off, the wings stay nearly level
constexpr float kLowBank = 0.17f;         // rad (10°)
constexpr float kLowPowerHeight = 40.0f;  // m: below it the lever holds at least level-flight power
constexpr float kInsideMargin = 1.05f;    // × turn radius: a target this near the turn's centre is flown past first
constexpr float kTurnShare = 0.8f;        // a turn is flown on this share of the arc's radius
constexpr float kCourseBend = 380.0f;     // m: the radius the ring courses bend on, at the most
constexpr float kSlowest = 1.3f;          // × approach speed: the least the guidance slows to
constexpr float kSpeedGain = 0.08f;       // lever per m/s off the wanted speed

// The plane's direction of travel over the ground; its nose while too slow for that to mean much.
float track_of(const FlightState& s) {
    if (std::hypot(s.velocity.x, s.velocity.z) > 5.0f) return std::atan2(s.velocity.x, s.velocity.z);
    return attitude_of(s.orientation).heading;
}

}  // namespace

FlightGuidance::FlightGuidance(const FlightParams& params) : model_(params) {
    // The steepest bank the wing holds level at its load limit, with a margin.
    const float load_bank = std::acos(1.0f / std::max(params.max_load, 1.01f));
    bank_limit_ = 0.95f * std::min(params.max_bank, load_bank);
}

float FlightGuidance::turn_radius(float speed) const {
    return speed * speed / (kGravity * std::tan(std::max(bank_limit_, 0.05f)));
}

float FlightGuidance::course_speed() const { return speed_for_bend(kCourseBend); }

float FlightGuidance::speed_for_bend(float radius) const {
    const float turning = std::sqrt(kTurnShare * radius * kGravity * std::tan(std::max(bank_limit_, 0.05f)));
    return std::clamp(turning, kSlowest * model_.approach_speed(), model_.params().max_speed);
}

bool FlightGuidance::inside_turn(const FlightState& s, glm::vec3 target) const {
    const float track = track_of(s);
    const glm::vec2 here{s.position.x, s.position.z};
    const glm::vec2 to{target.x - here.x, target.z - here.y};
    const float error = wrap_angle(std::atan2(to.x, to.y) - track);
    const float r = turn_radius(std::max(s.airspeed, 1.0f));
    // The centre of the turn towards the target: to the left (heading + 90°) for a positive error.
    const glm::vec3 side = heading_direction(track + (error > 0.0f ? 1.5707963f : -1.5707963f));
    const glm::vec2 centre = here + glm::vec2(side.x, side.z) * r;
    return glm::length(glm::vec2(target.x, target.z) - centre) < kInsideMargin * r;
}

PadCommand FlightGuidance::on_ground(const FlightState& s, glm::vec3 target) const {
    const FlightParams& p = model_.params();
    PadCommand c;
    c.lever = 1.0f;
    const float heading = attitude_of(s.orientation).heading;
    const float error = wrap_angle(std::atan2(target.x - s.position.x, target.z - s.position.z) - heading);
    // Gently: a hard turn at take-off speed leaves the runway. Positive error: the target is left.
    c.yaw = std::clamp(-error * 1.5f, -0.5f, 0.5f);
    if (s.airspeed >= p.rotation_speed) c.forward = 0.6f;
    return c;
}

PadCommand FlightGuidance::towards(const FlightState& s, glm::vec3 target, float ground_y,
                                   std::optional<glm::vec3> then) const {
    if (s.on_ground) return on_ground(s, target);
    const FlightParams& p = model_.params();
    PadCommand c;
    c.lever = 1.0f;

    const float speed = std::max(s.airspeed, 1.0f);
    const glm::vec3 to = target - s.position;
    // Within a second of the target its bearing swings wildly for a small miss: judge it from no
    // closer than a second's flight.
    const float reach = std::max(speed * kCloseTime, 1.0f);
    const float across = std::max(std::hypot(to.x, to.z), reach);
    const float wheels = s.position.y - p.gear_height - ground_y;

    // Bank for the arc that leaves along the present track and passes through the target: its
    // curvature is 2 sin(error) / distance. Wings level while the target is still inside the
    // turning circle (fly on until it can be turned onto).
    const float error = wrap_angle(std::atan2(to.x, to.z) - track_of(s));
    const float arc = 2.0f * std::sin(std::clamp(error, -1.5707963f, 1.5707963f)) / across;
    const float settle = error / (speed * kTurnTime);  // far off, at least this much
    const float curvature = std::abs(arc) > std::abs(settle) ? arc : settle;
    float bank = std::atan(speed * speed * curvature / kGravity);
    const float limit = wheels < kLowHeight ? std::min(kLowBank, bank_limit_) : bank_limit_;
    bank = std::clamp(bank, -limit, limit);
    const bool flying_on = std::abs(error) > 0.35f && inside_turn(s, target);
    if (flying_on) bank = 0.0f;
    c.roll = std::clamp(-bank / std::max(p.max_bank, 0.05f), -1.0f, 1.0f);  // left turn: bank left

    // The speed to fly at: no faster than turns the arc to the target, nor than turns the courses'
    // usual bend, never slower than a margin over the approach speed. A light plane flies them at
    // full power; a fast heavy one is held back to the turns it must make.
    const auto arc_radius = [](float distance, float turn) {
        return distance / (2.0f * std::max(std::sin(std::min(std::abs(turn), 1.5f)), 0.05f));
    };
    float needed = arc_radius(across, error);
    if (then) {
        const glm::vec2 leg{then->x - target.x, then->z - target.z};
        const float turn = wrap_angle(std::atan2(leg.x, leg.y) - std::atan2(to.x, to.z));
        needed = std::min(needed, arc_radius(std::max(glm::length(leg), reach), turn));
    }
    const float wanted_speed = speed_for_bend(std::min(needed, kCourseBend));
    if (wheels > kLowHeight && wanted_speed < p.max_speed) {
        // Drag grows with the square of the speed: the lever that holds the cruise speed, scaled.
        const float hold = model_.cruise_throttle() * (wanted_speed * wanted_speed) / (p.cruise_speed * p.cruise_speed);
        c.lever = std::clamp(hold + kSpeedGain * (wanted_speed - speed), 0.0f, 1.0f);
    }
    // Low down (a ring over the sea), never less power than holds the height: with the lever closed
    // the plane glides, and slowing there costs height that is not there to lose.
    if (wheels < kLowPowerHeight) {
        const float level = model_.cruise_throttle() * (speed * speed) / (p.cruise_speed * p.cruise_speed);
        c.lever = std::max(c.lever, std::min(level, 1.0f));
    }

    // The climb angle to the target, no steeper than the speed allows.
    const float path = std::asin(std::clamp(s.velocity.y / speed, -1.0f, 1.0f));
    const float stall = model_.stall_speed();
    const float spare = std::clamp((speed - 1.25f * stall) / std::max(0.3f * stall, 1.0f), 0.0f, 1.0f);
    // Flying on past a target it cannot turn onto yet, the plane keeps its height.
    const float climb_to = flying_on ? std::max(to.y, 0.0f) : to.y;
    const float wanted = std::clamp(std::atan2(climb_to, across), -kMaxDive, kMaxClimb * spare);
    const float stick_rate = std::min(p.pitch_rate, kGravity * p.max_load / speed);
    // In a bank only part of the stick's pull turns the path upwards.
    const float upward = std::max(std::cos(std::abs(bank)), 0.5f);
    // The same arc in the vertical: through the target, or back onto the wanted angle when it is clamped.
    const float distance = std::max(glm::length(to), reach);
    const float rate = std::max(2.0f * speed / distance, 1.0f / kPathTime) * (wanted - path);
    // A stick short of full shares the path with the plane's own hold, which pulls a let-go stick
    // back to level flight; ask for what leaves the wanted rate after that pull.
    const float hold = std::clamp(kAssistGain * -path, -0.5f * p.pitch_rate, 0.5f * p.pitch_rate) / upward;
    const float full = std::max(stick_rate, 0.05f) * upward;
    const float stick =
        rate >= hold ? (rate - hold) / std::max(full - hold, 0.05f) : (rate - hold) / std::max(full + hold, 0.05f);
    c.forward = std::clamp(stick, -1.0f, 1.0f);
    return c;
}

}  // namespace nq
