// The taxiing plane's three components and the tanker/pickup controller in a small real scene: a
// canvas of four hold buttons pressed by real pointers, keys and a gamepad, one 1/60 s frame at a time.
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/car_engine_sound.h"
#include "platform/vehicles/car_user_control.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicle_settings.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nq {
namespace {

// One frame. The tests give times in seconds and DriveWorld::run turns them into this
// many-per-second steps, so 3 s is 180 frames.
constexpr float kDt = 1.0f / 60.0f;
// Neighbouring centres are 160 apart and the buttons 130 wide, which leaves a gap of 30, so a
// press at one centre does not touch the button beside it.
const glm::vec2 kLeft{100.0f, 620.0f}, kRight{260.0f, 620.0f}, kBrake{1020.0f, 620.0f}, kGas{1180.0f, 620.0f};

// Puts the controller type back as the test found it (it is process-wide).
struct ControllerTypeGuard {
    // Read while the members of DriveWorld are initialised, which is before its constructor body
    // sets the type to mobile. Setting the type any earlier would save the wrong value.
    ControllerType saved = vehicle_controller_type();
    ~ControllerTypeGuard() { set_vehicle_controller_type(saved); }
};

// Both vehicles are given the same four buttons, so one press drives the taxi and, when the
// controller type lets buttons through, the tanker as well. Input is pushed first and read after a
// step().
struct DriveWorld {
    Engine engine;
    UiSystem ui;
    ControllerTypeGuard type_guard;
    Canvas* canvas = nullptr;
    DirectionButtons buttons;
    SceneObject* taxi = nullptr;
    SceneObject* tanker = nullptr;

