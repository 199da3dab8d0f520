// The README's controls table, key by key: every key and gamepad input it names is pressed in each
// activity its row names, on the real GamePlay scene, and must do what the row says. A second test
// holds the table below to the README's own text, so neither can change without the other.
#include "session/gameplay_session.h"

#include "content/gameplay/camera_views.h"
#include "platform/ads_service/interstitial_ad.h"
#include "platform/vehicles/attitude.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/flight_controller.h"
#include "platform/vehicles/robot_mover.h"
#include "platform/vehicles/vehicle_controller.h"

#include <glm/geometric.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace nq::test {
namespace {

// Where an input is tried. activity_name() uses the value as an index into its names, so a new
// activity goes into the same place in both lists, and reach() needs a way to get there.
enum class Activity {
    walk,       // level 1: the robot on its way to the plane
    flight,     // level 3: in the air on the approach
    runway,     // level 2: the plane on its wheels after the start-up
    taxi,       // level 5: the taxiing plane, handed over
    tanker,     // level 6: the fuel tanker, handed over
    pickup,     // level 7: the pickup, handed over
    paused,     // in flight, the pause panel up
    ad_open,    // in flight, a full-screen ad over the game
    goal,       // level 2: the goal typed, its OK up
    cockpit,    // level 2: the start-up buttons up, the door's turn
    cut_scene,  // level 1 a second time: its cut scene, with the skip offered
};

// The gamepad inputs, one at a time: a button, a full push of a stick in one direction, or a
// trigger pulled all the way. pad_name() lists its names in this same order, and pad_state() turns
// each into a gamepad state.
enum class Pad {
    none,
    a,
    start,
    b,
    y,
    left_left,
    left_right,
    left_up,
    left_down,
    right_left,
    right_right,
    left_trigger,
    right_trigger
};

// What check() has to see happen. Opposite effects, such as banks_left and banks_right, mostly
// share one branch there and differ by a sign. Left and right are the player's.
enum class Effect {
    toggles_pause,
    closes_ad,
    moves_focus,
    presses_focus,
    goes_back,
    banks_left,
    banks_right,
    nose_up,
    nose_down,
    rudder_left,
    rudder_right,
    throttle_up,
    throttle_down,
    brakes,
    next_view,
    goes_on,
    steers_left,
    steers_right,
    drives_forward,
    backs,
    walks_forward,
    walks_back,
    turns_left,
    turns_right,
};

// One key or one gamepad input.
struct Control {
    // Not explicit, so that the table can write an input as a braced pair. A Control holds either
    // a key or a gamepad input and leaves the other at none; hold() and case_name() look at the
    // key first.
    Control(Key k, Effect e, std::vector<Activity> in = {}) : key(k), effect(e), only(std::move(in)) {}
    Control(Pad p, Effect e) : pad(p), effect(e) {}
    Key key = Key::none;
    Pad pad = Pad::none;
    Effect effect;
    // A filled list replaces the row's activities and need not be among them: the Escape that
    // closes an ad names ad_open, which the pause row itself does not list.
    std::vector<Activity> only;  // empty: every activity of its row
};

// One line of the README's table that names a key or a gamepad input. The three texts are compared
// with the README letter for letter, and the keys in controls must be exactly those that the
// keyboard text names. Gamepad inputs have no such check, so a change to the gamepad text has to
// be carried into controls by hand.
struct Row {
    const char* action;  // the README's cells, as written
    const char* keyboard;
    const char* gamepad;
    std::vector<Activity> where;
    std::vector<Control> controls;  // what the keyboard and gamepad cells say, one input each
};

// Built once, on the first call, and not changed afterwards: each Case keeps a pointer to its row,
// and case_name() gets the row's number by subtracting data() from that pointer.
const std::vector<Row>& rows() {
    using A = Activity;
    using E = Effect;
    // In the first row Key::shift stands for Shift + Tab. It has an entry of its own because the
    // README's cell names Shift, and check() presses the two keys together for it.
    static const std::vector<Row> table = {
        {"move the focus over the buttons (menus, panels, ads, the level end)",
         "← → ↑ ↓, Tab (Shift + Tab: back)",
         "left stick or D-pad",
         {A::paused},
         {{Key::left, E::moves_focus},
          {Key::right, E::moves_focus},
          {Key::up, E::moves_focus},
          {Key::down, E::moves_focus},
          {Key::tab, E::moves_focus},
          {Key::shift, E::moves_focus},
          {Pad::left_left, E::moves_focus},
          {Pad::left_right, E::moves_focus},
          {Pad::left_up, E::moves_focus},
          {Pad::left_down, E::moves_focus}}},
        {"press the button in focus (an ad: its close)",
         "Enter",
         "A",
         {A::paused, A::ad_open},
         {{Key::enter, E::presses_focus}, {Pad::a, E::presses_focus}}},
        {"back, close a panel or an ad",
         "Escape",
         "B",
         {A::paused, A::ad_open},
         {{Key::escape, E::goes_back}, {Pad::b, E::goes_back}}},
        {"the goal's OK, the start-up button whose turn it is, the cut scene's skip",
         "Enter",
         "A",
         {A::goal, A::cockpit, A::cut_scene},
         {{Key::enter, E::goes_on}, {Pad::a, E::goes_on}}},
        {"pause, resume",
         "Escape or P (Escape closes an open ad first)",
         "Start",
         {A::walk, A::flight, A::paused},
         {{Key::escape, E::toggles_pause},
          {Key::p, E::toggles_pause},
          {Pad::start, E::toggles_pause},
          {Key::escape, E::closes_ad, {A::ad_open}}}},
        {"fly: bank left / right",
         "← → or A D",
         "left stick, sideways",
         {A::flight},
         {{Key::left, E::banks_left},
          {Key::right, E::banks_right},
          {Key::a, E::banks_left},
          {Key::d, E::banks_right},
          {Pad::left_left, E::banks_left},
          {Pad::left_right, E::banks_right}}},
        {"fly: nose up / down",
         "↑ ↓ or W S",
         "left stick, up / down",
         {A::flight},
         {{Key::up, E::nose_up},
          {Key::down, E::nose_down},
          {Key::w, E::nose_up},
          {Key::s, E::nose_down},
          {Pad::left_up, E::nose_up},
          {Pad::left_down, E::nose_down}}},
        {"fly: rudder left / right",
         "Q E",
         "right stick, sideways",
         {A::flight},
         {{Key::q, E::rudder_left},
          {Key::e, E::rudder_right},
          {Pad::right_left, E::rudder_left},
          {Pad::right_right, E::rudder_right}}},
        {"fly: throttle up / down",
         "Shift / Ctrl (held: the lever moves)",
         "right / left trigger",
         {A::flight, A::runway},
         {{Key::shift, E::throttle_up},
          {Key::ctrl, E::throttle_down},
          {Pad::right_trigger, E::throttle_up},
          {Pad::left_trigger, E::throttle_down}}},
        {"wheel brakes",
         "Space",
         "B",
         {A::runway, A::taxi, A::tanker, A::pickup},
         {{Key::space, E::brakes}, {Pad::b, E::brakes}}},
        {"plane's view: chase, cockpit, far chase (the big planes)",
         "C",
         "Y",
         {A::flight, A::runway, A::taxi},
         {{Key::c, E::next_view}, {Pad::y, E::next_view}}},
        {"taxi, tanker, pickup: steer",
         "← → or A D (also Q E)",
         "left stick, sideways",
         {A::taxi, A::tanker, A::pickup},
         {{Key::left, E::steers_left},
          {Key::right, E::steers_right},
          {Key::a, E::steers_left},
          {Key::d, E::steers_right},
          {Key::q, E::steers_left},
          {Key::e, E::steers_right},
          {Pad::left_left, E::steers_left},
          {Pad::left_right, E::steers_right}}},
        {"taxi, tanker, pickup: accelerate / brake, then reverse",
         "↑ ↓ or W S",
         "left stick up / down, or right / left trigger",
         {A::taxi, A::tanker, A::pickup},
         {{Key::up, E::drives_forward},
          {Key::down, E::backs},
          {Key::w, E::drives_forward},
          {Key::s, E::backs},
          {Pad::left_up, E::drives_forward},
          {Pad::left_down, E::backs},
          {Pad::right_trigger, E::drives_forward},
          {Pad::left_trigger, E::backs}}},
        {"walk the robot: forward, back, turn",
         "↑ ↓ ← → or W S A D",
         "left stick",
         {A::walk},
         {{Key::up, E::walks_forward},
          {Key::down, E::walks_back},
          {Key::left, E::turns_left},
          {Key::right, E::turns_right},
          {Key::w, E::walks_forward},
          {Key::s, E::walks_back},
          {Key::a, E::turns_left},
          {Key::d, E::turns_right},
          {Pad::left_up, E::walks_forward},
          {Pad::left_down, E::walks_back},
          {Pad::left_left, E::turns_left},
          {Pad::left_right, E::turns_right}}},
    };
    return table;
}

// One input pressed in one activity: the table above, row by row, each control in each of its activities.
struct Case {
    // Points into the static table of rows(), so it stays valid for as long as the tests run.
    const Row* row;
    Control control;
    Activity where;
};

// GoogleTest finds this function by its name and uses it to print the parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.row->action; }

// Multiplies the table out. The wheel brakes have 2 inputs in 4 activities, which gives 8 cases.
// The pause row has 3 inputs in 3 activities and one more Escape for the open ad, which gives 10.
std::vector<Case> cases() {
    std::vector<Case> out;
    for (const Row& r : rows())
        for (const Control& c : r.controls)
            for (Activity a : c.only.empty() ? r.where : c.only) out.push_back({&r, c, a});
    return out;
}

const char* activity_name(Activity a) {
    const char* names[] = {"walk",   "flight",  "runway", "taxi",    "tanker",   "pickup",
                           "paused", "ad_open", "goal",   "cockpit", "cut_scene"};
    return names[static_cast<int>(a)];
}
const char* key_name(Key k) {
    const char* names[] = {"none", "left",   "right", "up",  "down", "w", "a",   "s", "d", "q", "e", "space", "shift",
                           "ctrl", "escape", "enter", "f11", "p",    "c", "tab", "b", "f", "g", "h", "i",     "j",
                           "k",    "l",      "m",     "n",   "o",    "r", "t",   "u", "v", "x", "y", "z"};
    // A key added to Key without a name here stops the build. The assertion compares only the
    // counts, so the order of the names has to be kept in step with Key by hand.
    static_assert(std::size(names) == static_cast<std::size_t>(Key::count));
    return names[static_cast<int>(k)];
}
const char* pad_name(Pad p) {
    // Underscores and no spaces, since these become part of a test name, where GoogleTest accepts
    // letters, digits and underscores.
    const char* names[] = {"none",
                           "A",
                           "start",
                           "B",
                           "Y",
                           "left_stick_left",
                           "left_stick_right",
                           "left_stick_up",
                           "left_stick_down",
                           "right_stick_left",
                           "right_stick_right",
                           "left_trigger",
                           "right_trigger"};
    return names[static_cast<int>(p)];
}

// GoogleTest refuses two cases with the same name. Escape while paused occurs both as "back" and
// as "resume", and the row number keeps these apart as paused_key_escape_row2 and
// paused_key_escape_row4.
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    std::string name = std::string(activity_name(c.where)) + "_" +
        (c.control.key != Key::none ? std::string("key_") + key_name(c.control.key)
                                    : std::string("pad_") + pad_name(c.control.pad));
    // Rows share inputs (the arrows bank in flight and steer on the ground): the row's place tells them apart.
    return name + "_row" + std::to_string(c.row - rows().data());
}

