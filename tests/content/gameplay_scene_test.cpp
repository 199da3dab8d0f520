// The GamePlay scene as built: every reference the session needs is filled with a real object of
// the right kind, every list has its length, the screen's controls are bound, reachable and big
// enough to touch, and at each stage of a level the camera that should render does.
#include "session/gameplay_session.h"

#include "content/gameplay/airport_layout.h"
#include "platform/ads_service/ad_layout.h"
#include "session/level_table.h"
#include "platform/vehicles/chase_camera.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace nq::test {
namespace {

// The walk starts at the object itself, so an object counts as its own descendant. A null object
// gives false, which lets callers pass a reference that was not filled.
bool descends_from(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Counts direct children only; a checkpoint nested deeper in the level would not be counted.
int checkpoints_under(const SceneObject& level) {
    int n = 0;
    for (const SceneObject* c : level.children()) n += c->tag() == "checkpoint";
    return n;
}

// The shown camera with the highest priority; nullptr when two share it.
const SceneObject* rendering_camera(Engine& e) {
    const Camera* best = nullptr;
    bool tie = false;
    for (Camera* c : e.find_all<Camera>()) {
        // Hidden cameras are passed over first, so they can neither win nor cause a tie.
        if (!c->object().shown()) continue;
        // A higher priority also clears an earlier tie: priorities 5, 5, 9 give the camera with 9,
        // while 5, 9, 9 give nullptr.
        if (!best || c->priority > best->priority) {
            best = c;
            tie = false;
        } else if (c->priority == best->priority) {
            tie = true;
        }
    }
    // A tie is reported as no camera, because which of the two would render is then not settled by
    // their priorities.
    return best && !tie ? &best->object() : nullptr;
}

// Turns a missing camera into text, so that a failed comparison of names prints something readable
// instead of following a null pointer.
std::string name_of(const SceneObject* o) { return o ? o->name() : "(none, or a tie)"; }

// Unlike a fixture that builds in SetUp, this leaves the start to each test, which picks its own
// mode, level and plane. `scene` is filled once build() has been called.
struct GameplayContent : GameplaySession {
    GameplayScene scene;

    void build(const Selection& s = {}) {
        // Registered before start(), so that the start builds the scene through this function and
        // `scene` holds its objects. Later calls of start() in the same test go through it again.
        engine().register_scene(1, "GamePlay", [this](Engine& e) { scene = build_gameplay(e); });
        start(s);
    }
};

TEST_F(GameplayContent, EveryReferenceOfTheSessionIsFilled) {
    build();
    GameManager& m = gm();
    // The names are paired with the handles so that a failure can say which field is at fault.
    const std::pair<const char*, ObjectHandle> objects[] = {
        {"map01", m.map01},
        {"map02", m.map02},
        {"okBtn", m.okBtn},
        {"FlagBar", m.FlagBar},
        {"AltitudeBar", m.AltitudeBar},
        {"AirplaneBar", m.AirplaneBar},
        {"AirpalneJoyStick", m.AirpalneJoyStick},
        {"WalkJoystick", m.WalkJoystick},
        {"AirPlaneDriveCanvas", m.AirPlaneDriveCanvas},
        {"VehicleCanvas", m.VehicleCanvas},
        {"AirplanePanel", m.AirplanePanel},
        {"Robot", m.Robot},
        {"RobotCamera", m.RobotCamera},
        {"interiorCamera", m.interiorCamera},
        {"level6Cam", m.level6Cam},
        {"level7Cam", m.level7Cam},
        {"VehicleCam", m.VehicleCam},
        {"level7VehicleCam", m.level7VehicleCam},
        {"level5TruckBack", m.level5TruckBack},
        {"level5LargePlane", m.level5LargePlane},
        {"level5SmallAirPlane", m.level5SmallAirPlane},
        {"Level6Tanker", m.Level6Tanker},
        {"Level7PickUp", m.Level7PickUp},
        {"Level1Cam1Anim", m.Level1Cam1Anim},
        {"Level1Cam2Anim", m.Level1Cam2Anim},
        {"Level1VFrwdAnim", m.Level1VFrwdAnim},
        {"Level1VbackAnim", m.Level1VbackAnim},
        {"Level1Character", m.Level1Character},
        {"Level1interior", m.Level1interior},
        {"InstructionPanel", pui().InstructionPanel},
        {"PausePannel", pui().PausePannel},
        {"PlainInteriorPanel", pui().PlainInteriorPanel},
        {"DoorButtonAnination", pui().DoorButtonAnination},
        {"PressureButtonAnination", pui().PressureButtonAnination},
        {"StartButtonAnimation", pui().StartButtonAnimation},
        {"PlaneVehicleBack", pui().PlaneVehicleBack},
        {"DrivePlaneCanvas", pui().DrivePlaneCanvas},
        {"levek1CheckPoint", pui().levek1CheckPoint},
    };
    // Shared by the whole table: insert() reports false for an object already seen, which catches
    // two fields filled with the same object.
    std::set<const SceneObject*> distinct;
    for (const auto& [name, h] : objects) {
        EXPECT_TRUE(h.alive()) << name;
        EXPECT_TRUE(distinct.insert(h.get()).second) << name << " shares its object with another field";
    }
    // These references are to components, so they are checked for life apart from the table of
    // objects.
    EXPECT_TRUE(m.t_instructionText.alive() && m.t_timeText.alive() && m.LevelNoText.alive() && m.CoinText.alive());
    EXPECT_TRUE(m.typingSound.alive() && m.welcomeSound.alive() && pui().doorAudio.alive() &&
                pui().pressureAudio.alive());
    EXPECT_TRUE(pui().DoorBtn.alive() && pui().PressureBtn.alive() && pui().StartButton.alive());

    // Pointers to the session's own lists, so that one loop can check them all without copying.
    const std::pair<const char*, const std::vector<ObjectHandle>*> lists[] = {
        {"AirPlaneFly", &m.AirPlaneFly},
        {"AirPlaneCamera", &m.AirPlaneCamera},
        {"AirPlaneCameraParent", &m.AirPlaneCameraParent},
        {"AirplaneDrive", &m.AirplaneDrive},
        {"AirplaneDriveCamera", &m.AirplaneDriveCamera},
        {"AirplaneDriveCameraParent", &m.AirplaneDriveCameraParent},
        {"AirPlaneLandCutScene", &m.AirPlaneLandCutScene},
        {"LevelVehicleStand", &m.LevelVehicleStand},
        {"Level1StaticPlane", &m.Level1StaticPlane},
        {"mode1Level", &m.mode1Level},
        {"mode2Level", &m.mode2Level},
        {"mode2AirPlanePosition", &m.mode2AirPlanePosition},
        {"mode2CameraPosition", &m.mode2CameraPosition},
        {"mode1AirPlanePosition", &m.mode1AirPlanePosition},
        {"mode1CameraPosition", &m.mode1CameraPosition},
        {"AirplaneDrivePosition", &m.AirplaneDrivePosition},
        {"AirplaneDriveCameraPosition", &m.AirplaneDriveCameraPosition},
        {"rain_particles", &m.rain_particles},
        {"snow_particles", &m.snow_particles},
        {"RobotControllerButton", &m.RobotControllerButton},
    };
    // One of each plane, one of each level, and the fixed sets of start poses.
    const auto planes = static_cast<std::size_t>(saved::plane_count());
    // Level counts come from the game's own tables, so a level added there without its object and
    // its start poses fails here.
    const auto mode1 = static_cast<std::size_t>(saved::levels_in(1));
    const auto mode2 = static_cast<std::size_t>(saved::levels_in(2));
    // Three kinds of entry: a list that is not named here must have one object per plane, a number
    // above 0 is the exact length, and 0 stands for any length but empty. AirPlaneFly is therefore
    // one per plane, AirplaneDrivePosition is 3, and rain_particles needs at least one.
    const std::map<std::string, std::size_t> lengths = {
        {"mode1AirPlanePosition", 4},       {"mode1CameraPosition", 4},    {"AirplaneDrivePosition", 3},
        {"AirplaneDriveCameraPosition", 3}, {"rain_particles", 0},         {"snow_particles", 0},
        {"RobotControllerButton", 0},       {"mode1Level", mode1},         {"mode2Level", mode2},
        {"mode2AirPlanePosition", mode2},   {"mode2CameraPosition", mode2}};
    for (const auto& [name, list] : lists) {
        auto it = lengths.find(name);
        if (it == lengths.end())
            EXPECT_EQ(list->size(), planes) << name;
        else if (it->second)
            EXPECT_EQ(list->size(), it->second) << name;
        else
            EXPECT_FALSE(list->empty()) << name;
        // A new set for each list, so repeats are caught within a list while two lists may share
        // an object.
        std::set<const SceneObject*> own;
        for (const auto& h : *list) {
            EXPECT_TRUE(h.alive()) << name;
            EXPECT_TRUE(own.insert(h.get()).second) << name << " lists an object twice";
        }
    }
}

TEST_F(GameplayContent, ReferencesCarryWhatTheSessionUsesOnThem) {
    build();
    GameManager& m = gm();
    EXPECT_NE(m.AirplaneBar.get()->get<ScrollBar>(), nullptr);
    EXPECT_NE(m.AirpalneJoyStick.get()->get<Joystick>(), nullptr);
    ASSERT_NE(m.VehicleCanvas.get()->get<Canvas>(), nullptr);
    // The vehicle canvas has two switches. Its object is shown from the start while the Canvas
    // component is off, so the hand-over has just the component to enable.
    EXPECT_FALSE(m.VehicleCanvas.get()->get<Canvas>()->enabled()) << "enabled only at a vehicle hand-over";
    EXPECT_TRUE(m.VehicleCanvas.get()->shown());
    // The label is looked up by name below the bar, so renaming it in the builder breaks this.
    ASSERT_NE(m.FlagBar.get()->find_child("t_checkPoint"), nullptr);
    EXPECT_NE(m.FlagBar.get()->find_child("t_checkPoint")->get<TextLabel>(), nullptr);
    ASSERT_NE(m.AltitudeBar.get()->find_child("t_altitude"), nullptr);
    EXPECT_NE(m.AltitudeBar.get()->find_child("t_altitude")->get<TextLabel>(), nullptr);
    // The label's object is taken only if the reference is filled; otherwise a null pointer goes
    // in, and descends_from turns it into a failure.
    EXPECT_TRUE(descends_from(m.t_instructionText.get() ? &m.t_instructionText.get()->object() : nullptr,
                              pui().InstructionPanel.get()));
    EXPECT_TRUE(descends_from(m.okBtn.get(), pui().InstructionPanel.get()));
    // The buttons must lie under the cockpit panel, so that hiding the panel takes them with it.
    for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton})
        EXPECT_TRUE(descends_from(&b->get()->object(), pui().PlainInteriorPanel.get()));
    for (const auto& r : m.rain_particles) EXPECT_EQ(r.get()->get<ParticleEffect>()->kind, ParticleKind::rain);
    for (const auto& s : m.snow_particles) EXPECT_EQ(s.get()->get<ParticleEffect>()->kind, ParticleKind::snow);
    for (const auto& b : m.RobotControllerButton) EXPECT_NE(b.get()->get<Button>(), nullptr);

