// The way to the goal on the real GamePlay scene: every level's current goal carries its beacon
// (only the next one), the pointer marks it on the screen or points at it from the edge with its
// distance, a taken ring sounds a cue from the next one's side, and none of it touches play.
#include "session/gameplay_session.h"

#include "content/gameplay/goal_pointer.h"
#include "content/gameplay/goal_watch.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicles/attitude.h"
#include "platform/vehicles/flight_controller.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace nq::test {
namespace {

// Fixture that adds short readers for the goal pointer's widgets to the gameplay session. They
// look the pointer up afresh on each call and take the front of the list, so they need a loaded
// scene: call start() first.
struct GoalGuidance : GameplaySession {
    GoalPointer& pointer() { return *engine().find_all<GoalPointer>().front(); }
    // Looks at direct children only and gives null when none is named goal_beacon.
    static SceneObject* beacon_of(const SceneObject& checkpoint) {
        for (SceneObject* c : checkpoint.children())
            if (c->name() == "goal_beacon") return c;
        return nullptr;
    }
    bool marker_shown() { return shown(pointer().marker); }
    bool arrow_shown() { return shown(pointer().arrow); }
    std::string marker_text() { return text(pointer().marker_distance); }
    std::string arrow_text() { return text(pointer().arrow_distance); }
    // Returns the first plane on show. With none in the air it records a failure and hands back
    // the first plane in the list, so the caller still holds a valid reference.
    SceneObject& flying_plane() {
        for (const ObjectHandle& p : gm().AirPlaneFly)
            if (shown(p)) return *p.get();
        ADD_FAILURE() << "no plane in the air";
        return *gm().AirPlaneFly.front().get();
    }
};

TEST(GoalDistance, ReadsInMetresThenKilometres) {
    const struct {
        float metres;
        const char* shown;
    } cases[] = {
        {0.0f, "0 m"}, {41.4f, "41 m"}, {999.4f, "999 m"}, {999.6f, "1.0 km"}, {1260.0f, "1.3 km"}, {-3.0f, "0 m"},
    };
    for (const auto& c : cases) EXPECT_EQ(distance_text(c.metres), c.shown) << c.metres;
}

TEST_F(GoalGuidance, EveryLevelsFirstGoalCarriesTheOnlyBeaconAndNoneOfItCollides) {
    for (int mode : {1, 2})
        for (int level = 1; level <= 10; ++level) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
            start({mode, level});
            frames(2);
            if (mode == 2) {  // its rings come with the plane, at the start-up
                pui().PressOk();
                pui().pressDoor();
                pui().pressPressure();
                pui().pressStart();
                frames(2);
            }
            const SceneObject* goal = pointer().goal();
            ASSERT_TRUE(goal) << "no goal to point at";
            EXPECT_EQ(goal->tag(), "checkpoint");
            int beacons = 0;
            for (const ObjectHandle& h : pointer().levels) {
                if (!shown(h)) continue;
                for (SceneObject* c : h.get()->children()) {
                    SceneObject* b = beacon_of(*c);
                    if (c->tag() != "checkpoint" || !b) continue;
                    EXPECT_EQ(b->shown(), c == goal) << c->name();
                    beacons += b->shown();
                    EXPECT_EQ(b->get_in_children<Collider>(), nullptr) << "a beacon must not change play";
                }
            }
            EXPECT_EQ(beacons, 1);
        }
}