// A connected gamepad with this one input at its full value and everything else at rest. Left and
// down are -1, right and up are +1. The full push matters: check() expects control axes of exactly
// 1 or -1.
GamepadState pad_state(Pad p) {
    GamepadState g;
    g.connected = true;
    switch (p) {
    case Pad::none: break;
    case Pad::a: g.a = true; break;
    case Pad::start: g.start = true; break;
    case Pad::b: g.b = true; break;
    case Pad::y: g.y = true; break;
    case Pad::left_left: g.left_stick = {-1.0f, 0.0f}; break;
    case Pad::left_right: g.left_stick = {1.0f, 0.0f}; break;
    case Pad::left_up: g.left_stick = {0.0f, 1.0f}; break;
    case Pad::left_down: g.left_stick = {0.0f, -1.0f}; break;
    case Pad::right_left: g.right_stick = {-1.0f, 0.0f}; break;
    case Pad::right_right: g.right_stick = {1.0f, 0.0f}; break;
    case Pad::left_trigger: g.left_trigger = 1.0f; break;
    case Pad::right_trigger: g.right_trigger = 1.0f; break;
    }
    return g;
}

// The local +x of a vehicle is its left side.
glm::vec3 right_of(const SceneObject& o) { return o.rotation() * glm::vec3(-1.0f, 0.0f, 0.0f); }