    // get_in_children accepts views built in different ways: in the stage test below, RobotCamera
    // renders under its own name, but Level1VFrwdAnim through an object called
    // Level1VFrwdAnim_camera.
    for (const ObjectHandle* cam : {&m.interiorCamera, &m.level6Cam, &m.level7Cam, &m.VehicleCam, &m.level7VehicleCam,
                                    &m.RobotCamera, &m.Level1Cam1Anim, &m.Level1Cam2Anim, &m.Level1VFrwdAnim,
                                    &m.Level1VbackAnim, &m.Level1Character, &m.Level1interior})
        EXPECT_NE(cam->get()->get_in_children<Camera>(), nullptr) << cam->get()->name() << " shows no view";
    // The plane lists run in parallel: index i must mean the same plane in the cameras, their
    // parents, the driven planes and the landing scenes.
    for (std::size_t i = 0; i < builtin_planes().size(); ++i) {
        const SceneObject& fly_cam = *m.AirPlaneCamera[i].get();
        EXPECT_NE(fly_cam.get<Camera>(), nullptr);
        ASSERT_NE(fly_cam.get<ChaseCamera>(), nullptr);
        // A chase camera with the target of another index would follow a plane that is not being
        // flown.
        EXPECT_EQ(fly_cam.get<ChaseCamera>()->target.get(), m.AirPlaneFly[i].get());
        EXPECT_FALSE(fly_cam.get<ChaseCamera>()->enabled()) << "the session enables it at the hand-over";
        // The camera must hang under the parent with the same index, since the session handles the
        // two as a pair.
        EXPECT_TRUE(descends_from(&fly_cam, m.AirPlaneCameraParent[i].get()));
        EXPECT_NE(m.AirplaneDriveCamera[i].get()->get<Camera>(), nullptr);
        EXPECT_TRUE(descends_from(m.AirplaneDriveCamera[i].get(), m.AirplaneDriveCameraParent[i].get()));
        EXPECT_NE(m.AirPlaneLandCutScene[i].get()->get_in_children<Camera>(), nullptr);
        EXPECT_TRUE(descends_from(m.LevelVehicleStand[i].get(), m.Level1StaticPlane[i].get()));
    }
}

