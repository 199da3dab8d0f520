// The flight levels flown by hand on the keyboard: OK and the start-up buttons tapped, shift held to
// open the throttle for the take-off run, then arrow keys towards the next ring and shift or ctrl
// towards a speed that keeps the coming turn in hand (a fast plane slows before a sharp turn, and
// flies on when a ring is inside its turn). Each level must end won with a tenth of its clock to
// spare, in every plane of the hangar.
#include "session/gameplay_session.h"

#include "platform/vehicles/attitude.h"
#include "platform/vehicles/flight_controller.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace nq::test {
namespace {

struct Flight {
    int mode, level, plane;
};

std::string name_of(const ::testing::TestParamInfo<Flight>& info) {
    return "mode" + std::to_string(info.param.mode) + "_level" + std::to_string(info.param.level) + "_plane" +
        std::to_string(info.param.plane);
}

class LevelFlights : public GameplaySession, public ::testing::WithParamInterface<Flight> {
protected:
    void SetUp() override { GameManager::LevelCompleted = false; }

    bool ended() { return engine().scene_name() == "GameEnd"; }

    // What the pilot reads of what is under the plane. Over water the readout counts the wheels'
    // height over the waves, and the pilot judges by the plane's own height over them.
    struct Below {
        bool water;
        float height;
    };
    static Below below(const FlightController& fc) {
        const float readout = static_cast<float>(fc.snapshot().altitude);
        const float over_sea = fc.flight_state().position.y + 3.0f;
        const bool water = readout + fc.params.gear_height >= over_sea - 1.0f;
        return {water, std::max(0.0f, water ? over_sea : std::min(readout, over_sea))};
    }

    // The keys a player holds to head for `target`: arrows to turn and climb, shift/ctrl for the lever.
    // Before a sharp turn at the next ring a fast plane is slowed until its turn is tight enough.
    std::set<Key> keys_towards(FlightController& fc, glm::vec3 target, std::optional<glm::vec3> after,
                               bool climbing_out) {
        const FlightState& s = fc.flight_state();
        const FlightModel& m = fc.model();
        std::set<Key> keys;
        const glm::vec3 to = target - s.position;
        const float bearing = wrap_angle(std::atan2(to.x, to.z) - attitude_of(s.orientation).heading);
        // The turn that the ring ahead asks for now, and the one the ring after it will.
        auto radius_for = [](float distance, float turn) {
            return distance / (2.0f * std::max(std::sin(std::min(std::abs(turn), 1.5f)), 0.05f));
        };
        float needed = radius_for(std::hypot(to.x, to.z), bearing);
        if (after) {
            const glm::vec3 next = *after - target;
            const float turn = wrap_angle(std::atan2(next.x, next.z) - std::atan2(to.x, to.z));
            needed = std::min(needed, radius_for(std::hypot(next.x, next.z), turn));
        }
        // A ring course is flown at a speed that keeps a tight turn in hand.
        float wanted_speed = m.params().cruise_speed;
        while (wanted_speed > m.approach_speed() && m.level_turn_radius(wanted_speed) > 320.0f) wanted_speed -= 2.0f;
        // Never slower than a margin over the approach speed, more of one in the faster planes.
        const float slowest = 1.2f * m.approach_speed() + 0.2f * (m.params().cruise_speed - 1.2f * m.approach_speed());
        while (wanted_speed > slowest && m.level_turn_radius(wanted_speed) > 0.8f * needed) wanted_speed -= 2.0f;
        if (climbing_out || s.airspeed < wanted_speed - 2.0f) {
            if (fc.snapshot().throttle < 0.99f) keys.insert(Key::shift);
        } else if (s.airspeed > wanted_speed + 2.0f && fc.snapshot().throttle > 0.05f) {
            keys.insert(Key::ctrl);
        }
        if (s.on_ground) return keys;  // a hands-off take-off: the plane lifts and climbs by itself
        const float path_wanted = std::atan2(to.y, std::hypot(to.x, to.z));
        const float path = std::asin(std::clamp(s.velocity.y / std::max(s.airspeed, 1.0f), -1.0f, 1.0f));
        // A ring inside the circle the plane can turn on cannot be reached by turning: fly on until it can.
        const float heading = attitude_of(s.orientation).heading;
        const glm::vec2 ahead{std::sin(heading), std::cos(heading)}, left{ahead.y, -ahead.x};
        const glm::vec2 flat{to.x, to.z};
        const float r = m.level_turn_radius(std::max(s.airspeed, m.approach_speed()));
        const glm::vec2 centre = (glm::dot(flat, left) > 0.0f ? left : -left) * r;
        const bool reachable = glm::length(flat - centre) > 0.95f * r;
        // Low over the ground or the sea, climb first and keep the wings level.
        // Height over the ground, or over the sea where the sea is higher.
        const float ground = below(fc).height;
        const float floor = std::min(20.0f, std::max(6.0f, target.y - (s.position.y - ground) - 6.0f));
        const bool low = ground < floor;
        // Finer corrections close in, where a small angle is already a ring's width.
        const float slack = glm::length(flat) < 300.0f ? 0.5f : 1.0f;
        if (reachable && !(low && ground < 0.6f * floor)) {
            if (bearing > 0.03f * slack) keys.insert(Key::left);
            if (bearing < -0.03f * slack) keys.insert(Key::right);
        }
        if (low || path_wanted - path > 0.02f * slack)
            keys.insert(Key::up);
        else if (path_wanted - path < -0.02f * slack)
            keys.insert(Key::down);
        return keys;
    }