// Each test runs one Case: reach() plays the game up to the activity, then check() gives the input
// and looks at the result. What differs between inputs sits in hold(), and what differs between
// activities sits mostly in reach().
class ReadmeControls : public GameplaySession, public ::testing::WithParamInterface<Case> {
protected:
    // LevelCompleted is static and outlives the scene, so a level finished by an earlier test in
    // the same process would otherwise still count as completed here.
    void SetUp() override { GameManager::LevelCompleted = false; }

    // Starts or ends an input without running a frame; the caller decides how long it lasts.
    // Letting go of a gamepad input sends a connected gamepad at rest, so that the end of a press
    // is not also a gamepad being unplugged.
    void hold(const Control& c, bool down) {
        if (c.key != Key::none)
            engine().input().push_key({c.key, down});
        else
            engine().input().set_gamepad(down ? pad_state(c.pad) : GamepadState{.connected = true});
    }
    // A frame down and a frame up, so that several presses in a row count as separate ones.
    void press(const Control& c) {
        hold(c, true);
        frames(1);
        hold(c, false);
        frames(1);
    }
    // Runs no frame after the let-go, so the game sees it in the next frame that the caller runs.
    void hold_key(Key k, double s) {
        engine().input().push_key({k, true});
        seconds(s);
        engine().input().push_key({k, false});
    }
    // Door, pressure, start is the order in which the buttons get their turn. They are tapped
    // here, which leaves Enter and A to the cockpit case that tests them.
    void start_up() {
        for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton}) tap(*b);
    }

    // The level the activity is found in, played up to it through the game's own buttons.
    void reach(Activity a) {
        // Flight, paused and ad_open are not named and get level 3: the last two are that same
        // flight with a panel or an ad put over it.
        const int level = a == Activity::walk || a == Activity::cut_scene            ? 1
            : a == Activity::runway || a == Activity::goal || a == Activity::cockpit ? 2
            : a == Activity::taxi                                                    ? 5
            : a == Activity::tanker                                                  ? 6
            : a == Activity::pickup                                                  ? 7
                                                                                     : 3;
        // One view on record makes the coming cut scene the second one, which is the one that
        // offers the skip. It is stored before the level starts.
        if (a == Activity::cut_scene) saved::write(store(), saved::Level1CutSceneViews, 1);
        // Registers the scene here to keep what build_gameplay() returns, since the cut scene's
        // case needs the robot's checkpoint from it. This comes before start(), so that the level
        // is played in the scene built here.
        engine().register_scene(1, "GamePlay", [this](Engine& e) { scene = build_gameplay(e); });
        start({1, level, 0});
        // Connected before any input is tried, so that the first gamepad press is a press and
        // nothing else.
        engine().input().set_gamepad({.connected = true});
        // The goal's case wants its OK still unpressed, so it returns before confirm_goal(). The
        // wait is at most 600 frames.
        if (a == Activity::goal) {
            for (int i = 0; i < 60 * 10 && !shown(gm().okBtn); ++i) frames(1);
            ASSERT_TRUE(shown(gm().okBtn));
            return;
        }
        confirm_goal();
        switch (a) {
        case Activity::walk: frames(2); break;
        case Activity::goal:
        case Activity::cockpit: break;
        case Activity::cut_scene:
            // Puts the robot on its checkpoint in place of walking it there; the frames after it
            // let the game notice and bring up the skip.
            gm().Robot.get()->set_position(scene.levels.robot_checkpoint.get()->position());
            frames(3);
            ASSERT_TRUE(shown(gm().SkipButton));
            break;
        case Activity::taxi:
            seconds(6.1);
            start_up();
            break;  // the taxiing plane comes 6 s in
        case Activity::tanker:
        case Activity::pickup: seconds(8.1); break;  // so do the tanker and the pickup, 8 s in
        // All four need the start-up done first. The pause and the ad are laid over the running
        // flight further down.
        case Activity::flight:
        case Activity::runway:
        case Activity::paused:
        case Activity::ad_open:
            start_up();
            frames(2);
            break;
        }
        if (a == Activity::paused) {
            // Paused by a tap and not by a key, so that a case for Escape, P or Start does not
            // depend on the input it is about to test.
            tap(*engine().find("PauseButton"));
            ASSERT_EQ(engine().time_scale(), 0.0f);
        }
        if (a == Activity::ad_open) {
            // The ad is loaded and shown after the flight has begun, so closing it has a running
            // game to go back to: check() expects a time scale of 1 afterwards.
            app.ads().service().start([] {});
            ad = app.ads().service().create_interstitial("controls-test");
            ad->load(AdRequest{});
            seconds(1.0);
            ASSERT_TRUE(ad->is_loaded());
            ad->show();
            frames(31);  // its close control takes the back key half a second after it opens
            ASSERT_TRUE(app.ads().service().overlay_shown());
        }
    }

    // The plane that is being flown, out of all in the scene. With none active it records a
    // failure and still returns the first one, because a reference has to refer to something; the
    // scene must hold at least one.
    FlightController& plane() {
        for (FlightController* f : engine().find_all<FlightController>())
            if (f->active()) return *f;
        ADD_FAILURE() << "no plane in flight";
        return *engine().find_all<FlightController>().front();
    }
    // The vehicle driven on the ground, its speed (m/s, negative backwards) and what reached its driving.
    struct Ground {
        // Still points at the live vehicle, while speed and input are copies from the moment
        // ground() was called. A position or heading wanted for later has to be copied out before
        // the vehicle moves on.
        SceneObject* object = nullptr;
        float speed = 0.0f;
        GroundVehicleInput input;
    };
    // The ground vehicles use two kinds of controller, so both are searched and the first active
    // one is returned. With none, a failure is recorded and object stays null.
    Ground ground() {
        for (CarController* c : engine().find_all<CarController>())
            if (c->active()) return {&c->object(), c->speed(), c->input()};
        for (VehicleController* v : engine().find_all<VehicleController>())
            if (v->active()) return {&v->object(), v->speed(), v->input()};
        ADD_FAILURE() << "no vehicle on the ground";
        return {};
    }
    SceneObject& robot() { return *gm().Robot.get(); }

    void check(const Case& c);

    std::shared_ptr<InterstitialAd> ad;
    GameplayScene scene;
};