TEST_F(GameplayContent, EachLevelHoldsTheCheckpointsItsGoalNeeds) {
    build();
    GameManager& m = gm();
    for (int level = 1; level <= saved::levels_in(1); ++level) {
        // Levels are numbered from 1 and lists from 0, hence the - 1: level 7 is entry 6.
        const SceneObject& mode1 = *m.mode1Level[level - 1].get();
        // The row may hold no checkpoint count. Where there is one, the level must have exactly
        // that many; where there is none, at least one checkpoint is still needed.
        const auto goal = m.levelTable.row(1, level)->checkpoints;
        if (goal)
            EXPECT_EQ(checkpoints_under(mode1), *goal) << "mode 1 level " << level;
        else
            EXPECT_GE(checkpoints_under(mode1), 1) << "mode 1 level " << level << " is finished at a checkpoint";
    }
    for (int level = 1; level <= saved::levels_in(2); ++level) {
        const SceneObject& mode2 = *m.mode2Level[level - 1].get();
        // Here the count is compared without being unwrapped. An empty value equals no number, so
        // each mode 2 row has to state its count.
        EXPECT_EQ(checkpoints_under(mode2), m.levelTable.row(2, level)->checkpoints) << "mode 2 level " << level;
        for (const SceneObject* c : mode2.children()) {
            const glm::vec3 at = c->position();
            // The higher of ground and sea is taken as the surface. Over a sea bed at -20 with the
            // sea at 0, a ring must be at 12 or above, not at -8.
            const float below = std::max(scene.world.airport.ground_height(at.x, at.z), scene.world.airport.sea_level);
            EXPECT_GE(at.y - below, 12.0f) << "mode 2 rings are in the air";
            const AirportConfig& island = scene.world.airport.config;
            // Height is dropped, leaving the offset from the island's centre in x and z.
            const glm::vec2 off = glm::vec2(c->position().x, c->position().z) - island.island_centre;
            // Dividing by the half size makes 1 the rim of an ellipse round the island, and up to
            // 1.5 is allowed. With half sizes of 400 and 200, an offset of 500 and 100 becomes
            // 1.25 and 0.5, a length of about 1.35, and passes.
            EXPECT_LT(glm::length(off / island.island_half_size), 1.5f) << "and near the island";
        }
    }
    EXPECT_TRUE(descends_from(m.level7Cam.get(), m.mode1Level[6].get())) << "level 7's intro view shows with it";
}

