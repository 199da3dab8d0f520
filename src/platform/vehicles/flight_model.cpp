#include "platform/vehicles/flight_model.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace nq {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kAirDensity = 1.225f;  // kg/m³
constexpr float kGravity = 9.81f;      // m/s²
constexpr float kMinAeroSpeed = 1.0f;  // m/s: below it angle of attack and sideslip mean nothing
constexpr float kRateLag = 0.1f;       // s: how fast the airframe follows the commanded rates

// The stick assist.
constexpr float kPathGain = 0.8f;         // 1/s: how firmly a let-go stick returns to the target path
constexpr float kAlphaGain = 6.0f;        // 1/s
constexpr float kSideslipGain = 3.0f;     // 1/s: the nose swings into the airflow
constexpr float kBankGain = 3.0f;         // 1/s
constexpr float kMaxPathAngle = 1.05f;    // rad (60°): the stick climbs or dives no steeper
constexpr float kMaxGlide = 0.21f;        // rad (12°): steepest glide with the throttle closed
constexpr float kClimbOutAngle = 0.14f;   // rad (8°): near the ground with power on, the plane climbs away
constexpr float kClimbOutHeight = 40.0f;  // m
constexpr float kFlareHeight = 40.0f;     // m: below it, a let-go stick rounds out the descent
constexpr float kFullTurnStick = 0.5f;    // share of full stick over from which a pull is all turn
constexpr float kPullIntoTurn = 0.3f;     // share of a banked pull's climb that it gives up to the turn
constexpr float kRudderBank = 0.5f;       // share of the stick's bank that full rudder asks for

// The stall.
constexpr float kStallEntry = 0.95f;        // × stall speed
constexpr float kStallExit = 1.1f;          // × stall speed
constexpr float kStallLift = 0.75f;         // share of the lift left while stalled
constexpr float kStallDropRate = 0.6f;      // rad/s: the nose falls this fast ...
constexpr float kStallNoseTarget = -0.35f;  // rad: ... until it is 20° below the horizon

// Above max_speed, extra drag reins in dives (m/s² per m/s of overspeed).
constexpr float kOverspeedDrag = 0.5f;

// On the wheels.
constexpr float kRollingFriction = 0.02f;
constexpr float kRotationRate = 0.1f;     // rad/s: the automatic take-off rotation
constexpr float kDerotationRate = 0.15f;  // rad/s: the nose wheel comes back down

const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float axis(float v) { return std::clamp(finite_or(v, 0.0f), -1.0f, 1.0f); }
float safe_asin(float v) { return std::asin(std::clamp(v, -1.0f, 1.0f)); }

glm::vec3 normalized_or(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : fallback;
}

// How much of the stick's pull goes into the turn: none with the wings asked level, all of it from
// half the stick over (or full rudder) on.
float turn_share(const FlightInput& in) {
    return std::clamp(std::abs(in.roll + kRudderBank * in.yaw) / kFullTurnStick, 0.0f, 1.0f);
}

FlightInput sanitized(const FlightInput& in) {
    FlightInput out;
    out.throttle = std::clamp(finite_or(in.throttle, 0.0f), 0.0f, 1.0f);
    out.pitch = axis(in.pitch);
    out.roll = axis(in.roll);
    out.yaw = axis(in.yaw);
    out.brake = in.brake;
    return out;
}

constexpr float kDragInduced = 0.05f;
constexpr float kCruiseShare = 0.75f;   // cruise speed as a share of the top speed
constexpr float kRotationShare = 1.2f;  // rotation speed as a multiple of the stall speed

}  // namespace