// Gives the input in the state that reach() left and judges it by what the game then does. Where
// something is measured, the value before is taken first, and the change is multiplied by a sign
// so that one comparison serves both directions: a bank change of -0.1 to the left becomes 0.1.
void ReadmeControls::check(const Case& c) {
    const Control& in = c.control;
    switch (in.effect) {
    case Effect::toggles_pause: {
        // The row runs both in a playing game and in a paused one, so the expected result is the
        // opposite of whatever was found.
        const bool was_paused = engine().time_scale() == 0.0f;
        press(in);
        EXPECT_EQ(engine().time_scale(), was_paused ? 1.0f : 0.0f);
        EXPECT_EQ(shown(pui().PausePannel), !was_paused);
        break;
    }
    case Effect::moves_focus: {
        press(in.key == Key::shift ? Control(Key::tab, in.effect) : in);  // the first press shows the focus
        ASSERT_NE(app.ui().focused(), nullptr) << "focus shown";
        // From the middle of the pause panel's column: RESUME above, MENU below, nothing beside.
        app.ui().set_focus(engine().find("retry_button")->get<Button>());
        // Shift has to be down before Tab goes down and stay down until Tab is let go, or it would
        // be a plain Tab, which moves the other way.
        if (in.key == Key::shift) {  // Shift + Tab
            engine().input().push_key({Key::shift, true});
            press(Control(Key::tab, in.effect));
            engine().input().push_key({Key::shift, false});
        } else {
            press(in);
        }
        // Left and right set neither flag. As nothing lies beside the column, the focus is then
        // expected to stay on retry_button.
        const bool back = in.key == Key::up || in.key == Key::shift || in.pad == Pad::left_up;
        const bool on = in.key == Key::down || in.key == Key::tab || in.pad == Pad::left_down;
        ASSERT_NE(app.ui().focused(), nullptr);
        EXPECT_EQ(app.ui().focused()->object().name(), back ? "resume_button" : on ? "menu_button" : "retry_button");
        EXPECT_EQ(engine().time_scale(), 0.0f) << "moving the focus pressed nothing";
        break;
    }
    case Effect::presses_focus:
        if (c.where == Activity::ad_open) {
            // No focus is set first: with an ad open, the press has to find the ad's close by
            // itself.
            press(in);
            EXPECT_FALSE(app.ads().service().overlay_shown()) << "its close pressed";
            EXPECT_EQ(engine().time_scale(), 1.0f);
            break;
        }
        // Set by hand so that the press has a known target; which button a freshly opened panel
        // has in focus does not matter here.
        app.ui().set_focus(engine().find("resume_button")->get<Button>());
        press(in);
        EXPECT_EQ(engine().time_scale(), 1.0f) << "RESUME pressed";
        EXPECT_FALSE(shown(pui().PausePannel));
        break;
    case Effect::goes_back:
        press(in);
        if (c.where == Activity::ad_open)
            EXPECT_FALSE(app.ads().service().overlay_shown()) << "the ad closed";
        else
            EXPECT_FALSE(shown(pui().PausePannel)) << "back to the flight";
        // Holds for both activities: closing the ad leaves the game running, and going back from
        // the pause panel sets it running again.
        EXPECT_EQ(engine().time_scale(), 1.0f);
        break;
    case Effect::closes_ad:
        press(in);
        EXPECT_FALSE(app.ads().service().overlay_shown()) << "the ad closed";
        EXPECT_EQ(engine().time_scale(), 1.0f) << "and the game did not pause under it";
        break;

    case Effect::banks_left:
    case Effect::banks_right:
    case Effect::nose_up:
    case Effect::nose_down:
    case Effect::rudder_left:
    case Effect::rudder_right: {
        FlightController& fc = plane();
        const Attitude before = attitude_of(fc.flight_state().orientation);
        hold(in, true);
        seconds(0.5);
        // Read before the let-go, as the axes show the input only while it is held. The axes prove
        // that the input arrived, and the attitude proves that the plane followed it.
        const ControlAxes axes = fc.axes();
        const Attitude after = attitude_of(fc.flight_state().orientation);
        hold(in, false);
        // Follows the axes: roll and yaw are positive to the right and pitch is positive nose up,
        // so left and down take the minus.
        const float sign =
            in.effect == Effect::banks_left || in.effect == Effect::nose_down || in.effect == Effect::rudder_left
            ? -1.0f
            : 1.0f;
        if (in.effect == Effect::banks_left || in.effect == Effect::banks_right) {
            EXPECT_EQ(axes.roll, sign);
            EXPECT_GT(sign * (after.bank - before.bank), 0.05f) << "bank: + right side down";
        } else if (in.effect == Effect::nose_up || in.effect == Effect::nose_down) {
            EXPECT_EQ(axes.pitch, sign);
            EXPECT_GT(sign * (after.pitch - before.pitch), 0.02f);
        } else {
            EXPECT_EQ(axes.yaw, sign);
            // Before minus after, so that a right turn comes out positive. wrap_angle() keeps a
            // small turn across the end of the heading's range from looking like almost a full
            // circle.
            EXPECT_GT(sign * wrap_angle(before.heading - after.heading), 0.005f) << "a right turn lowers the heading";
        }
        break;
    }
    case Effect::throttle_up:
    case Effect::throttle_down: {
        FlightController& fc = plane();
        // Halfway leaves room both ways: up has to get above 0.7 and down below 0.3, so the lever
        // must travel at least 0.2 in the 0.6 s that the input is held.
        fc.throttle_bar.get()->get<ScrollBar>()->set_value(0.5f);  // as a finger leaves the bar halfway
        frames(1);
        // The bar's value has to reach the controller within that one frame; otherwise the limits
        // below would be measured from some other starting point.
        ASSERT_NEAR(fc.snapshot().throttle, 0.5f, 0.02f);
        hold(in, true);
        seconds(0.6);
        hold(in, false);
        frames(1);
        const float lever = fc.snapshot().throttle;
        if (in.effect == Effect::throttle_up)
            EXPECT_GT(lever, 0.7f);
        else
            EXPECT_LT(lever, 0.3f);
        // Half a second without input tells a lever from a stick, which would have gone back to
        // its middle by now.
        seconds(0.5);
        EXPECT_NEAR(fc.snapshot().throttle, lever, 0.01f) << "let go, the lever stays";
        break;
    }
    case Effect::brakes: {
        // Rolling along, then the brake held: the wheels stop it and it does not back away.
        if (c.where == Activity::runway) {
            // The throttle stays where it is left, so letting go of Shift would keep the engine
            // pulling against the brakes. Ctrl is held half a second longer than Shift to bring
            // the lever all the way down.
            hold_key(Key::shift, 2.0);
            hold_key(Key::ctrl, 2.5);  // the lever back to idle
        } else {
            // Here the drive ends when the key is let go, so no second key is needed.
            hold_key(Key::up, 2.0);
        }
        const float rolling = c.where == Activity::runway ? plane().snapshot().speed : ground().speed;
        // Without real speed first, a vehicle that had not moved at all would pass as one that the
        // brakes had stopped.
        ASSERT_GT(rolling, 2.0f);
        hold(in, true);
        seconds(2.5);
        if (c.where == Activity::runway) {
            EXPECT_TRUE(plane().axes().brake);
            EXPECT_LT(plane().snapshot().speed, 0.5f) << "from " << rolling << " m/s";
        } else {
            EXPECT_TRUE(ground().input.brake);
            // Speed is negative backwards, so a mere upper limit would accept a vehicle that is
            // reversing. The limit on both sides, 0.3 around zero, does not.
            EXPECT_NEAR(ground().speed, 0.0f, 0.3f) << "from " << rolling << " m/s";
        }
        // Let go after the checks, because the brake flag is there to be seen only while the input
        // is held.
        hold(in, false);
        break;
    }
    case Effect::goes_on:
        if (c.where == Activity::goal) {
            press(in);
            EXPECT_FALSE(shown(pui().InstructionPanel)) << "the goal confirmed";
            EXPECT_TRUE(shown(pui().PlainInteriorPanel));
        } else if (c.where == Activity::cockpit) {
            // The test names no button: each press has to go to the one whose turn it is. A press
            // that was lost, or that hit the same button twice, would leave the plane not handed
            // over.
            for (int i = 0; i < 3; ++i) press(in);  // door, pressure, start: one press each
            EXPECT_TRUE(plane().active()) << "the plane handed over";
        } else {
            press(in);
            EXPECT_FALSE(shown(gm().SkipButton));
            EXPECT_TRUE(shown(gm().Level1interior)) << "in the cockpit, where the cut scene ends";
        }
        break;
    case Effect::next_view: {
        CameraViews& views = *engine().find_all<CameraViews>().front();
        // The next view depends on the current one, so the start has to be known: one press from
        // chase must give cockpit.
        ASSERT_EQ(views.view(), CameraViews::View::chase);
        press(in);
        EXPECT_EQ(views.view(), CameraViews::View::cockpit);
        break;
    }

    case Effect::steers_left:
    case Effect::steers_right: {
        // Up stays down while the input is tried. In the gamepad cases this means that the
        // keyboard drives while the stick steers, so the two have to work together.
        engine().input().push_key({Key::up, true});  // rolling, so the wheels can turn it
        seconds(1.5);
        // Copied before the turn. The new forward direction dotted with the old right is the sine
        // of the angle turned, positive to the right; the 0.02 asked for below is a little over
        // one degree.
        const glm::vec3 right = right_of(*ground().object);
        hold(in, true);
        seconds(1.0);
        // Taken while the input is still held, so that the copy of the driving input shows the
        // steering.
        const Ground after = ground();
        hold(in, false);
        engine().input().push_key({Key::up, false});
        const float sign = in.effect == Effect::steers_right ? 1.0f : -1.0f;
        EXPECT_EQ(after.input.steer, sign) << "+ right";
        EXPECT_GT(sign * glm::dot(after.object->forward(), right), 0.02f) << "it turned that way";
        break;
    }
    case Effect::drives_forward:
    case Effect::backs: {
        const Ground before = ground();
        // The backing input brakes first and reverses only then, so a vehicle that was still
        // rolling would spend part of the two seconds slowing down.
        ASSERT_NEAR(before.speed, 0.0f, 0.1f);
        // Copied now, since before.object goes on following the vehicle and would later give its
        // new place.
        const glm::vec3 at = before.object->position(), forward = before.object->forward();
        hold(in, true);
        seconds(2.0);
        const Ground after = ground();
        hold(in, false);
        const float sign = in.effect == Effect::drives_forward ? 1.0f : -1.0f;
        // Backing at -1 m/s gives -1 times -1, which is 1 and passes. The distance below is turned
        // round in the same way, so speed and movement must both agree with the input.
        EXPECT_GT(sign * after.speed, 0.5f);
        EXPECT_GT(sign * glm::dot(after.object->position() - at, forward), 0.5f);
        break;
    }

    case Effect::walks_forward:
    case Effect::walks_back:
    case Effect::turns_left:
    case Effect::turns_right: {
        // The robot's place and directions at the start are the fixed frame that all four
        // movements are measured in.
        const glm::vec3 at = robot().position(), forward = robot().forward(), right = right_of(robot());
        hold(in, true);
        seconds(0.5);
        // Asked while the input is held, and for the turns as well: turning on the spot counts as
        // walking too.
        EXPECT_TRUE(robot().get<RobotMover>()->walking()) << "the walk cycle plays";
        hold(in, false);
        frames(1);
        const glm::vec3 moved = robot().position() - at;
        switch (in.effect) {
        case Effect::walks_forward: EXPECT_GT(glm::dot(moved, forward), 0.5f); break;
        // Walking back has to cover less ground in the same half second than walking forward, 0.3
        // against 0.5.
        case Effect::walks_back: EXPECT_LT(glm::dot(moved, forward), -0.3f); break;
        // As with the steering, this is the sine of the angle turned, and 0.3 is about 17 degrees.
        // The sign is right as long as the turn stays under half a circle.
        case Effect::turns_left: EXPECT_LT(glm::dot(robot().forward(), right), -0.3f); break;
        // Only turns_right gets here, as the outer case lets in these four effects alone.
        default: EXPECT_GT(glm::dot(robot().forward(), right), 0.3f); break;
        }
        break;
    }
    }
}

