// The plane's views: the camera button and the C key cycle chase, cockpit and, for the big planes,
// a far chase; the taxi chase keeps the plane's heading in a turn.
#include "session/gameplay_session.h"

#include "content/gameplay/camera_views.h"
#include "content/planes/plane_model.h"
#include "platform/vehicles/attitude.h"
#include "platform/vehicles/chase_camera.h"
#include "platform/vehicles/flight_controller.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace nq::test {
namespace {

// Plays real sessions and checks where the view camera stands and looks relative to the plane, and
// which cockpit objects exist in each view. The fixture's fly takes a plane through the goal and
// the cockpit buttons into flight, a key press or a button tap then changes the view, and a frame
// or more runs before the camera is measured. Objects are looked up afresh at each call, since a
// test may start several sessions. plane_index has to name the plane given to fly, as distances
// are measured to that entry of AirPlaneFly.
struct CameraViewsTest : GameplaySession {
    CameraViews& views() { return *engine().find_all<CameraViews>().front(); }
    SceneObject& camera_button() { return *views().button.get(); }
    // Down and up fall in separate frames, so the key is held for one whole frame and is free
    // again for the next press.
    void press(Key k) {
        engine().input().push_key({k, true});
        frames(1);
        engine().input().push_key({k, false});
        frames(1);
    }
    // Shift is still held on return, so the caller's checks run with the key down.
    void fly(int plane) {
        start({1, 2, plane});
        confirm_goal();
        pui().pressDoor();
        pui().pressPressure();
        pui().pressStart();
        engine().input().push_key({Key::shift, true});
        seconds(3.0);
    }
    const SceneObject& eye() { return view_camera(engine())->object(); }
    const SceneObject& plane() { return *gm().AirPlaneFly[static_cast<std::size_t>(plane_index)].get(); }
    int plane_index = 0;
};

TEST_F(CameraViewsTest, CKeyAndButtonCycleChaseAndCockpitAndTheBigPlanesFarChase) {
    struct Case {
        int plane;
        bool far;
    };
    for (const Case c : {Case{0, false}, Case{7, true}}) {
        SCOPED_TRACE("plane " + std::to_string(c.plane));
        plane_index = c.plane;
        fly(c.plane);
        ASSERT_TRUE(camera_button().shown()) << "a plane's view can be changed";
        // The baseline for the later checks: with a chase distance of 20, the far chase must
        // exceed 30 and the return to the chase must land between 15 and 25.
        const float chase = glm::distance(eye().position(), plane().position());
        EXPECT_LT(glm::dot(eye().position() - plane().position(), plane().forward()), 0.0f) << "chase: behind";

        press(Key::c);
        EXPECT_EQ(views().view(), CameraViews::View::cockpit);
        frames(1);
        EXPECT_LT(glm::distance(eye().position(), plane().position()), 4.0f) << "cockpit: on board";
        // A dot product of 0.999 allows about 2.6 degrees between the two directions.
        EXPECT_GT(glm::dot(eye().forward(), plane().forward()), 0.999f) << "looking along the nose";
        for (const SceneObject* prop : plane_props(*plane().find_child("model")))
            EXPECT_FALSE(prop->shown()) << "no propeller flickers before the seat";

        if (c.far) {
            tap(camera_button());
            EXPECT_EQ(views().view(), CameraViews::View::far_chase);
            frames(1);
            EXPECT_GT(glm::distance(eye().position(), plane().position()), chase * 1.5f);
        }
        // For plane 7 this leaves the far chase; for plane 0, which has no far chase, it goes from
        // the cockpit straight back to the chase.
        tap(camera_button());
        EXPECT_EQ(views().view(), CameraViews::View::chase);
        frames(1);
        EXPECT_NEAR(glm::distance(eye().position(), plane().position()), chase, chase * 0.25f);
        for (const SceneObject* prop : plane_props(*plane().find_child("model"))) EXPECT_TRUE(prop->shown());
    }
}

TEST_F(CameraViewsTest, NoCameraButtonWhereNoPlanesViewIsInUse) {
    start({1, 1});
    confirm_goal();
    frames(2);
    EXPECT_FALSE(camera_button().shown()) << "the robot's walk";
    press(Key::c);
    EXPECT_EQ(views().view(), CameraViews::View::chase) << "a hidden button takes no key";
}

TEST_F(CameraViewsTest, TaxiChaseKeepsThePlanesHeadingInATurn) {
    start({1, 5});
    seconds(7.0);  // the taxiable plane is handed over 6 s in
    SceneObject* taxi = nullptr;
    for (const ObjectHandle& p : gm().AirplaneDrive)
        if (shown(p)) taxi = p.get();
    ASSERT_TRUE(taxi);
    // Up stays held while left is added, so the plane rolls forward through the turn; measuring
    // starts two seconds into it.
    engine().input().push_key({Key::up, true});
    seconds(3.0);
    engine().input().push_key({Key::left, true});
    seconds(2.0);
    float worst = 0.0f;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        const float plane = attitude_of(taxi->rotation()).heading;
        const glm::vec3 f = eye().forward();
        // Heading is measured from +z towards +x, so a camera looking along +x reads 90 degrees.
        const float camera = std::atan2(f.x, f.z);
        // Wrapping matters where the turn crosses the half circle: 179 and -179 degrees are 2
        // apart, not 358.
        worst = std::max(worst, std::abs(wrap_angle(plane - camera)));
    }
    EXPECT_LT(glm::degrees(worst), 6.0f) << "the view trails the plane's heading by " << glm::degrees(worst)
                                         << " degrees";
}

// The cockpit view is never a bare camera: each family of plane has its cockpit around the seat,
// and its instruments read the plane's own figures; back in the chase it goes.
TEST_F(CameraViewsTest, CockpitViewShowsTheFamilysCockpitWithLiveInstruments) {
    struct Case {
        int plane;
        const char* family;
    };
    for (const Case c : {Case{0, "light"}, Case{2, "open"}, Case{4, "turboprop"}, Case{7, "jet"}}) {
        SCOPED_TRACE(c.family);
        plane_index = c.plane;
        fly(c.plane);
        const std::string frame = std::string("cockpit_") + c.family;
        EXPECT_FALSE(engine().find(frame)) << "not in the chase view";
        press(Key::c);
        ASSERT_TRUE(engine().find(frame)) << "no cockpit around the seat";
        for (const char* other : {"cockpit_light", "cockpit_open", "cockpit_turboprop", "cockpit_jet"})
            if (frame != other) {
                EXPECT_FALSE(engine().find(other));
            }
        seconds(1.0);
        const FlightController& fc = *plane().get<FlightController>();
        // The label shows whole units, so the raw speed is converted and rounded the same way
        // before comparing.
        const int speed = static_cast<int>(std::lround(fc.snapshot().speed * fc.airspeed_unit));
        EXPECT_NEAR(std::stoi(engine().find(frame + "_value0")->get<TextLabel>()->text), speed, 1);
        EXPECT_EQ(engine().find(frame + "_value3")->get<TextLabel>()->text,
                  std::to_string(static_cast<int>(std::lround(fc.snapshot().throttle * 100.0f))));
        while (views().view() != CameraViews::View::chase) press(Key::c);
        EXPECT_FALSE(engine().find(frame));
        // Lets go of the key fly left down, so the next plane starts with it up.
        engine().input().push_key({Key::shift, false});
    }
}

}  // namespace
}  // namespace nq::test