FlightParams flight_params(const FlightFigures& f) {
    constexpr float deg = kPi / 180.0f;
    FlightParams p;
    p.mass = std::max(f.mass, 1.0f);
    const float weight = p.mass * kGravity;
    const float stall = std::max(f.stall_speed, 1.0f);
    const float lift_max = std::max(f.lift_max, 0.1f);
    const float top = std::max(f.max_speed, 1.5f * stall);
    p.max_thrust = std::max(f.thrust_to_weight, 0.0f) * weight;
    p.wing_area = 2.0f * weight / (kAirDensity * stall * stall * lift_max);
    p.lift_slope = std::max(f.lift_slope, 0.1f);
    p.lift_at_zero = f.lift_at_zero;
    p.stall_angle = (lift_max - f.lift_at_zero) / p.lift_slope;
    p.drag_induced = kDragInduced;
    // Full thrust balances drag in level flight at the top speed.
    const float qs_top = 0.5f * kAirDensity * top * top * p.wing_area;
    const float cl_top = weight / qs_top;
    p.drag_zero_lift = std::max(p.max_thrust / qs_top - kDragInduced * cl_top * cl_top, 0.005f);
    p.side_force = 2.0f;
    p.rotation_speed = kRotationShare * stall;
    p.cruise_speed = kCruiseShare * top;
    p.max_speed = top;
    p.roll_rate = f.roll_rate * deg;
    p.pitch_rate = f.pitch_rate * deg;
    p.yaw_rate = f.yaw_rate * deg;
    p.max_bank = f.max_bank * deg;
    p.max_load = f.max_load;
    p.gear_height = f.gear_height;
    p.steer_rate = f.steer_rate;
    p.brake_decel = f.brake_decel;
    return p;
}

FlightModel::FlightModel(const FlightParams& params) : p_(params) {
    p_.mass = std::max(p_.mass, 1.0f);
    p_.wing_area = std::max(p_.wing_area, 0.1f);
    p_.lift_slope = std::max(p_.lift_slope, 0.1f);
    p_.stall_angle = std::clamp(p_.stall_angle, 0.05f, 0.6f);
    weight_ = p_.mass * kGravity;
    lift_max_ = p_.lift_at_zero + p_.lift_slope * p_.stall_angle;
    stall_speed_ = std::sqrt(2.0f * weight_ / (kAirDensity * p_.wing_area * std::max(lift_max_, 0.1f)));
    rotation_attitude_ = 0.8f * p_.stall_angle;
}

float FlightModel::lift_coefficient(float alpha) const {
    const float stall = p_.stall_angle;
    if (alpha >= -stall && alpha <= stall) return p_.lift_at_zero + p_.lift_slope * alpha;
    // Past the stall the lift falls, within about 17°, to that of a flat plate.
    constexpr float fade = 0.3f;
    const float plate = 0.9f * std::sin(2.0f * alpha);
    const float edge = alpha > 0.0f ? lift_max_ : p_.lift_at_zero - p_.lift_slope * stall;
    const float t = std::min(1.0f, (std::abs(alpha) - stall) / fade);
    return edge + (plate - edge) * t;
}

float FlightModel::drag_coefficient(float cl, float alpha, float beta) const {
    float cd = p_.drag_zero_lift + p_.drag_induced * cl * cl;
    const float s_alpha = std::sin(alpha), s_stall = std::sin(p_.stall_angle);
    if (s_alpha * s_alpha > s_stall * s_stall) cd += 1.2f * (s_alpha * s_alpha - s_stall * s_stall);
    const float s_beta = std::sin(beta);
    return cd + 0.6f * s_beta * s_beta;
}

float FlightModel::trim_alpha(float speed, float load) const {
    const float qs = 0.5f * kAirDensity * speed * speed * p_.wing_area;
    if (qs < 1.0f) return 0.92f * p_.stall_angle;
    const float cl = load * weight_ / qs;
    return std::clamp((cl - p_.lift_at_zero) / p_.lift_slope, -0.7f * p_.stall_angle, 0.92f * p_.stall_angle);
}