TEST_P(ReadmeControls, EachDocumentedInputDoesWhatItsRowSays) {
    const Case& c = GetParam();
    SCOPED_TRACE(std::string(c.row->action) + " in " + activity_name(c.where));
    reach(c.where);
    // A failed assertion inside reach() ends only reach() itself. Without this line check() would
    // go on in an activity that was not reached and report misleading failures.
    if (HasFatalFailure()) return;
    check(c);
}

// Each case becomes a test of its own, so a broken key shows in the test's name and can be run
// alone by its filter, for example with *paused_key_escape_row2.
INSTANTIATE_TEST_SUITE_P(Table, ReadmeControls, ::testing::ValuesIn(cases()), case_name);

// The README's Controls table: its rows, with the keyboard and gamepad cells split into cells.
std::vector<std::vector<std::string>> readme_controls() {
    // NQ_SOURCE_DIR comes from the build. A file that cannot be opened gives no lines and so an
    // empty table, which the caller reports as missing.
    std::ifstream file(std::string(NQ_SOURCE_DIR) + "/README.md");
    std::vector<std::vector<std::string>> out;
    bool in_section = false;
    for (std::string line; std::getline(file, line);) {
        // The section runs from the exact heading "## Controls" to the next heading of that level.
        // Deeper headings start with "###" and do not end it.
        if (line.rfind("## ", 0) == 0) in_section = line == "## Controls";
        // A table line needs a space after its first bar, and that goes for the line of dashes
        // too: the caller counts it as the second row.
        if (!in_section || line.rfind("| ", 0) != 0) continue;
        std::vector<std::string> cells;
        // Drops the first bar, which would otherwise make an empty first cell. The last bar makes
        // no extra one, because getline finds nothing behind it: "| fly | | Q E | |" gives four
        // cells, the second and fourth blank.
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) {
            const auto b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
            // A cell of nothing but spaces has no first character to find and becomes an empty
            // string, which is how the caller recognises a row without keys.
            cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
        }
        out.push_back(cells);
    }
    return out;
}