// Scenery far off is drawn coarser or left out; nothing of a level (a ring, a pad, a goal) is
// scenery, so however far or small it is, it is drawn whenever it is in view.
TEST_F(GameplayContent, NothingOfALevelIsLeftOutFarOff) {
    build();
    GameManager& m = gm();
    // The roots of the levels in both modes, against which each scenery object is tested.
    std::vector<const SceneObject*> levels;
    for (int level = 1; level <= saved::levels_in(1); ++level) levels.push_back(m.mode1Level[level - 1].get());
    for (int level = 1; level <= saved::levels_in(2); ++level) levels.push_back(m.mode2Level[level - 1].get());
    int scenery = 0;
    for (const SceneObject* o : engine().objects()) {
        const MeshRenderer* r = o->get<MeshRenderer>();
        if (!r || !r->scenery) continue;
        ++scenery;
        // The tag is looked for on the object and on everything above it, since a ring's mesh may
        // sit below the object that carries the tag.
        for (const SceneObject* a = o; a; a = a->parent()) ASSERT_NE(a->tag(), "checkpoint") << o->name();
        for (const SceneObject* l : levels) ASSERT_FALSE(descends_from(o, l)) << o->name() << " under " << l->name();
    }
    // Guards the loop itself: if nothing were marked as scenery, the checks above would pass
    // without having looked at anything.
    EXPECT_GT(scenery, 100) << "the ground, trees, buildings and clouds are scenery";
}