float FlightModel::cruise_throttle() const {
    const float v = p_.cruise_speed;
    const float qs = 0.5f * kAirDensity * v * v * p_.wing_area;
    const float alpha = trim_alpha(v, 1.0f);
    const float drag = qs * drag_coefficient(lift_coefficient(alpha), alpha, 0.0f);
    return std::clamp(drag / std::max(p_.max_thrust, 1.0f), 0.0f, 1.0f);
}

float FlightModel::level_turn_radius(float speed) const {
    const float bank = std::min(p_.max_bank, std::acos(1.0f / std::max(p_.max_load, 1.01f)));
    return speed * speed / (kGravity * std::max(std::tan(bank), 0.01f));
}

FlightState FlightModel::parked(glm::vec2 xz, float heading, const GroundQuery& ground) const {
    FlightState s;
    s.position = {xz.x, ground_height(ground, xz.x, xz.y) + p_.gear_height, xz.y};
    s.orientation = orientation_from(heading, 0.0f);
    s.on_ground = true;
    return s;
}

FlightState FlightModel::flying(glm::vec3 position, float heading, float speed) const {
    FlightState s;
    speed = std::max(finite_or(speed, 0.0f), 0.0f);
    s.position = position;
    s.orientation = orientation_from(heading, trim_alpha(speed, 1.0f));
    s.velocity = heading_direction(heading) * speed;
    s.on_ground = false;
    s.airspeed = speed;
    s.angle_of_attack = trim_alpha(speed, 1.0f);
    return s;
}

int FlightModel::altitude_above_ground(const FlightState& s, const GroundQuery& ground) const {
    const float h = s.position.y - p_.gear_height - ground_height(ground, s.position.x, s.position.z);
    if (!std::isfinite(h) || h <= 0.0f) return 0;
    return static_cast<int>(std::lround(std::min(h, 1.0e6f)));
}

void FlightModel::step(FlightState& s, const FlightInput& raw, float dt, const GroundQuery& ground) const {
    s.lifted_off = false;
    s.touched_down = false;
    if (!(dt > 0.0f)) return;  // also refuses NaN
    dt = std::min(dt, 0.25f);
    const FlightInput in = sanitized(raw);
    const float len = glm::length(s.orientation);
    s.orientation = std::isfinite(len) && len > 1e-6f ? s.orientation / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);

    const int steps = std::max(1, static_cast<int>(std::ceil(dt * 60.0f - 0.01f)));
    const float h = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        if (s.on_ground)
            step_ground(s, in, h, ground);
        else
            step_air(s, in, h, ground);
    }
    s.airspeed = glm::length(s.velocity);
}

