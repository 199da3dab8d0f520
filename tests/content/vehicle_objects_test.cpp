// The scene helpers for the player's vehicles: built in a scene the way a builder calls them, then
// driven by taps on the widgets where the layout put them.
#include "content/vehicle_objects.h"

#include "platform/ui/ui_system.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/chase_camera.h"
#include "platform/vehicles/flight_controller.h"
#include "platform/vehicles/flight_model.h"
#include "platform/vehicles/robot_mover.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicle_settings.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace nq {
namespace {

// Length of one engine frame; run() turns seconds into frames at the same rate of 60, so change
// the two together.
constexpr float kDt = 1.0f / 60.0f;

// Keeps an engine and its UI system alive together, since the engine is handed the UI's address. A
// test calls build() first, then presses widgets through hold() or touch_at(), and lets time pass
// with run(), which is when the presses take effect.
struct VehicleObjects : ::testing::Test {
    Engine engine;
    UiSystem ui;
    // The controller type is set through a free function and so outlives a test; it is read here
    // before the test body and put back in TearDown.
    ControllerType saved_type = vehicle_controller_type();

    void SetUp() override { engine.add_system(&ui); }
    void TearDown() override { set_vehicle_controller_type(saved_type); }

    // The builder has to run before this returns, because the tests read the locals it fills by
    // reference. The closing frame gives the widgets the rectangles that hold() needs.
    void build(SceneBuilder b) {
        engine.register_scene(1, "GamePlay", std::move(b));
        engine.load_scene_now(1);
        engine.frame(kDt);  // lays out the widgets
    }
    void run(float seconds) {
        // The added half rounds to the nearest frame where a plain cast would cut off: run(0.1f)
        // gives 6 frames even if the product lands just under 6.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.frame(kDt);
    }
    void hold(int finger, const ObjectHandle& widget) {
        // No up event follows, so the finger stays down through later frames until a test pushes
        // an up with the same finger number.
        engine.input().push_pointer({finger, PointerPhase::down, widget_rect(*widget).centre()});
    }
    void touch_at(int finger, glm::vec2 at) { engine.input().push_pointer({finger, PointerPhase::down, at}); }
};

TEST_F(VehicleObjects, FlyingPlaneTakesTheThrottleBarAndItsCameraFollowsOnceEnabled) {
    FlightControlWidgets controls;
    CameraRig rig;
    build([&](Engine& e) {
        SceneObject& hud = e.create("HUD");
        hud.add<Canvas>();
        controls = make_flight_controls(e, hud);
        SceneObject& plane = make_flying_plane(e, "AirPlaneFly", builtin_planes()[5], controls);  // the business jet
        rig = make_chase_camera(e, "AirPlaneCamera", plane, false);
    });
    ASSERT_EQ(engine.find("AirpalneJoyStick"), controls.joystick.get());
    ASSERT_EQ(engine.find("AirplaneBar"), controls.throttle_bar.get());
    SceneObject& plane = *engine.find("AirPlaneFly");
    EXPECT_EQ(plane.get<SoundSource>()->clip, "engine_jet");

    const Widget::Rect bar = widget_rect(*controls.throttle_bar);
    // One unit inside the edge, so the touch still lands on the bar; the 0.98 bound below leaves
    // room for that unit.
    touch_at(1, {bar.centre().x, bar.min.y + 1.0f});  // the top of the bar: full throttle
    run(0.5f);
    EXPECT_GT(plane.get<FlightController>()->snapshot().throttle, 0.98f);
    EXPECT_GT(plane.get<FlightController>()->snapshot().speed, 1.0f);

    // A copy to compare with exactly. The throttle is still held and the plane is moving, so a
    // camera that followed would not stay put.
    const glm::vec3 parked_camera = rig.camera->position();
    run(0.5f);
    EXPECT_EQ(rig.camera->position(), parked_camera) << "the flight camera waits for the session";
    rig.camera->get<ChaseCamera>()->set_enabled(true);
    run(0.1f);
    EXPECT_LT(glm::distance(rig.camera->position(), plane.position()), 25.0f);
}

TEST_F(VehicleObjects, TaxiingPlaneAndTankerDriveFromTheirOwnCanvases) {
    DriveControlWidgets taxi_controls, vehicle_controls;
    build([&](Engine& e) {
        taxi_controls = make_drive_canvas(e, "AirPlaneDriveCanvas");
        vehicle_controls = make_drive_canvas(e, "VehicleCanvas", false);
        vehicle_controls.canvas->hide();
        make_taxiing_plane(e, "AirplaneDrive", builtin_planes()[2], taxi_controls.buttons);
        make_ground_vehicle(e, "Level6Tanker", GroundVehicleKind::fuel_tanker, vehicle_controls.buttons)
            .set_position({30.0f, 0.0f, 0.0f});
    });
    set_vehicle_controller_type(ControllerType::mobile);
    SceneObject& taxi = *engine.find("AirplaneDrive");
    SceneObject& tanker = *engine.find("Level6Tanker");

    hold(1, taxi_controls.buttons.forward);
    run(2.0f);
    EXPECT_GT(taxi.get<CarController>()->speed(), 1.0f);
    EXPECT_NEAR(taxi.position().y, builtin_planes()[2].flight.gear_height, 1e-4f)
        << "on its wheels, as the flying plane stands";
    EXPECT_EQ(tanker.get<VehicleController>()->speed(), 0.0f);
    // Lifts the first finger while its button is still shown; the tanker's button is then pressed
    // with finger 2.
    engine.input().push_pointer({1, PointerPhase::up, widget_rect(*taxi_controls.buttons.forward).centre()});

    // The session hands over the tanker: its controls come up.
    taxi_controls.canvas->hide();
    // Two separate switches: show() undoes the builder's hide(), and set_enabled() turns on the
    // Canvas component. The frame after them lays the buttons out before hold() reads their place.
    vehicle_controls.canvas->show();
    vehicle_controls.canvas->get<Canvas>()->set_enabled(true);
    engine.frame(kDt);
    hold(2, vehicle_controls.buttons.forward);
    run(2.0f);
    EXPECT_GT(tanker.get<VehicleController>()->speed(), 1.0f);
    EXPECT_EQ(tanker.get<SoundSource>()->clip, "truck_engine");
}

TEST_F(VehicleObjects, RobotWalksFromItsButtons) {
    DirectionButtons buttons;
    build([&](Engine& e) {
        SceneObject& hud = e.create("HUD");
        hud.add<Canvas>();
        buttons = make_robot_buttons(e, hud);
        add_robot_walk(e.create("Robot"), buttons);
    });
    SceneObject& robot = *engine.find("Robot");
    hold(1, buttons.forward);
    run(1.0f);
    // Sixty frames with the button held must carry the robot more than 2.5 units along +z, and the
    // walk flag must still be set at the end.
    EXPECT_GT(robot.position().z, 2.5f);
    EXPECT_TRUE(robot.get<Animator>()->get_bool("is_walk"));
}

}  // namespace
}  // namespace nq