TEST_F(GoalGuidance, TaxiPadBehindThePlaneGetsTheArrowPointingBackWithItsDistance) {
    start({1, 1});
    confirm_goal();
    frames(2);
    EXPECT_EQ(pointer().goal(), engine().find("robot_checkpoint"));
    EXPECT_TRUE(marker_shown()) << "the robot's checkpoint lies ahead of it";
    EXPECT_FALSE(arrow_shown());

    // The robot reaches its checkpoint: the cut scene hides the pointer, which shows through the
    // player's own cameras only.
    gm().Robot->set_position(engine().find("robot_checkpoint")->position());
    seconds(5.0);
    EXPECT_FALSE(marker_shown());
    EXPECT_FALSE(arrow_shown());

    // The plane's start-up: door, pressure, start. The goal then moves from the robot's checkpoint
    // to the plane's pad.
    pui().pressDoor();
    pui().pressPressure();
    pui().pressStart();
    frames(3);
    SceneObject* pad = pui().levek1CheckPoint.get();
    ASSERT_TRUE(pad && pad->shown());
    EXPECT_EQ(pointer().goal(), pad);
    EXPECT_FALSE(marker_shown()) << "the pad is behind the plane";
    ASSERT_TRUE(arrow_shown());
    const float angle = pointer().arrow_head.get()->get<Image>()->angle;
    // 1.2 rad is about 69 degrees from straight ahead; abs() accepts a turn to either side.
    EXPECT_GT(std::abs(angle), 1.2f) << "the arrow points back, not ahead (" << angle << " rad)";
    const SceneObject* plane = nullptr;
    for (const ObjectHandle& p : gm().AirplaneDrive)
        if (shown(p)) plane = p.get();
    ASSERT_TRUE(plane);
    // The distance runs from the plane, not from the camera, and is compared as rounded text.
    EXPECT_EQ(arrow_text(), distance_text(glm::distance(plane->position(), pad->position())));
}

// Whichever way the ring lies, the arrow and its distance stay off the badges and the controls.
TEST_F(GoalGuidance, EdgeArrowAndItsDistanceStayClearOfTheControls) {
    start({1, 3});
    confirm_goal();
    pui().pressDoor();
    pui().pressPressure();
    pui().pressStart();
    frames(3);
    SceneObject& plane = flying_plane();
    // Kept so that each heading is tried from the same spot, as the plane may fly on during the
    // frames in between.
    const glm::vec3 at = plane.position();
    // The comparisons are strict, so two rectangles that only share an edge do not overlap.
    const auto overlap = [](const Widget::Rect& a, const Widget::Rect& b) {
        return a.max.x > b.min.x && a.min.x < b.max.x && a.max.y > b.min.y && a.min.y < b.max.y;
    };
    // Counts the headings that showed an arrow. Without it the loop could pass having compared
    // nothing; of the 36 headings more than half must show one.
    int arrows = 0;
    for (int deg = 0; deg < 360; deg += 10) {
        plane.set_position(at);
        plane.set_rotation(orientation_from(glm::radians(static_cast<float>(deg)), 0.0f));
        frames(2);
        // Lays the widgets out for the new heading before their rectangles are read below.
        app.ui().layout(engine());
        if (!arrow_shown()) continue;
        ++arrows;
        for (const SceneObject* part : {pointer().arrow.get(), pointer().arrow_distance.object().get()})
            for (const ObjectHandle& h : pointer().keep_clear) {
                if (!shown(h)) continue;
                EXPECT_FALSE(overlap(widget_rect(*part), widget_rect(*h.get())))
                    << part->name() << " over " << h.get()->name() << " at heading " << deg;
            }
    }
    EXPECT_GT(arrows, 18) << "most headings leave the ring out of view";
}

TEST_F(GoalGuidance, TakenRingMovesTheBeaconOnAndSoundsACueFromTheNextRingsSide) {
    start({1, 2});
    confirm_goal();
    seconds(1.0);
    // A handle instead of a raw pointer, because the ring goes away when it is taken and alive()
    // is how the test notices.
    const ObjectHandle first = const_cast<SceneObject*>(pointer().goal());
    ASSERT_TRUE(first.alive());
    EXPECT_TRUE(marker_shown()) << "the first ring lies ahead along the runway";
    SoundSource& cue = *pointer().cue.get();
    EXPECT_EQ(cue.plays(), 0);

    // Just short of the first ring, flying through it.
    SceneObject& plane = flying_plane();
    const glm::vec3 ring = first.get()->position();
    const glm::vec3 along = first.get()->forward();
    // Starts 40 units before the ring on its own axis, with the ring's rotation, so that flying
    // straight on leads through it. The loop below allows 180 frames and stops as soon as the ring
    // is gone.
    plane.set_position(ring - along * 40.0f);
    plane.set_rotation(first.get()->rotation());
    for (int i = 0; i < 180 && first.alive(); ++i) frames(1);
    ASSERT_FALSE(first.alive()) << "the ring was never taken";
    // One more frame lets the pointer settle on the next ring before it is read.
    frames(1);

    const SceneObject* next = pointer().goal();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->name(), "checkpoint_2");
    EXPECT_TRUE(beacon_of(*next)->shown());
    EXPECT_EQ(cue.plays(), 1);
    // The cue comes from the side of the view the next ring lies on.
    const SceneObject& eye = view_camera(engine())->object();
    // cross(forward, up) is the camera's right: forward (0, 0, -1) and up (0, 1, 0) give (1, 0,
    // 0). A positive dot product therefore puts the ring on the right.
    const float right = glm::dot(next->position() - eye.position(), glm::cross(eye.forward(), eye.up()));
    // Asks for a noticeable pan first, since a pan of exactly 0 would pass for left in the sign
    // comparison below.
    EXPECT_GT(std::abs(cue.pan), 0.02f);
    EXPECT_EQ(cue.pan > 0.0f, right > 0.0f) << "pan " << cue.pan;
    EXPECT_TRUE(marker_shown() || arrow_shown());
}