void FlightModel::step_air(FlightState& s, const FlightInput& in, float dt, const GroundQuery& ground) const {
    const glm::vec3 fwd = s.orientation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 up = s.orientation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 right = s.orientation * glm::vec3(-1.0f, 0.0f, 0.0f);
    const glm::vec3 v = s.velocity;
    const float speed = glm::length(v);
    const bool aero = speed > kMinAeroSpeed;
    const glm::vec3 dir = aero ? v / speed : fwd;
    const float v_fwd = glm::dot(v, fwd);
    const float alpha = aero ? std::atan2(-glm::dot(v, up), v_fwd) : 0.0f;
    const float beta = aero ? safe_asin(glm::dot(v, right) / speed) : 0.0f;
    const float qs = 0.5f * kAirDensity * speed * speed * p_.wing_area;

    if (!s.stalled && (speed < kStallEntry * stall_speed_ || alpha > p_.stall_angle + 0.08f))
        s.stalled = true;
    else if (s.stalled && speed > kStallExit * stall_speed_ && alpha < p_.stall_angle)
        s.stalled = false;

    // Forces.
    const float cl = lift_coefficient(alpha) * (s.stalled ? kStallLift : 1.0f);
    const float cd = drag_coefficient(cl, alpha, beta);
    const glm::vec3 lift_dir = normalized_or(up - glm::dot(up, dir) * dir, glm::vec3(0.0f));
    const glm::vec3 side_dir = normalized_or(right - glm::dot(right, dir) * dir, glm::vec3(0.0f));
    const float thrust = in.throttle * p_.max_thrust;
    const glm::vec3 other = fwd * thrust - side_dir * (qs * p_.side_force * beta);
    float drag = qs * cd;
    if (speed > p_.max_speed) drag += p_.mass * kOverspeedDrag * (speed - p_.max_speed);
    const glm::vec3 force = other - dir * drag + lift_dir * (qs * cl) - kWorldUp * weight_;
    const glm::vec3 accel = force / p_.mass;

    // Where a let-go stick takes the plane: level while the engine holds the speed, else a glide at
    // the speed it has; near the ground it climbs away with power on and rounds out a descent.
    const Attitude att = attitude_of(s.orientation);
    const float gamma = safe_asin(dir.y);
    const float wheel_height = s.position.y - p_.gear_height - ground_height(ground, s.position.x, s.position.z);
    float path_target;
    {
        // Judged against level flight at this speed, so that a turn's extra drag costs speed, not height.
        const float alpha_level = trim_alpha(speed, 1.0f);
        const float level_drag = qs * drag_coefficient(lift_coefficient(alpha_level), alpha_level, 0.0f);
        const float excess = (thrust - level_drag) / weight_;
        const float glide = safe_asin(std::clamp(excess, -std::sin(kMaxGlide), 0.0f));
        const float v_app = approach_speed();
        const float fast = std::clamp((speed - v_app) / std::max(p_.cruise_speed - v_app, 1.0f), 0.0f, 1.0f);
        path_target = glide * (1.0f - 0.7f * fast);
        if (in.throttle >= 0.6f && wheel_height < kClimbOutHeight)
            path_target = std::max(path_target, kClimbOutAngle * (1.0f - wheel_height / kClimbOutHeight));
        if (wheel_height < kFlareHeight) {
            const float max_sink = 0.8f + 0.3f * std::max(wheel_height, 0.0f);  // m/s
            path_target = std::max(path_target, -safe_asin(max_sink / std::max(speed, 1.0f)));
        }
    }
    const float hold_limit = 0.5f * p_.pitch_rate;
    const float path_rate = std::clamp(kPathGain * (path_target - gamma), -hold_limit, hold_limit);

    // The stick asks for a turn of the flight path, within the load limit and the steepest path.
    const glm::vec3 path_up = normalized_or(kWorldUp - dir.y * dir, up);
    const float lift_vertical = glm::dot(lift_dir, path_up);  // about cos(bank)
    const float stick = s.stalled ? std::min(in.pitch, 0.0f) : in.pitch;
    float stick_rate = stick * std::min(p_.pitch_rate, kGravity * p_.max_load / std::max(speed, 1.0f));
    if (stick_rate * lift_vertical > 0.0f)
        stick_rate *= std::clamp((kMaxPathAngle - gamma) / 0.25f, 0.0f, 1.0f);
    else if (stick_rate * lift_vertical < 0.0f)
        stick_rate *= std::clamp((kMaxPathAngle + gamma) / 0.25f, 0.0f, 1.0f);
    // Banked, a pull tightens the turn: lift follows the wings, so the bank deepens to where the load
    // the pull asks for holds the height (the load limit at a full pull) and the turn tightens with
    // it; part of the climb the pull would give is taken off, and the drag of the extra load costs
    // speed. Low over the ground or the sea a pull climbs, as a player pulling there means it to.
    const float room = std::clamp((wheel_height - kFlareHeight) / kFlareHeight, 0.0f, 1.0f);
    const float banked = s.stalled ? 0.0f : turn_share(in) * room;
    const float pull = std::max(stick, 0.0f) * banked;
    stick_rate *= 1.0f - kPullIntoTurn * pull;
    const float assist = 1.0f - std::abs(stick) * (1.0f - (stick > 0.0f ? banked : 0.0f));
    float lift_accel = speed * stick_rate +
        (kGravity * std::cos(gamma) + speed * assist * path_rate - glm::dot(other / p_.mass, path_up)) /
            std::max(lift_vertical, 0.25f);
    lift_accel = std::clamp(lift_accel, -kGravity, kGravity * p_.max_load);
    const float alpha_target = qs > 1.0f ? std::clamp((lift_accel * p_.mass / qs - p_.lift_at_zero) / p_.lift_slope,
                                                      -0.7f * p_.stall_angle, 0.92f * p_.stall_angle)
                                         : 0.0f;

    // The nose follows the flight path's own turn, plus what brings the angle of attack to its target.
    const glm::vec3 path_turn = aero ? glm::cross(dir, accel) / speed : glm::vec3(0.0f);
    const float follow_pitch = std::clamp(glm::dot(path_turn, right), -2.0f, 2.0f);
    const float follow_yaw = std::clamp(-glm::dot(path_turn, up), -2.0f, 2.0f);

    float pitch_cmd;
    if (s.stalled) {
        pitch_cmd =
            att.pitch > kStallNoseTarget ? std::min(follow_pitch, -kStallDropRate) : follow_pitch - kAlphaGain * alpha;
        pitch_cmd += std::min(in.pitch, 0.0f) * p_.pitch_rate;
    } else {
        pitch_cmd = follow_pitch + kAlphaGain * (alpha_target - alpha);
    }
    const float pitch_limit = 2.0f * p_.pitch_rate + 1.0f;
    pitch_cmd = std::clamp(pitch_cmd, -pitch_limit, pitch_limit);

    // Rudder with the bank makes a clean turn: the rudder's own skid fades as the stick banks the same
    // way, and the nose is held in the airflow. Alone, or against the bank, the rudder skids the nose.
    const float with_bank = in.yaw * in.roll > 0.0f ? std::min(std::abs(in.roll) / kFullTurnStick, 1.0f) : 0.0f;
    const float skid = in.yaw * (1.0f - with_bank);
    const float yaw_cmd = follow_yaw + skid * p_.yaw_rate + (1.0f - std::abs(skid)) * kSideslipGain * beta;

    // The stick over asks for a bank, and the rudder adds to it (a plane rolls into a yaw); a pull
    // in the bank deepens it to where the pulled load holds the height.
    float bank_target = std::clamp(in.roll + kRudderBank * in.yaw, -1.0f, 1.0f) * p_.max_bank;
    if (pull > 0.0f) {
        const float level_load = 1.0f / std::max(std::cos(std::abs(bank_target)), 0.1f);
        // No more load than the wing gives at this speed: a slowing plane eases out of the bank
        // rather than spiralling down.
        const float wing_load = qs * lift_coefficient(0.92f * p_.stall_angle) / weight_;
        const float most = std::min(p_.max_load, wing_load);
        const float load = level_load + pull * std::max(most - level_load, 0.0f);
        const float pulled_bank = std::acos(std::clamp(1.0f / load, 0.0f, 1.0f));
        if (pulled_bank > std::abs(bank_target)) bank_target = std::copysign(pulled_bank, bank_target);
    }
    if (s.stalled) bank_target *= 0.5f;
    const float roll_cmd = std::clamp(kBankGain * wrap_angle(bank_target - att.bank), -p_.roll_rate, p_.roll_rate);

    // Rolls turn about the airflow, so they keep the angle of attack.
    const glm::vec3 roll_axis =
        aero && v_fwd > 0.5f * speed ? glm::conjugate(s.orientation) * dir : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 rates_cmd = glm::vec3(-pitch_cmd, -yaw_cmd, 0.0f) + roll_axis * roll_cmd;

    s.body_rates += (rates_cmd - s.body_rates) * (1.0f - std::exp(-dt / kRateLag));
    s.velocity += accel * dt;
    s.position += s.velocity * dt;
    const float w = glm::length(s.body_rates);
    if (w > 1e-6f) s.orientation = glm::normalize(s.orientation * glm::angleAxis(w * dt, s.body_rates / w));
    s.angle_of_attack = alpha;

    const float ground_y = ground_height(ground, s.position.x, s.position.z);
    if (s.position.y - p_.gear_height <= ground_y) touch_down(s, ground_y);
}