TEST_F(GameplayContent, PlanesStartOnTheRunwayExceptOnTheApproachLevels) {
    build();
    GameManager& m = gm();
    const glm::vec4 runway = scene.world.airport.runway_rect;  // min x, min z, max x, max z
    // The four components are read as min x, min z, max x and max z, so x pairs with z and y with
    // w. A height within 0.5 of 0 counts as standing on the ground.
    auto on_runway = [&](const ObjectHandle& h) {
        const glm::vec3 p = h.get()->position();
        return p.x > runway.x && p.x < runway.z && std::abs(p.y) < 0.5f && p.z > runway.y && p.z < runway.w;
    };
    for (const auto& pose : m.mode2AirPlanePosition) EXPECT_TRUE(on_runway(pose)) << pose.get()->name();
    // The start poses of mode 1 do not follow level numbers: entries 0, 1, 2 and 3 serve levels 2,
    // 3, 8 and 9.
    EXPECT_TRUE(on_runway(m.mode1AirPlanePosition[0])) << "level 2";
    EXPECT_TRUE(on_runway(m.mode1AirPlanePosition[2])) << "level 8";
    EXPECT_GT(m.mode1AirPlanePosition[1].get()->position().y, 50.0f) << "level 3 starts on the approach";
    EXPECT_GT(m.mode1AirPlanePosition[3].get()->position().y, 50.0f) << "level 9 starts on the approach";
}