// A ring flown past is said under the clock with its number, the edge arrow says which way to turn
// and how far round, and both go once the plane turns back toward it.
TEST_F(GoalGuidance, RingFlownPastIsSaidWithItsNumberUntilThePlaneTurnsBack) {
    start({1, 2});
    confirm_goal();
    seconds(1.0);
    GoalWatch& watch = *engine().find_all<GoalWatch>().front();
    const auto prompt_shown = [&] { return shown(watch.prompt); };
    SceneObject& plane = flying_plane();
    // Through ring 1, so that the one missed is ring 2.
    const ObjectHandle first = const_cast<SceneObject*>(pointer().goal());
    plane.set_position(first.get()->position() - first.get()->forward() * 40.0f);
    plane.set_rotation(first.get()->rotation());
    for (int i = 0; i < 180 && first.alive(); ++i) frames(1);
    ASSERT_FALSE(first.alive());
    frames(2);
    EXPECT_FALSE(prompt_shown());
    const SceneObject& second = *pointer().goal();
    EXPECT_EQ(watch.now().next_goal, 2);
    EXPECT_TRUE(watch.now().rings);
    EXPECT_GE(watch.now().goals, 3);

    // Past ring 2, 50 m to its right: it falls behind.
    const glm::vec3 along = second.forward();
    const glm::vec3 right = glm::normalize(glm::cross(along, glm::vec3(0.0f, 1.0f, 0.0f)));
    plane.set_position(second.position() - along * 60.0f + right * 50.0f);
    plane.set_rotation(second.rotation());
    for (int i = 0; i < 60 * 6 && !prompt_shown(); ++i) frames(1);
    ASSERT_TRUE(prompt_shown()) << "the ring fell behind unsaid";
    EXPECT_EQ(text(watch.prompt_text), "MISSED RING 2 \u2014 TURN BACK");
    seconds(1.0);
    ASSERT_TRUE(arrow_shown());
    const std::string turn = text(pointer().arrow_turn);
    EXPECT_EQ(turn.rfind("TURN LEFT ", 0), 0u) << turn;
    EXPECT_TRUE(shown(pointer().arrow_turn.object()));
    EXPECT_LT(pointer().arrow_head.get()->get<Image>()->angle, 0.0f) << "the arrow points to the left";

    // Turned back toward it: the notice goes, and the arrow (or the marker) points ahead again.
    const glm::vec3 back = glm::normalize(second.position() - plane.position());
    plane.set_rotation(orientation_from(std::atan2(back.x, back.z), 0.0f));
    frames(10);
    EXPECT_FALSE(prompt_shown());
    EXPECT_FALSE(shown(pointer().arrow_turn.object()));
}