    void hold(const std::set<Key>& keys) {
        for (Key k : held_)
            if (!keys.count(k)) engine().input().push_key({k, false});
        for (Key k : keys)
            if (!held_.count(k)) engine().input().push_key({k, true});
        held_ = keys;
    }

    // Seconds left on the level clock as it shows.
    int clock_left() {
        const std::string t = text(gm().t_timeText);
        return std::stoi(t.substr(0, 2)) * 60 + std::stoi(t.substr(3, 2));
    }

    std::set<Key> held_;
};

TEST_P(LevelFlights, NewPlayerOnTheKeysWinsWithATenthOfTheClockLeft) {
    const Flight f = GetParam();
    start({f.mode, f.level, f.plane});
    const ObjectHandle level = f.mode == 2 ? gm().mode2Level[static_cast<std::size_t>(f.level - 1)]
                                           : gm().mode1Level[static_cast<std::size_t>(f.level - 1)];
    confirm_goal();
    for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton}) tap(*b);
    SceneObject& plane = *gm().AirPlaneFly[static_cast<std::size_t>(f.plane)].get();
    ASSERT_TRUE(plane.shown());
    FlightController& fc = *plane.get<FlightController>();

    std::vector<ObjectHandle> rings;
    for (SceneObject* c : level.get()->children())
        if (c->tag() == "checkpoint") rings.emplace_back(c);
    const float clock = f.mode == 2 ? 160.0f : 150.0f;
    int taken = 0, left_at_win = -1;
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 170 && !ended(); ++frame) {
        while (taken < static_cast<int>(rings.size()) && !rings[static_cast<std::size_t>(taken)].alive()) {
            ++taken;
            closest = 1e9f;
        }
        if (taken == static_cast<int>(rings.size())) {
            if (left_at_win < 0) left_at_win = clock_left();
            hold({});
        } else if (plane.shown()) {
            const glm::vec3 target = rings[static_cast<std::size_t>(taken)].get()->position();
            std::optional<glm::vec3> after;
            for (std::size_t k = static_cast<std::size_t>(taken) + 1; k < rings.size() && !after; ++k)
                if (rings[k].alive()) after = rings[k].get()->position();
            closest = std::min(closest, glm::distance(plane.position(), target));
            // Climbing out: on the runway or low over the land just after it (rings may hang low over the sea).
            const Below under = below(fc);
            hold(
                keys_towards(fc, target, after, fc.flight_state().on_ground || (!under.water && under.height < 20.0f)));
        }
        frames(1);
    }
    hold({});
    EXPECT_EQ(taken, static_cast<int>(rings.size()))
        << "took " << taken << " of " << rings.size() << " rings; came within " << closest << " m of the next";
    EXPECT_TRUE(ended() && GameManager::LevelCompleted) << "the level did not end won";
    EXPECT_GE(left_at_win, static_cast<int>(clock * 0.1f)) << "seconds left when the last ring was taken";
}