void FlightModel::touch_down(FlightState& s, float ground_y) const {
    const Attitude att = attitude_of(s.orientation);
    s.touched_down = true;
    s.touchdown_speed = glm::length(s.velocity);
    s.sink_rate = std::max(0.0f, -s.velocity.y);
    s.touchdown_bank = att.bank;
    s.touchdown_pitch = att.pitch;
    s.on_ground = true;
    s.stalled = false;
    const float nose = std::clamp(att.pitch, 0.0f, 1.5f * rotation_attitude_);
    const glm::vec3 along = heading_direction(att.heading);
    s.orientation = orientation_from(att.heading, nose);
    s.velocity = along * std::max(0.0f, glm::dot(s.velocity, along));
    s.position.y = ground_y + p_.gear_height;
    s.body_rates = glm::vec3(0.0f);
    s.angle_of_attack = nose;
}

void FlightModel::step_ground(FlightState& s, const FlightInput& in, float dt, const GroundQuery& ground) const {
    const Attitude att = attitude_of(s.orientation);
    float heading = att.heading;
    float nose = std::clamp(att.pitch, 0.0f, 1.5f * rotation_attitude_);
    float speed = std::max(0.0f, glm::dot(s.velocity, heading_direction(heading)));

    const float qs = 0.5f * kAirDensity * speed * speed * p_.wing_area;
    const float cl = lift_coefficient(nose);
    const float thrust = in.throttle * p_.max_thrust;
    const float on_wheels = std::max(0.0f, weight_ - qs * cl - thrust * std::sin(nose)) / weight_;
    const float accel = (thrust * std::cos(nose) - qs * drag_coefficient(cl, nose, 0.0f)) / p_.mass;
    const float resist =
        kRollingFriction * kGravity * on_wheels + (in.brake ? p_.brake_decel * std::max(on_wheels, 0.3f) : 0.0f);
    speed += accel * dt;
    speed = speed > 0.0f ? std::max(0.0f, speed - resist * dt) : 0.0f;

    // Nose-wheel steering: roll and yaw both steer; it bites from walking pace and softens at speed.
    const float steer = std::clamp(in.yaw + in.roll, -1.0f, 1.0f);
    const float grip = std::clamp(speed / 4.0f, 0.0f, 1.0f) * std::min(1.0f, 20.0f / std::max(speed, 1.0f));
    heading = wrap_angle(heading - steer * p_.steer_rate * grip * dt);

    // Past the rotation speed, a pull on the stick (or full throttle alone) lifts the nose.
    const bool wants_air = in.pitch > 0.1f || in.throttle >= 0.9f;
    const bool rotating = wants_air && speed >= p_.rotation_speed;
    if (rotating)
        nose = std::min(rotation_attitude_, nose + std::max(kRotationRate, in.pitch * 0.5f * p_.pitch_rate) * dt);
    else
        nose = std::max(0.0f, nose - kDerotationRate * dt);

    const glm::vec3 along = heading_direction(heading);
    s.orientation = orientation_from(heading, nose);
    s.velocity = along * speed;
    s.position += s.velocity * dt;
    s.position.y = ground_height(ground, s.position.x, s.position.z) + p_.gear_height;
    s.body_rates = glm::vec3(0.0f);
    s.angle_of_attack = nose;
    s.stalled = false;

    if (rotating && qs * lift_coefficient(nose) + thrust * std::sin(nose) > weight_) {
        s.on_ground = false;
        s.lifted_off = true;
    }
}

}  // namespace nq