// SPD on the ground for a taxiing plane and the tanker, the take-off speed beside SPD until the
// plane lifts off, and ALT and SPD kept live while the game lands the plane after the last ring.
TEST_F(GoalGuidance, ReadoutsKeepUpOnTheGroundBeforeLiftOffAndThroughTheLanding) {
    const auto spd = [this](const char* label) { return std::stoi(text(engine().find(label)->get<TextLabel>())); };
    for (int level : {5, 6}) {
        SCOPED_TRACE("level " + std::to_string(level));
        start({1, level});
        confirm_goal();
        seconds(8.1);  // the taxiing plane comes 6 s in, the tanker 8 s in
        if (level == 5)
            for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton}) tap(*b);
        engine().input().push_key({Key::up, true});
        seconds(3.0);
        ASSERT_TRUE(engine().find("GroundSpeedBar")) << "no SPD on the ground";
        EXPECT_FALSE(engine().find("AltitudeBar"));
        EXPECT_GT(spd("t_groundSpeed"), 3) << "the vehicle gathers speed";
        engine().input().push_key({Key::up, false});
    }

    // On the runway the lift-off speed stands beside SPD; in the air it goes.
    start({2, 1});
    confirm_goal();
    for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton}) tap(*b);
    frames(2);
    SceneObject& plane = flying_plane();
    FlightController& fc = *plane.get<FlightController>();
    const int lift_off = static_cast<int>(std::ceil(fc.model().params().rotation_speed * 3.6f / 5.0f)) * 5;
    ASSERT_TRUE(engine().find("TakeoffMark"));
    EXPECT_EQ(text(engine().find("t_takeoffSpeed")->get<TextLabel>()), "LIFT-OFF " + std::to_string(lift_off));
    plane.set_position(plane.position() + glm::vec3(0.0f, 80.0f, 0.0f));
    frames(3);
    EXPECT_FALSE(engine().find("TakeoffMark")) << "airborne";

    // Level 3 after its last ring: the game lands the plane, and ALT and SPD follow it down.
    start({1, 3});
    confirm_goal();
    for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton}) tap(*b);
    frames(2);
    for (int ring = 0; ring < 5; ++ring) {
        const ObjectHandle next = const_cast<SceneObject*>(pointer().goal());
        ASSERT_TRUE(next.alive()) << "ring " << ring + 1;
        SceneObject& fly = flying_plane();
        fly.set_position(next.get()->position() - next.get()->forward() * 30.0f);
        fly.set_rotation(next.get()->rotation());
        for (int i = 0; i < 180 && next.alive(); ++i) frames(1);
        ASSERT_FALSE(next.alive()) << "ring " << ring + 1 << " not taken";
        if (ring < 4) seconds(1.1);  // the next ring is not flown at the same moment
    }
    ASSERT_TRUE(GameManager::LevelCompleted);
    std::vector<int> altitudes, speeds;
    for (int i = 0; i < 8; ++i) {
        seconds(1.0);
        ASSERT_TRUE(engine().find("t_altitude")) << "ALT shown through the landing";
        altitudes.push_back(std::stoi(text(engine().find("t_altitude")->get<TextLabel>())));
        speeds.push_back(std::stoi(text(engine().find("t_airspeed")->get<TextLabel>())));
    }
    EXPECT_GT(altitudes.front(), altitudes.back()) << "the plane comes down";
    EXPECT_EQ(altitudes.back(), 0) << "and rolls on the runway";
    EXPECT_NE(speeds.front(), speeds.back()) << "SPD does not stand still";
    EXPECT_GT(speeds.front(), 50);
}

// The flight-path marker sits over the ring the plane is flying straight at, in the chase view and
// the cockpit view alike; on the runway there is no path to mark.
TEST_F(GoalGuidance, FlightPathMarkerSitsOnTheRingThePlaneFliesAt) {
    start({2, 1});
    confirm_goal();
    for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton}) tap(*b);
    frames(2);
    EXPECT_FALSE(engine().find("FlightPathMarker")) << "on the runway";
    const SceneObject& ring = *pointer().goal();
    SceneObject& plane = flying_plane();
    for (bool cockpit : {false, true}) {
        SCOPED_TRACE(cockpit ? "cockpit" : "chase");
        if (cockpit) tap(engine().find("CameraButton"));
        plane.set_position(ring.position() - ring.forward() * 220.0f);
        plane.set_rotation(ring.rotation());
        frames(20);
        const SceneObject* marker = engine().find("FlightPathMarker");
        ASSERT_TRUE(marker) << "no marker in flight";
        app.ui().layout(engine());
        const glm::vec2 screen = app.ui().screen();
        const ScreenPoint p = project_to_screen(*view_camera(engine()), ring.position(), screen.x / screen.y);
        ASSERT_TRUE(p.on_screen());
        EXPECT_LT(glm::distance(widget_rect(*marker).centre(), p.at * screen), 40.0f) << "the marker is off the ring";
    }
}

}  // namespace
}  // namespace nq::test