TEST_F(GameplayContent, EveryButtonIsBoundOnScreenAndBigEnoughToTouch) {
    build();
    // Everything a screen can show, at once.
    for (SceneObject* o : engine().objects())
        if (o->get<Widget>() || o->get<Canvas>()) {
            // A canvas has a switch of its own beside its object's, so both are turned on.
            o->show();
            if (auto* c = o->get<Canvas>()) c->set_enabled(true);
        }
    // A second pass shows everything above each widget too, because a plain holder that is neither
    // widget nor canvas may still be hidden and would hide what it holds.
    for (SceneObject* o : engine().objects())
        if (o->get<Widget>() || o->get<Canvas>())
            for (SceneObject* a = o; a; a = a->parent()) a->show();
    // Layout has to come after the showing, so that the rectangles measured below belong to the
    // full set of controls.
    app.ui().layout(engine());

    // These are exempt from the rule that a button must have something bound to its press. They
    // still have to meet the size and screen limits, and a new button of this kind needs its name
    // added here.
    const std::set<std::string> hold_controls{
        "robot_forward",    "robot_back",        "robot_left",        "robot_right",
        "taxi_left",        "taxi_right",        "taxi_brake",        "taxi_throttle",
        "level1_taxi_left", "level1_taxi_right", "level1_taxi_brake", "level1_taxi_throttle",
        "vehicle_left",     "vehicle_right",     "vehicle_brake",     "vehicle_throttle"};
    int buttons = 0;
    for (Button* b : engine().find_all<Button>()) {
        ++buttons;
        const std::string& name = b->object().name();
        const Widget::Rect r = widget_rect(b->object());
        // Measured in units of the reference screen, the same ones in which the edges are checked
        // below, so the result does not depend on the size of the window.
        EXPECT_GE(r.extent().x, 48.0f) << name;
        EXPECT_GE(r.extent().y, 48.0f) << name;
        EXPECT_GE(r.min.x, 0.0f) << name;
        EXPECT_GE(r.min.y, 0.0f) << name;
        EXPECT_LE(r.max.x, ui_reference_size.x) << name;
        EXPECT_LE(r.max.y, ui_reference_size.y) << name;
        if (!hold_controls.count(name)) {
            EXPECT_TRUE(b->on_press) << name << " does nothing";
            EXPECT_FALSE(b->operation.empty()) << name;
        }
    }
    // Makes sure that the loop saw a real set of buttons and did not pass on a scene with hardly
    // any.
    EXPECT_GT(buttons, 20);

    // Fetches the operation bound to a button by the object's name; the object must exist and
    // carry a Button.
    auto op = [&](const char* name) { return engine().find(name)->get<Button>()->operation; };
    EXPECT_EQ(op("okBtn"), "PressOk");
    EXPECT_EQ(op("PauseButton"), "PauseGame");
    EXPECT_EQ(op("resume_button"), "ResumeGame");
    EXPECT_EQ(op("retry_button"), "PressRetryButton");
    EXPECT_EQ(op("menu_button"), "GotoMenu");
    // The three panels must list their buttons in the same order, door, pressure, start, because
    // tests and hints address them by position.
    for (const StartupButtons* set : {&scene.hud.cockpit, &scene.hud.plane_panel, &scene.cutscenes.interior_buttons}) {
        const char* ops[] = {"pressDoor", "pressPressure", "pressStart"};
        const char* captions[] = {"DOOR", "PRESSURE", "START"};
        for (int i = 0; i < 3; ++i) {
            const Button& b = *set->buttons[static_cast<size_t>(i)].get();
            EXPECT_EQ(b.operation, ops[i]);
            EXPECT_EQ(b.object().get_in_children<TextLabel>()->text, captions[i]);
            // Each hint must lie under its own set's panel, so that it closes along with it.
            EXPECT_TRUE(descends_from(set->hints[static_cast<size_t>(i)].get(), set->panel.get()));
        }
    }
}

TEST_F(GameplayContent, FlightScreenPutsEachPieceWhereThePlayerLooksForIt) {
    // Mode 2, level 1 is used because it puts up the whole flight screen. The layout must run
    // before any rectangle is read.
    build({2, 1});
    app.ui().layout(engine());
    // A box in which a widget's centre has to lie, with the edges included. It leaves room to
    // shift a widget without letting it change sides.
    struct Where {
        const char* name;
        float x0, x1, y0, y1;
    };  // the widget's centre lies in this box
    const Where places[] = {
        {"t_timeText", 560, 720, 0, 100},                                                  // top centre
        {"LevelBadge", 0, 260, 0, 100},                                                    // top left
        {"CoinBadge", 0, 260, 80, 180},           {"PauseButton", 1120, 1280, 0, 120},     // top right
        {"FlagBar", 1000, 1280, 100, 200},                                                 // down the right side
        {"AltitudeBar", 1000, 1280, 170, 280},    {"AirpalneJoyStick", 0, 400, 400, 720},  // bottom left
        {"AirplaneBar", 1080, 1280, 300, 720},                                             // bottom right
        {"InstructionPanel", 540, 740, 260, 460},                                          // centred
    };
    for (const Where& w : places) {
        // The centre is tested and not the corners, so a large widget may reach beyond its box.
        const glm::vec2 c = widget_rect(*engine().find(w.name)).centre();
        EXPECT_TRUE(c.x >= w.x0 && c.x <= w.x1 && c.y >= w.y0 && c.y <= w.y1) << w.name << " at " << c.x << "," << c.y;
    }
    // In flight nothing covers the controls.
    confirm_goal();
    // The start-up chain must be run in this order, door, pressure, start; a step out of turn does
    // nothing, as the plane panel test shows.
    pui().pressDoor();
    pui().pressPressure();
    pui().pressStart();
    // One frame lets the change of screens take effect before touches are tried.
    frames(1);
    for (const char* control : {"PauseButton", "AirpalneJoyStick", "AirplaneBar"}) {
        SceneObject* o = engine().find(control);
        // Asks the interface what a touch at the control's centre would reach. Any other component
        // in the answer means that something lies on top.
        Component* hit = app.ui().hit(widget_rect(*o).centre());
        EXPECT_TRUE(hit && &hit->object() == o) << control << " is covered";
    }
}