    DriveWorld() {
        engine.add_system(&ui);
        SceneObject& root = engine.create("AirPlaneDriveCanvas");
        canvas = &root.add<Canvas>();
        buttons.left = button("left", kLeft);
        buttons.right = button("right", kRight);
        buttons.back = button("brake", kBrake);
        buttons.forward = button("accelerate", kGas);

        taxi = &engine.create("taxi");
        taxi->add<SoundSource>();
        taxi->add<CarUserControl>().buttons = buttons;
        taxi->add<CarController>();
        taxi->add<CarEngineSound>();

        tanker = &engine.create("tanker");
        // Set apart on the +x side. A right turn takes the taxi towards -x, so the two move away
        // from each other.
        tanker->set_position({40.0f, 0.0f, 0.0f});
        tanker->add<SoundSource>();
        tanker->add<VehicleController>().buttons = buttons;
        // Mobile is the type under which the tanker answers to both keys and buttons, so every
        // test starts from there unless it sets another.
        set_vehicle_controller_type(ControllerType::mobile);
    }
    // The button is a child of the canvas object, which is why switching the canvas off can
    // silence it. With the anchor at zero the offset alone places it, so tests press at the same
    // coordinates.
    SceneObject& button(const char* name, glm::vec2 centre) {
        SceneObject& o = engine.create(name, &canvas->object());
        Widget& w = o.add<Widget>();
        w.anchor = {0.0f, 0.0f};
        w.offset = centre;
        w.size = {130.0f, 130.0f};
        o.add<Button>();
        return o;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.frame(kDt);
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 3 s gives 180.5 and so 180 steps,
    // even if the product falls slightly short.
    void run(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // The finger number tells presses apart, so two buttons can be held together. The matching
    // lift must use the same number.
    void press(int finger, glm::vec2 at) { engine.input().push_pointer({finger, PointerPhase::down, at}); }
    void lift(int finger, glm::vec2 at) { engine.input().push_pointer({finger, PointerPhase::up, at}); }
    void key(Key k, bool down = true) { engine.input().push_key({k, down}); }

    // The object must carry one of the two controllers: the taxi has a CarController, and anything
    // else is taken to have a VehicleController.
    float speed(SceneObject& v) const {
        if (auto* c = v.get<CarController>()) return c->speed();
        return v.get<VehicleController>()->speed();
    }
};

struct DriveScene : ::testing::Test, DriveWorld {};

TEST_F(DriveScene, HoldButtonsDriveSteerAndLetTheTaxiingPlaneRollToAStop) {
    press(1, kGas);
    run(3.0f);
    EXPECT_GT(speed(*taxi), 3.0f);
    EXPECT_GT(taxi->position().z, 3.0f) << "forwards is along the nose, +z";
    // A second finger goes down while the first still holds the accelerator, so the plane steers
    // under power.
    press(2, kRight);
    run(2.0f);
    EXPECT_LT(taxi->position().x, -0.5f) << "a right turn heads towards -x (the left side is +x)";
    lift(1, kGas);
    lift(2, kRight);
    // Nothing brakes here, so the plane has to coast out within 15 s. The check is for exactly
    // zero: a speed that merely fades towards zero would fail.
    run(15.0f);
    EXPECT_EQ(speed(*taxi), 0.0f);
    EXPECT_GT(tanker->position().z, 1.0f) << "the tanker reads the same canvas (controller type mobile)";
}

// Each row holds the accelerator, switches one part off and looks twice: after one frame for a
// sudden stop, and ten seconds later for what still runs. Losing input means coasting to rest,
// losing driving means stopping dead, and losing sound leaves the motion alone.
TEST(DriveParts, EachPartSwitchedOffStopsOnlyItsOwnPart) {
    struct Part {
        const char* name;
        bool taxiing_plane;
        std::function<void(SceneObject&)> switch_off;
        // In order: still faster than 3 after ten seconds with the button held, at zero speed
        // after one frame, and sound source still playing at the end.
        bool keeps_moving, stops_at_once, keeps_sound;
    };
    const Part parts[] = {
        {"taxi input", true, [](SceneObject& o) { o.get<CarUserControl>()->set_enabled(false); }, false, false, true},
        {"taxi driving", true, [](SceneObject& o) { o.get<CarController>()->set_enabled(false); }, false, true, true},
        {"taxi sound", true, [](SceneObject& o) { o.get<CarEngineSound>()->set_enabled(false); }, true, false, false},
        {"vehicle input", false, [](SceneObject& o) { o.get<VehicleController>()->set_player_input_on(false); }, false,
         false, true},
        {"vehicle driving", false, [](SceneObject& o) { o.get<VehicleController>()->set_driving_on(false); }, false,
         true, true},
        {"vehicle sound", false, [](SceneObject& o) { o.get<VehicleController>()->set_engine_sound_on(false); }, true,
         false, false},
        {"vehicle as a whole", false, [](SceneObject& o) { o.get<VehicleController>()->set_enabled(false); }, false,
         true, false},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        // A new world for each row, because a switched-off part is never switched on again.
        DriveWorld w;
        SceneObject& v = part.taxiing_plane ? *w.taxi : *w.tanker;
        w.press(1, kGas);  // held throughout: only a switched-off part may stop it
        w.run(4.0f);
        // The vehicle must be moving and audible first, or the later checks for standstill and
        // silence would pass without proving anything.
        ASSERT_GT(w.speed(v), 3.0f);
        ASSERT_TRUE(v.get<SoundSource>()->playing());
        part.switch_off(v);
        // One frame lets the switch take effect. The position is noted after it, so movement in
        // that frame does not count as creeping.
        w.step();
        const glm::vec3 at = v.position();
        if (part.stops_at_once) {
            EXPECT_EQ(w.speed(v), 0.0f);
        }
        w.run(10.0f);
        EXPECT_EQ(w.speed(v) > 3.0f, part.keeps_moving);
        if (part.stops_at_once) {
            EXPECT_EQ(v.position(), at) << "does not creep";
        }
        if (!part.keeps_moving) {
            EXPECT_EQ(w.speed(v), 0.0f);
        }
        EXPECT_EQ(v.get<SoundSource>()->playing(), part.keeps_sound);
    }
}

// Runs each intent through keys, then gamepad, then buttons, and expects the same throttle and
// steer. Each source is let go before the next is set, so a reading cannot come from the one
// before.
TEST_F(DriveScene, KeysGamepadAndButtonsGiveTheSameDriveInput) {
    struct Intent {
        const char* name;
        std::vector<Key> keys;
        GamepadState pad;
        std::vector<glm::vec2> presses;
        float throttle, steer;
    };
    const auto pad = [](glm::vec2 stick, float left_trigger = 0.0f) {
        GamepadState g;
        g.connected = true;
        g.left_stick = stick;
        g.left_trigger = left_trigger;
        return g;
    };
    // The diagonal stick has length 1 (0.7071 squared twice), yet is expected to give full
    // throttle and full steer, as two held keys do. In the last row the stick is centred and the
    // left trigger alone gives throttle -1.
    const Intent intents[] = {
        {"accelerate", {Key::up}, pad({0, 1}), {kGas}, 1.0f, 0.0f},
        {"accelerate right", {Key::w, Key::d}, pad({0.70710678f, 0.70710678f}), {kGas, kRight}, 1.0f, 1.0f},
        {"brake left", {Key::s, Key::a}, pad({-0.70710678f, -0.70710678f}), {kBrake, kLeft}, -1.0f, -1.0f},
        {"brake on the trigger", {Key::down}, pad({0, 0}, 1.0f), {kBrake}, -1.0f, 0.0f},
    };
    for (const Intent& i : intents) {
        SCOPED_TRACE(i.name);
        const auto expect_input = [&](const char* source) {
            step();
            const GroundVehicleInput& in = taxi->get<CarController>()->input();
            EXPECT_NEAR(in.throttle, i.throttle, 1e-4f) << source;
            EXPECT_NEAR(in.steer, i.steer, 1e-4f) << source;
        };
        for (Key k : i.keys) key(k);
        expect_input("keys");
        for (Key k : i.keys) key(k, false);
        engine.input().set_gamepad(i.pad);
        expect_input("gamepad");
        engine.input().set_gamepad({});
        int finger = 1;
        for (glm::vec2 p : i.presses) press(finger++, p);
        expect_input("buttons");
        // Counting starts again at 1 so that each lift carries the finger number its press had.
        finger = 1;
        for (glm::vec2 p : i.presses) lift(finger++, p);
        // The rows share one scene, so the lifts must be processed before the next row begins.
        step();
        EXPECT_EQ(taxi->get<CarController>()->input().throttle, 0.0f) << "all let go";
    }
}

// Tries a key and then a button under each controller type. The key is released in the same frame
// the button goes down, so the second reading shows the button alone.
TEST_F(DriveScene, ControllerTypeChoosesWhichControlsDriveTheTanker) {
    struct Case {
        ControllerType type;
        bool by_key, by_button;
    };
    const Case cases[] = {
        {ControllerType::keyboard, true, false},
        {ControllerType::mobile, true, true},
        {ControllerType::custom, false, true},
    };
    const VehicleController& vc = *tanker->get<VehicleController>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        set_vehicle_controller_type(c.type);
        key(Key::up);
        step();
        EXPECT_EQ(vc.input().throttle > 0.0f, c.by_key) << "key";
        key(Key::up, false);
        press(1, kGas);
        step();
        EXPECT_EQ(vc.input().throttle > 0.0f, c.by_button) << "button";
        lift(1, kGas);
        // Lets the lift through, so the next type starts with nothing held.
        step();
    }
}

// The finger is never lifted, so the throttle can fall to zero only because the canvas went off.
TEST_F(DriveScene, ButtonOnASwitchedOffCanvasDrivesNothing) {
    press(1, kGas);
    step();
    ASSERT_GT(taxi->get<CarController>()->input().throttle, 0.0f);
    canvas->set_enabled(false);  // the finger is still down
    step();
    EXPECT_EQ(taxi->get<CarController>()->input().throttle, 0.0f);
}

TEST_F(DriveScene, StartPoseCopiedOntoTheVehiclePlacesItStandingStill) {
    press(1, kGas);
    run(3.0f);
    SceneObject& marker = engine.create("AirplaneDrivePosition");
    marker.set_position({-30.0f, 7.0f, 80.0f});
    // A quarter turn about y swings the nose from +z to +x, which the forward().x check below
    // relies on.
    marker.set_euler_angles({0.0f, 90.0f, 0.0f});
    lift(1, kGas);
    // The plane is still rolling after 3 s of throttle. One step later the speed must be exactly
    // zero and the marker's height of 7 replaced by ground level, while x, z and heading are kept.
    taxi->copy_pose_from(marker);
    step();
    EXPECT_EQ(speed(*taxi), 0.0f);
    EXPECT_NEAR(taxi->position().x, -30.0f, 1e-3f);
    EXPECT_NEAR(taxi->position().z, 80.0f, 1e-3f);
    EXPECT_NEAR(taxi->position().y, 0.0f, 1e-3f) << "set down on the ground at its ride height";
    EXPECT_GT(taxi->forward().x, 0.99f);
}

}  // namespace
}  // namespace nq
