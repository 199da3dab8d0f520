// Every mission object and vehicle component of the GamePlay scene, as built: each field it reads
// holds a live object of the right kind, lists are as long as the plane list, and the objects the
// finishes switch are real, distinct and start hidden where the finish shows them.
#include "session/gameplay_session.h"

#include "content/gameplay/prop_spin.h"
#include "content/mission_objects.h"
#include "content/planes/plane_model.h"
#include "mission/l7_end.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/car_engine_sound.h"
#include "platform/vehicles/car_user_control.h"
#include "platform/vehicles/chase_camera.h"
#include "platform/vehicles/flight_controller.h"
#include "platform/vehicles/robot_mover.h"
#include "platform/vehicles/vehicle_controller.h"

#include <algorithm>

namespace nq::test {
namespace {

// Builds the real scene for each test and keeps what build_gameplay returned, so that fields found
// through the engine can be compared with the objects the builder says it made.
struct MissionFields : GameplaySession {
    GameplayScene scene;
    void SetUp() override {
        // The builder has to be registered before start(), which brings the scene up. It captures
        // `this`, so `scene` is refilled whenever the engine builds GamePlay.
        engine().register_scene(1, "GamePlay", [this](Engine& e) { scene = build_gameplay(e); });
        start({2, 1, 0});
    }
    // Looks through the whole scene for components of one type. An empty result makes a loop over
    // it pass without checking anything, which is why the tests pair such loops with a count or an
    // emptiness check.
    template <class T>
    std::vector<T*> all() {
        return engine().find_all<T>();
    }
};

// An empty list counts as a failure, so a path or list that the builder forgot to fill does not
// pass as having no dead handles.
bool alive_all(const std::vector<ObjectHandle>& list) {
    for (const auto& h : list)
        if (!h.alive()) return false;
    return !list.empty();
}
// The handle is tested for life before get() is used on it, and the object must carry a Button,
// not merely exist.
bool buttons_alive(const DirectionButtons& b) {
    for (const ObjectHandle* h : {&b.left, &b.right, &b.forward, &b.back})
        if (!h->alive() || !h->get()->get<Button>()) return false;
    return true;
}
// Body and collider have to sit on the object itself. A kinematic body is moved by code and not by
// forces, which the vehicles need because their controllers set the pose.
bool kinematic(const SceneObject& o) {
    const RigidBody* rb = o.get<RigidBody>();
    return rb && rb->is_kinematic() && o.get<Collider>();
}

TEST_F(MissionFields, EveryFlyablePlaneFliesFromTheHudAndCountsItsRings) {
    const auto players = all<Player>();
    // One Player for each plane in the built-in list; a plane added there without its component
    // stops the test here.
    ASSERT_EQ(players.size(), builtin_planes().size());
    for (Player* p : players) {
        const std::string name = p->object().name();
        SCOPED_TRACE(name);
        // The component's reference to the plane must lead back to the object it sits on, not to
        // another plane of the list.
        EXPECT_EQ(p->airplane.get(), &p->object());
        EXPECT_TRUE(p->air_camera.alive());
        // Every Player holds the cut scenes of the whole plane list, not just its own, so both
        // lists must be as long as that list.
        EXPECT_EQ(p->flyCutScene.size(), builtin_planes().size());
        EXPECT_EQ(p->landCutScene.size(), builtin_planes().size());
        EXPECT_TRUE(alive_all(p->flyCutScene) && alive_all(p->landCutScene));
        EXPECT_EQ(p->t_checkpoint.get(), scene.hud.checkpoint_text.get()) << "the HUD's t_checkPoint";
        EXPECT_TRUE(p->blastParticle.alive() && p->starParticle.alive() && p->m_checkpoint.alive());
        EXPECT_EQ(p->blastParticle.get()->kind, ParticleKind::explosion);
        EXPECT_EQ(p->starParticle.get()->kind, ParticleKind::sparkle);
        EXPECT_TRUE(kinematic(p->object())) << "the flight controller owns the pose";
        const FlightController* fc = p->object().get<FlightController>();
        ASSERT_NE(fc, nullptr);
        // The controller must read the same joystick and throttle bar that the session shows and
        // hides; a second copy would leave the player steering nothing.
        EXPECT_EQ(fc->joystick.get(), gm().AirpalneJoyStick.get());
        EXPECT_EQ(fc->throttle_bar.get(), gm().AirplaneBar.get());
        const auto& fly = gm().AirPlaneFly;
        // Finds the plane's place in the session's list by object identity. That place is then
        // used as an index into the plane records, so both lists must keep the same order: the
        // third plane flies by records[2].
        const auto at =
            std::find_if(fly.begin(), fly.end(), [&](const ObjectHandle& h) { return h.get() == &p->object(); });
        // Fatal on purpose, because the next check computes an index from `at`.
        ASSERT_NE(at, fly.end()) << "not in the session's plane list";
        EXPECT_EQ(fc->params, flight_params(scene.planes.records[static_cast<std::size_t>(at - fly.begin())].flight))
            << "it flies by the figures of its place in the plane list";
        // Propellers turn with its throttle (jets have none).
        for (SceneObject* prop : plane_props(*p->object().find_child("model"))) {
            // The spin must follow this very plane; tied to another one, the propeller would turn
            // with a throttle that the player is not using.
            const PropSpin* spin = prop->get<PropSpin>();
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->plane.get(), &p->object());
        }
    }
    // The fly-away scenes must start hidden, and each needs its mover and a camera below it, since
    // showing the scene is what puts both to work.
    for (std::size_t i = 0; i < scene.planes.fly_away_cut_scene.size(); ++i) {
        SceneObject& cut = *scene.planes.fly_away_cut_scene[i].get();
        EXPECT_FALSE(cut.shown());
        PlaneMove* move = cut.get_in_children<PlaneMove>();
        ASSERT_NE(move, nullptr) << cut.name() << " has no mover to end the level";
        EXPECT_TRUE(move->target.alive() && move->baloon1.alive() && move->baloon2.alive() && move->baloon3.alive());
        EXPECT_GT(move->speed, 30.0f);
        EXPECT_NE(cut.get_in_children<Camera>(), nullptr);
    }
}

TEST_F(MissionFields, EveryDrivenVehicleHasItsFinishAndItsControls) {
    const auto finishes = all<levelComplete>();
    // One finish for each taxiing plane plus the tanker and the pickup, so a list of 7 planes
    // gives 9.
    ASSERT_EQ(finishes.size(), builtin_planes().size() + 2) << "taxiing planes, tanker, pickup";
    for (levelComplete* lc : finishes) {
        SceneObject& v = lc->object();
        SCOPED_TRACE(v.name());
        for (const ObjectHandle* h : {&lc->camera_parent, &lc->standPlane, &lc->truckAnimFrwd, &lc->truckAnimBack,
                                      &lc->charLand, &lc->l7Truck, &lc->driveCanvas, &lc->l7CutScene, &lc->driveCamera})
            EXPECT_TRUE(h->alive());
        EXPECT_TRUE(lc->t_checkpoint.alive() && lc->blastParticle.alive() && lc->starParticle.alive() &&
                    lc->m_checkpoint.alive());
        // These three are plain pointers and not handles, so they are tested for null instead of
        // for life.
        EXPECT_TRUE(lc->engineSound && lc->carDrive && lc->userControl);
        // A finish switches these parts off. If one belonged to another vehicle, that one would
        // stop and this one would drive on.
        for (const Component* c : {lc->engineSound, lc->carDrive, lc->userControl})
            EXPECT_EQ(&c->object(), &v) << "the parts it switches off are the vehicle's own";
        EXPECT_TRUE(kinematic(v));
        // Vehicles come with one of two sets of controls: CarUserControl with a CarController and
        // an engine sound beside it, or a VehicleController that holds the direction buttons
        // itself.
        if (const auto* user = v.get<CarUserControl>()) {
            EXPECT_TRUE(buttons_alive(user->buttons));
            EXPECT_NE(v.get<CarController>(), nullptr);
            EXPECT_NE(v.get<CarEngineSound>(), nullptr);
        } else {
            const auto* vc = v.get<VehicleController>();
            ASSERT_NE(vc, nullptr);
            EXPECT_TRUE(buttons_alive(vc->buttons));
        }
    }
    // What the finishes show starts hidden; the cargo cut scene carries the level's ending.
    for (const ObjectHandle* h : {&scene.levels.stand_plane, &scene.levels.truck_forward, &scene.levels.truck_back,
                                  &scene.levels.crew, &scene.levels.cargo_cut_scene, &scene.hud.cargo_slider})
        EXPECT_FALSE(h->get()->shown()) << h->get()->name();
    l7End* end = scene.levels.cargo_cut_scene.get()->get_in_children<l7End>();
    ASSERT_NE(end, nullptr);
    // The ending has to drive the HUD's own cargo slider, the same object that was checked as
    // hidden just above.
    EXPECT_EQ(end->slider.get(), scene.hud.cargo_slider.get());
    EXPECT_NE(scene.hud.cargo_slider.get()->get<Slider>(), nullptr);
}

TEST_F(MissionFields, CrashPartsRobotAndWalkersAreFilled) {
    const auto parts = all<BodyCollided>();
    // Three parts per plane, from the flown plane's wings, its tail and the taxied plane's wings,
    // plus the tank and the load: 7 planes give 23.
    EXPECT_EQ(parts.size(), 3 * builtin_planes().size() + 2)
        << "the wings of the flown and the taxied planes, the flown planes' tails, the tank, the load";
    for (BodyCollided* b : parts) {
        EXPECT_TRUE(b->blastParticle.alive()) << b->object().name();
        EXPECT_NE(b->object().get<Collider>(), nullptr);
        // The body is looked for on the direct parent, so a crash part must hang right under its
        // vehicle and not deeper in the model.
        const SceneObject* body = b->object().parent();
        EXPECT_TRUE(body && body->get<RigidBody>()) << b->object().name() << " belongs to a vehicle's body";
    }

    const auto robots = all<RobotControl>();
    ASSERT_EQ(robots.size(), 1u);
    // The robot's control and the session must share one cut-scene object, because both refer to
    // the first camera of level 1.
    EXPECT_EQ(robots[0]->l1Cam1Anim.get(), gm().Level1Cam1Anim.get());
    EXPECT_EQ(&robots[0]->object(), gm().Robot.get());
    EXPECT_TRUE(kinematic(robots[0]->object()));
    const auto* mover = robots[0]->object().get<RobotMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(buttons_alive(mover->buttons));

    for (RobotWalk* w : all<RobotWalk>()) EXPECT_TRUE(alive_all(w->path)) << w->object().name();
    // Checked apart from the loop above, which would pass without a word if no walker had been
    // built.
    EXPECT_FALSE(all<RobotWalk>().empty()) << "the level-1 pilot walks to the stairs";
    const auto trucks = all<TruckAnim>();
    EXPECT_EQ(trucks.size(), 2u);
    for (TruckAnim* t : trucks) {
        // Wheels are checked along with the path, since an empty list of either fails alive_all.
        EXPECT_TRUE(alive_all(t->path) && alive_all(t->wheels)) << t->object().name();
        EXPECT_GT(t->speed, 0.0f);
    }
    for (CharLoad* c : all<CharLoad>()) EXPECT_TRUE(alive_all(c->path) && c->speed > 0.0f) << c->object().name();
    for (CharWalk* c : all<CharWalk>()) EXPECT_TRUE(alive_all(c->path) && c->speed > 0.0f) << c->object().name();
    for (pathFollower* f : all<pathFollower>()) EXPECT_TRUE(alive_all(f->path)) << f->object().name();
    for (pathFollower2* f : all<pathFollower2>()) {
        EXPECT_TRUE(alive_all(f->path)) << f->object().name();
        // The second kind of follower needs an agent beside it to walk on the navigation mesh; the
        // first kind is not held to that.
        EXPECT_NE(f->object().get<NavAgent>(), nullptr);
    }
    EXPECT_FALSE(all<CharLoad>().empty() || all<CharWalk>().empty() || all<pathFollower>().empty() ||
                 all<pathFollower2>().empty());
}

TEST_F(MissionFields, AmbientMotionIsFilledAndTheNavigationMeshIsBuilt) {
    const auto clouds = all<CloudsGenerator>();
    // Fatal, as the checks below read clouds[0].
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_TRUE(alive_all(clouds[0]->CloudTemplates));
    // The pointer must be known to be set before the width is read from it.
    ASSERT_NE(clouds[0]->HeightMap, nullptr) << "the cloud map was not read";
    EXPECT_GT(clouds[0]->HeightMap->width, 0);
    EXPECT_GT(clouds[0]->object().children().size(), 10u) << "the field was laid out at set-up";
    const auto seas = all<water_movement>();
    ASSERT_EQ(seas.size(), 1u);
    EXPECT_EQ(&seas[0]->object(), scene.world.sea.get());
    EXPECT_EQ(seas[0]->object().tag(), "water");
    EXPECT_NE(seas[0]->object().get<MeshRenderer>(), nullptr);
    ASSERT_EQ(all<Rotator>().size(), 1u);
    EXPECT_EQ(&all<Rotator>()[0]->object(), scene.world.radar.get());
    EXPECT_FALSE(all<RotationObject>().empty());
    // The three angles are added up, so a rotator must have a sum other than 0: 0, 5, 0 passes,
    // while 10, -10, 0 counts as standing still.
    for (RotationObject* r : all<RotationObject>())
        EXPECT_NE(r->xAngle + r->yAngle + r->zAngle, 0.0f) << r->object().name();
    for (ChaseCamera* c : all<ChaseCamera>()) EXPECT_TRUE(c->target.alive()) << c->object().name();
    EXPECT_NE(app.nav().mesh(), nullptr) << "the apron's walkers have a mesh to walk on";

    // The walkers walk: the passengers over the mesh, the crew and the carts along their rounds.
    std::vector<std::pair<SceneObject*, glm::vec3>> movers;
    // Starting positions are copied before time runs, to be compared with where the same objects
    // stand afterwards.
    for (pathFollower2* f : all<pathFollower2>()) movers.emplace_back(&f->object(), f->object().position());
    // Hidden walkers are left out, since they are not expected to move until their scene is shown.
    for (CharWalk* c : all<CharWalk>())
        if (c->object().shown()) movers.emplace_back(&c->object(), c->object().position());
    for (pathFollower* f : all<pathFollower>()) movers.emplace_back(&f->object(), f->object().position());
    // Three seconds of game time. The check below measures the straight line from the start, so a
    // mover has to end more than 1 unit away, whatever the length of its route.
    seconds(3.0);
    for (const auto& [o, from] : movers) EXPECT_GT(glm::distance(o->position(), from), 1.0f) << o->name();
}

}  // namespace
}  // namespace nq::test