TEST_F(GameplayContent, PlanePanelButtonsFollowTheChainAndHandOverTheTaxiablePlane) {
    // Plane 6 is chosen so that a hand-over which always used the first plane would be noticed.
    build({1, 4, 6});
    confirm_goal();
    // The panel comes up some time after the goal is confirmed, and by 12.1 s it must be there;
    // the next check is fatal because the taps need it.
    seconds(12.1);
    const StartupButtons& set = scene.hud.plane_panel;
    ASSERT_TRUE(shown(set.panel));
    // Start and pressure are tapped first on purpose. Neither may move the chain on, so the door's
    // hint must still be showing.
    tap(set.buttons[2]);
    tap(set.buttons[1]);
    EXPECT_FALSE(shown(gm().AirplaneDrive, 6)) << "start and pressure before the door do nothing";
    EXPECT_TRUE(shown(set.hints[0]));
    // With the door pressed, its hint gives way to the one for pressure, so one hint at a time
    // leads the player.
    tap(set.buttons[0]);
    EXPECT_TRUE(shown(set.hints[1]));
    EXPECT_FALSE(shown(set.hints[0]));
    tap(set.buttons[1]);
    tap(set.buttons[2]);
    EXPECT_TRUE(shown(gm().AirplaneDrive, 6));
    EXPECT_TRUE(shown(gm().AirPlaneDriveCanvas));
    EXPECT_FALSE(shown(set.panel)) << "the plane panel closes at the start";
    // The view must pass to the camera with the same index as the plane, and no other shown camera
    // may share its priority.
    EXPECT_EQ(rendering_camera(engine()), gm().AirplaneDriveCamera[6].get());
}