// Every plane the hangar sells: the trainer a new player owns up to the airliners with the widest turns.
std::vector<Flight> flights() {
    std::vector<Flight> out;
    for (int plane = 0; plane < static_cast<int>(builtin_planes().size()); ++plane) {
        for (int level : {2, 3, 8, 9}) out.push_back({1, level, plane});
        for (int level = 1; level <= 10; ++level) out.push_back({2, level, plane});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFlights, ::testing::ValuesIn(flights()), name_of);

}  // namespace
}  // namespace nq::test

namespace nq::test {
namespace {

// The first flight with a mouse alone: a click at the top of the throttle bar, then the on-screen
// joystick held and dragged towards each ring (one pointer: the lever stays where it was clicked).
class MouseFlight : public GameplaySession {};

TEST_F(MouseFlight, FirstFlightOfModeOneIsWonWithTheMouseAlone) {
    GameManager::LevelCompleted = false;
    start({1, 2, 0});
    confirm_goal();
    for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton}) tap(*b);
    SceneObject& plane = *gm().AirPlaneFly[0].get();
    FlightController& fc = *plane.get<FlightController>();
    app.ui().layout(engine());
    const Widget::Rect bar = gm().AirplaneBar.get()->get<Widget>()->rect;
    const glm::vec2 full{bar.centre().x, bar.min.y + 2.0f};
    engine().input().push_pointer({0, PointerPhase::down, full});
    engine().input().push_pointer({0, PointerPhase::up, full});
    frames(1);
    EXPECT_GT(fc.snapshot().throttle, 0.95f) << "the click at the top of the bar opens the throttle";

    const Widget::Rect stick = gm().AirpalneJoyStick.get()->get<Widget>()->rect;
    std::vector<ObjectHandle> rings;
    for (SceneObject* c : gm().mode1Level[1].get()->children())
        if (c->tag() == "checkpoint") rings.emplace_back(c);
    bool holding = false;
    for (int frame = 0; frame < 60 * 150 && engine().scene_name() != "GameEnd"; ++frame) {
        const ObjectHandle* next = nullptr;
        for (const ObjectHandle& r : rings)
            if (r.alive()) {
                next = &r;
                break;
            }
        const FlightState& s = fc.flight_state();
        if (next && !s.on_ground && plane.shown()) {
            const glm::vec3 to = next->get()->position() - s.position;
            const float bearing = wrap_angle(std::atan2(to.x, to.z) - attitude_of(s.orientation).heading);
            const float path_error = std::atan2(to.y, std::hypot(to.x, to.z)) -
                std::asin(std::clamp(s.velocity.y / std::max(s.airspeed, 1.0f), -1.0f, 1.0f));
            // Right on the stick banks right; a ring to the left (positive bearing) wants the stick left.
            const glm::vec2 axes{std::clamp(-bearing * 3.0f, -1.0f, 1.0f), std::clamp(path_error * 8.0f, -1.0f, 1.0f)};
            const glm::vec2 at = stick.centre() + glm::vec2(axes.x, -axes.y) * stick.extent() * 0.5f * 0.9f;
            engine().input().push_pointer(
                {0, holding ? PointerPhase::move : PointerPhase::down, holding ? at : stick.centre()});
            holding = true;
        } else if (holding) {
            engine().input().push_pointer({0, PointerPhase::up, stick.centre()});
            holding = false;
        }
        frames(1);
    }
    EXPECT_EQ(engine().scene_name(), "GameEnd");
    EXPECT_TRUE(GameManager::LevelCompleted) << "every ring flown through with the mouse";
}

}  // namespace
}  // namespace nq::test