// The keys a keyboard cell names: arrows, letters and capitalised key names; the rest is prose.
std::set<Key> keys_named(const std::string& cell, std::vector<std::string>& unknown) {
    // The words as the README spells them. A key under a new spelling needs an entry here before
    // its row can pass.
    static const std::map<std::string, Key> names = {
        {"←", Key::left},      {"→", Key::right},     {"↑", Key::up},      {"↓", Key::down},
        {"W", Key::w},         {"A", Key::a},         {"S", Key::s},       {"D", Key::d},
        {"Q", Key::q},         {"E", Key::e},         {"P", Key::p},       {"C", Key::c},
        {"Space", Key::space}, {"Shift", Key::shift}, {"Ctrl", Key::ctrl}, {"Escape", Key::escape},
        {"Enter", Key::enter}, {"F11", Key::f11},     {"Tab", Key::tab},
    };
    std::set<Key> keys;
    std::istringstream words(cell);
    // "Escape or P (Escape closes an open ad first)" gives Escape and P: "or" and the other small
    // words are skipped, "(Escape" loses its bracket, and the set drops the repeat.
    for (std::string w; words >> w;) {
        while (!w.empty() && std::string("(),:;").find(w.front()) != std::string::npos) w.erase(0, 1);
        while (!w.empty() && std::string("(),:;").find(w.back()) != std::string::npos) w.pop_back();
        if (w.empty() || w == "/") continue;
        // The arrows are several bytes long in UTF-8 and their first byte is 0x80 or more. The
        // casts are needed because char may be signed: the comparison would then fail for the
        // arrows, and isupper() must not be given a negative value.
        const bool key_like =
            static_cast<unsigned char>(w[0]) >= 0x80 || std::isupper(static_cast<unsigned char>(w[0]));
        if (!key_like) continue;
        // A capitalised word that is not in the map is handed back and not dropped, so a key that
        // the tests do not know cannot slip by. The prose in a keyboard cell therefore has to stay
        // in small letters.
        if (const auto k = names.find(w); k != names.end())
            keys.insert(k->second);
        else
            unknown.push_back(w);
    }
    return keys;
}