TEST_F(GameplayContent, TheRightCameraRendersAtEachStageOfALevel) {
    // Mode 1, level 1: the robot, the cut scene, the cockpit, then the taxiing plane.
    build({1, 1, 2});
    GameManager& m = gm();
    // A frame is run before the camera is read, so that the scene has settled after its start.
    frames(1);
    EXPECT_EQ(name_of(rendering_camera(engine())), "RobotCamera");
    confirm_goal();
    // The test sets up by hand what has to be in place when the robot's walk ends: the first view
    // is shown and the robot's buttons are hidden before the cut scene is started.
    m.Level1Cam1Anim->show();
    for (const auto& b : m.RobotControllerButton) b.get()->hide();
    m.showLevel1CutScene();
    frames(1);
    EXPECT_EQ(name_of(rendering_camera(engine())), "Level1Cam1Anim");
    // The waits add up. The views are read at about 6, 13, 19, 34 and 39 s after the cut scene
    // begins, each at a moment inside its own stage, so a change to the length of one stage can
    // upset the later checks.
    seconds(6.0);
    EXPECT_EQ(name_of(rendering_camera(engine())), "Level1Cam2Anim");
    seconds(7.0);
    EXPECT_EQ(name_of(rendering_camera(engine())), "Level1VFrwdAnim_camera");
    seconds(6.0);
    EXPECT_EQ(name_of(rendering_camera(engine())), "Level1Character_camera");
    seconds(15.0);
    EXPECT_EQ(name_of(rendering_camera(engine())), "Level1VbackAnim_camera");
    seconds(5.0);
    EXPECT_EQ(name_of(rendering_camera(engine())), "Level1interior_camera");
    const StartupButtons& inside = scene.cutscenes.interior_buttons;
    // Tapped in list order, which is the order that the chain accepts.
    for (int i = 0; i < 3; ++i) tap(inside.buttons[static_cast<size_t>(i)]);
    // The suffix is the plane index from build({1, 1, 2}).
    EXPECT_EQ(name_of(rendering_camera(engine())), "AirplaneDriveCamera_2");
    EXPECT_TRUE(shown(pui().DrivePlaneCanvas));
    EXPECT_FALSE(shown(inside.panel)) << "the cockpit's buttons close at the start";

    // A start and the camera expected to render `at` seconds after it.
    struct Stage {
        Selection s;
        double at;
        const char* camera;
    };
    // Levels 6 and 7 appear twice, at 0.1 s for the opening view and at 8.1 s for the vehicle's
    // camera, so the change between them must have happened in that time.
    const Stage stages[] = {
        {{2, 1, 5}, 0.1, "interiorCamera"}, {{1, 2, 5}, 0.1, "AirPlaneCamera_5"}, {{1, 3, 5}, 0.1, "interiorCamera"},
        {{1, 4, 5}, 0.1, "landing_camera"}, {{1, 6, 5}, 0.1, "level6Cam"},        {{1, 6, 5}, 8.1, "VehicleCam"},
        {{1, 7, 5}, 0.1, "level7Cam"},      {{1, 7, 5}, 8.1, "level7VehicleCam"},
    };
    for (const Stage& st : stages) {
        // Every row starts the session anew, so no row depends on the state in which the one
        // before it ended.
        start(st.s);
        seconds(st.at);
        EXPECT_EQ(name_of(rendering_camera(engine())), st.camera)
            << "mode " << st.s.mode << " level " << st.s.level << " at " << st.at << " s";
    }
    // The flight camera takes over from the cockpit once the chain is complete; the first row of
    // the table above has the same start showing interiorCamera.
    start({2, 1, 5});
    pui().PressOk();
    pui().pressDoor();
    pui().pressPressure();
    pui().pressStart();
    frames(1);
    EXPECT_EQ(name_of(rendering_camera(engine())), "AirPlaneCamera_5") << "mode 2 after the start";
}

// A thumb's width (80 px at 720 p) lies between the interstitial's close control and the flight
// screen's pause and view buttons (and the pause panel's resume).
TEST_F(GameplayContent, AdCloseControlLiesAThumbAwayFromThePauseAndViewButtons) {
    // The scene is not needed here, so the session is started without build().
    start({1, 3});
    const AdRect close = ad_close_rect();
    // Shortest distance between two rectangles. On each axis the gap is 0 where they overlap, and
    // otherwise the space between the facing edges. Gaps of 60 across and 80 down give 100.
    const auto gap = [](const AdRect& a, const Widget::Rect& b) {
        const float dx = std::max({0.0f, b.min.x - (a.pos.x + a.size.x), a.pos.x - b.max.x});
        const float dy = std::max({0.0f, b.min.y - (a.pos.y + a.size.y), a.pos.y - b.max.y});
        return std::sqrt(dx * dx + dy * dy);
    };
    // The view button is shown by hand, since the flight that would bring it up has not begun.
    for (const Button* b : engine().find_all<Button>())
        if (b->object().name() == "CameraButton") b->object().show();  // as in flight
    // Pausing brings up the panel with the resume button, and the layout must follow it so that
    // the button's rectangle is current.
    pui().PauseGame();
    app.ui().layout(engine());
    int checked = 0;
    for (const Button* b : engine().find_all<Button>()) {
        const std::string& name = b->object().name();
        if (name != "PauseButton" && name != "CameraButton" && name != "resume_button") continue;
        ++checked;
        EXPECT_GE(gap(close, widget_rect(b->object())), 80.0f) << name;
    }
    // Exactly one of each of the three buttons must have been measured; a renamed button would
    // otherwise drop out of the test unnoticed.
    EXPECT_EQ(checked, 3);
}

}  // namespace
}  // namespace nq::test