// Compares in both directions: the loop over the README finds rows and keys that are not tested,
// and the last line finds tested rows that the README lacks.
TEST(ReadmeControlsTable, TheTestedRowsAreTheReadmesRowsKeyForKey) {
    const auto readme = readme_controls();
    // The heading row, the line of dashes and at least one control; with fewer, readme[0] might
    // not exist.
    ASSERT_GE(readme.size(), 3u) << "no Controls table in README.md";
    EXPECT_EQ(readme[0], (std::vector<std::string>{"Action", "Touch / mouse", "Keyboard", "Gamepad"}));
    std::set<std::string> documented;
    // Starts behind the heading row and the line of dashes.
    for (std::size_t i = 2; i < readme.size(); ++i) {
        const auto& cells = readme[i];
        // A bar inside a cell's text would split it in two and fail here.
        ASSERT_EQ(cells.size(), 4u);
        const std::string& action = cells[0];
        SCOPED_TRACE(action);
        // Skipped before it is noted as documented, so a touch-only row put into rows() would fail
        // in the last check.
        if (cells[2].empty() && cells[3].empty()) continue;  // touch only
        documented.insert(action);
        // Matched by the whole action text, so a reworded action in the README has to be reworded
        // in rows() as well.
        const auto row = std::find_if(rows().begin(), rows().end(), [&](const Row& r) { return action == r.action; });
        ASSERT_NE(row, rows().end()) << "a README row with keys that no case presses";
        EXPECT_EQ(cells[2], row->keyboard);
        EXPECT_EQ(cells[3], row->gamepad);
        std::vector<std::string> unknown;
        const std::set<Key> named = keys_named(cells[2], unknown);
        EXPECT_TRUE(unknown.empty()) << "not keys of the game: " << ::testing::PrintToString(unknown);
        std::set<Key> pressed;
        // Inputs without a key are the gamepad's; for those the comparison of the cell's text
        // above has to do.
        for (const Control& c : row->controls)
            if (c.key != Key::none) pressed.insert(c.key);
        EXPECT_EQ(named, pressed) << "every key of the row is pressed, and only those";
    }
    // Catches a row taken out of the README, or stripped of its keys there, while its cases are
    // still in the table.
    for (const Row& r : rows()) EXPECT_TRUE(documented.count(r.action)) << "tested but not in the README: " << r.action;
}

}  // namespace
}  // namespace nq::test
