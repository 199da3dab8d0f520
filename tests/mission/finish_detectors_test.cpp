// The ground levels' finishes and the crash detectors on real contacts: a driven vehicle through
// checkpoint pads, the parking and cargo sequences, hurdles, and a body falling into water.
#include "mission/body_collided.h"
#include "mission/l7_end.h"
#include "mission/level_complete.h"

#include "mission/mission_scene.h"

namespace nq {
namespace {

using test::MissionScene;

// The vehicle controller's parts as levelComplete finds them: the driving part holds the speed,
// pushing a dynamic body or moving a kinematic one.
struct Drive final : Behaviour {
    float speed = 10.0f;
    // A kinematic body is not moved by its velocity, so it is shifted by position instead. A
    // dynamic one gets a fresh forward speed each frame but keeps its vertical velocity, so
    // gravity still acts, and its sideways speed is zeroed to hold it on the line of pads.
    void on_frame(float dt) override {
        auto* rb = object().get<RigidBody>();
        if (rb->is_kinematic()) {
            object().set_position(object().position() + glm::vec3(speed * dt, 0.0f, 0.0f));
            return;
        }
        const glm::vec3 v = rb->velocity();
        rb->set_velocity({speed, v.y, 0.0f});
    }
};
// Fills the engine sound and user control slots; the tests look only at whether it is still
// enabled.
struct Part final : Component {};

// Builds one vehicle with everything levelComplete refers to. The tests follow the finish through
// its counter label, the pads that remain and the objects it shows or hides.
struct GroundLevel : MissionScene {
    levelComplete* finish = nullptr;
    SoundSource* engine_loop = nullptr;

    // A vehicle driving along +x over a runway, pads at these x, hurdles at those.
    void drive(std::initializer_list<float> pads, std::initializer_list<float> hurdles = {},
               const std::function<void(Engine&)>& more = {}, bool kinematic = false) {
        play([=, this](Engine& e) {
            add_ground(e, {0, 0, 0}, {600, 2, 60}, false);
            SceneObject& car = e.create("vehicle");
            car.set_position({0, 0.01f, 0});
            finish = &make_level_complete(car, {2, 1.5f, 2}, 1500.0f);
            // Has to come after make_level_complete, which gives the newly created car its
            // RigidBody.
            car.get<RigidBody>()->kinematic = kinematic;
            finish->carDrive = &car.add<Drive>();
            finish->engineSound = &car.add<Part>();
            finish->userControl = &car.add<Part>();
            engine_loop = &car.add<SoundSource>();
            engine_loop->loop = true;
            engine_loop->play();
            finish->t_checkpoint = Ref<TextLabel>(&e.create("t_checkPoint").add<TextLabel>());
            auto& blast = e.create("blast").add<ParticleEffect>();
            blast.play_when_shown = false;
            finish->blastParticle = Ref<ParticleEffect>(&blast);
            finish->m_checkpoint = Ref<SoundSource>(&e.create("chime").add<SoundSource>());
            int i = 0;
            // Pads are numbered in list order, and pad_left looks them up by that number.
            for (float x : pads) add_checkpoint_pad(e, {x, 0, 0}, {1, 3, 8}).set_name("pad " + std::to_string(i++));
            for (float x : hurdles) add_hurdle(e, {x, 0, 0}, {1, 3, 8});
            for (const char* name : {"camera_parent", "standPlane", "truckAnimFrwd", "truckAnimBack", "charLand",
                                     "l7Truck", "driveCanvas", "l7CutScene", "driveCamera"})
                e.create(name);
            finish->camera_parent = e.find("camera_parent");
            finish->driveCanvas = e.find("driveCanvas");
            finish->driveCamera = e.find("driveCamera");
            finish->l7Truck = e.find("l7Truck");
            // These start hidden so that finding one shown later proves the finish sequence turned
            // it on. The objects assigned above start shown, for the opposite check.
            const std::initializer_list<std::pair<ObjectHandle*, const char*>> hidden = {
                {&finish->standPlane, "standPlane"},
                {&finish->truckAnimFrwd, "truckAnimFrwd"},
                {&finish->truckAnimBack, "truckAnimBack"},
                {&finish->charLand, "charLand"},
                {&finish->l7CutScene, "l7CutScene"}};
            for (auto [field, name] : hidden) {
                SceneObject* o = e.find(name);
                o->hide();
                *field = ObjectHandle(o);
            }
            // Runs last, so a test's extra objects can already use the fields of finish.
            if (more) more(e);
        });
    }
    std::string count() { return finish->t_checkpoint->text; }
    // Searches by name instead of keeping a pointer, because a pad that has been taken is removed
    // from the scene.
    bool pad_left(int i) {
        for (SceneObject* o : engine.objects())
            if (o->name() == "pad " + std::to_string(i)) return true;
        return false;
    }
};

TEST_F(GroundLevel, AnyOtherLevelIsWonByItsFirstCheckpoint) {
    select(1, 5);
    // The goal of 3 is deliberately more than the level needs: the win must come at the first pad,
    // with the counter still far from full.
    goal(3);
    drive({20, 40});
    EXPECT_EQ(count(), "0/3");
    const double won = run_until([] { return GameManager::LevelCompleted; }, 4.0);
    ASSERT_GT(won, 0.0);
    EXPECT_FALSE(pad_left(0));
    const double end = run_until([&] { return at_level_end(); }, 4.0);
    // Both times are read at the end of a frame, so the two-second delay can be off by a frame;
    // the half frame on top absorbs rounding.
    EXPECT_NEAR(end - won, 2.0, 1.5 * test::frame_dt);
    EXPECT_TRUE(GameManager::LevelCompleted);
}

TEST_F(GroundLevel, ParkingCountsToTheGoalThenStopsTheAircraftAndPlaysTwentySeconds) {
    select(1, 4);
    goal(3);
    // At 10 units a second the pads are met at roughly 2, 2.5, 5 and 8 seconds. Only the second
    // falls inside the two-second latch, so three of the four count and the goal of 3 is met at
    // the last.
    drive({20, 25, 50, 80});  // the second pad half a second after the first: ignored
    // The car is now near x 30, past both of the first two pads, yet only one has counted.
    run(3.0);
    EXPECT_EQ(count(), "1/3");
    EXPECT_TRUE(pad_left(1)) << "the pad inside the latch stays";
    run(3.0);
    EXPECT_EQ(count(), "2/3");
    EXPECT_FALSE(GameManager::LevelCompleted);
    const double parked = run_until([] { return GameManager::LevelCompleted; }, 4.0);
    ASSERT_GT(parked, 0.0);
    EXPECT_EQ(count(), "3/3");

    SceneObject& car = obj("vehicle");
    // Kinematic alone would not hold the car, because Drive moves a kinematic body by position;
    // the driving part has to be disabled as well. The 30 frames further down confirm that the car
    // stands still.
    EXPECT_TRUE(car.get<RigidBody>()->is_kinematic());
    for (Component* c : {finish->carDrive, finish->engineSound, finish->userControl}) EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(engine_loop->playing());
    EXPECT_FALSE(engine_loop->loop);
    EXPECT_FALSE(engine_loop->enabled());
    EXPECT_FALSE(obj("camera_parent").shown());
    EXPECT_TRUE(obj("standPlane").shown());
    EXPECT_TRUE(obj("truckAnimFrwd").shown());
    const glm::vec3 stopped = car.position();
    step(30);
    EXPECT_LT(glm::distance(car.position(), stopped), 1e-3f) << "stands where it was parked";

    struct Moment {
        double at;
        bool crew, truck_up, truck_away, ended;
    };
    // Times are seconds after parking, taken 0.1 s either side of the three changes: the crew
    // appears at 6, crew and first truck give way to the second truck at 14, and the level ends at
    // 20.
    const Moment moments[] = {
        {5.9, false, true, false, false},  {6.1, true, true, false, false},   {13.9, true, true, false, false},
        {14.1, false, false, true, false}, {19.9, false, false, true, false}, {20.1, false, false, true, true},
    };
    for (const Moment& m : moments) {
        while (engine.time() < parked + m.at) step();
        SCOPED_TRACE(m.at);
        EXPECT_EQ(at_level_end(), m.ended);
        // Loading the level end replaces the scene, so the objects looked up below no longer
        // exist.
        if (m.ended) break;
        EXPECT_EQ(obj("charLand").shown(), m.crew);
        EXPECT_EQ(obj("truckAnimFrwd").shown(), m.truck_up);
        EXPECT_EQ(obj("truckAnimBack").shown(), m.truck_away);
    }
    EXPECT_TRUE(GameManager::LevelCompleted);
}

TEST_F(GroundLevel, HurdleInsideTheLatchIsIgnoredAndOneAfterItFailsTheLevel) {
    select(1, 10);
    goal(3);
    // A second after the pad, then five; the car is moved through them as a taxiing plane is.
    drive({20}, {30, 70}, {}, true);
    // At 4 s the car is near x 40: past the pad at 20 and the hurdle at 30, but well short of the
    // one at 70.
    run(4.0);
    EXPECT_EQ(count(), "1/3");
    EXPECT_EQ(finish->blastParticle->plays(), 0);
    const double crash = run_until([&] { return finish->blastParticle->plays() > 0; }, 4.0);
    ASSERT_GT(crash, 0.0);
    const double end = run_until([&] { return at_level_end(); }, 4.0);
    EXPECT_NEAR(end - crash, 2.0, 1.5 * test::frame_dt);
    EXPECT_FALSE(GameManager::LevelCompleted);
}

TEST_F(GroundLevel, CargoFinishHandsOverToItsCutSceneWhichEndsTheLevelTenSecondsLater) {
    select(1, 7);
    goal(2);
    drive({20, 50}, {}, [this](Engine& e) {
        SceneObject& slider = e.create("slider");
        slider.hide();
        // The component sits on an object that is still hidden, so its 5 and 10 second steps are
        // expected to count from the moment the finish shows the cut scene, not from the scene
        // load.
        finish->l7CutScene->add<l7End>().slider = ObjectHandle(&slider);
    });
    const double won = run_until([&] { return obj("l7CutScene").shown(); }, 8.0);
    ASSERT_GT(won, 0.0);
    EXPECT_EQ(count(), "2/2");
    // Already true when the cut scene appears, and checked again at the end, so the hand-over must
    // not turn the win into a failure.
    EXPECT_TRUE(GameManager::LevelCompleted);
    EXPECT_FALSE(obj("driveCanvas").shown());
    EXPECT_FALSE(obj("driveCamera").shown());
    EXPECT_FALSE(obj("l7Truck").shown());
    const double slid = run_until([&] { return obj("slider").shown(); }, 6.0);
    EXPECT_NEAR(slid - won, 5.0, 1.5 * test::frame_dt);
    const double end = run_until([&] { return at_level_end(); }, 6.0);
    EXPECT_NEAR(end - won, 10.0, 1.5 * test::frame_dt);
    EXPECT_TRUE(GameManager::LevelCompleted);
}

TEST_F(MissionScene, BodyFallingIntoWaterCrashesOnceAndFailsTheLevel) {
    select(1, 6);
    play([](Engine& e) {
        add_water(e, {0, 0, 0}, {40, 40}, 20.0f);
        // Lies below the surface, so the sinking tanker makes a second contact while the first
        // crash is still waiting to load the level end.
        add_hurdle(e, {0, -6, 0}, {40, 1, 40});  // the sea floor, a second contact after the water
        SceneObject& tanker = e.create("tanker");
        tanker.set_position({0, 3, 0});
        tanker.add<RigidBody>().mass = 8000.0f;
        auto& crash = make_body_collided(tanker, {2, 2, 5});
        auto& blast = e.create("blast").add<ParticleEffect>();
        blast.play_when_shown = false;
        crash.blastParticle = Ref<ParticleEffect>(&blast);
    });
    ParticleEffect& blast = *obj("blast").get<ParticleEffect>();
    const double splash = run_until([&] { return blast.plays() > 0; }, 2.0);
    ASSERT_GT(splash, 0.0);
    // Long enough to reach the sea floor, but short of the two seconds after which the scene is
    // replaced and the tanker is gone.
    run(1.5);
    EXPECT_LT(obj("tanker").position().y, -3.5f) << "down on the sea floor by now";
    EXPECT_EQ(blast.plays(), 1);
    // Exactly one load may be waiting; a second contact that was not ignored would have queued
    // another.
    EXPECT_EQ(engine.pending_calls(), (std::vector<std::string>{"LoadNext"}));
    const double end = run_until([&] { return at_level_end(); }, 2.0);
    // Measured from the splash, so the contact with the floor must not restart the delay either.
    EXPECT_NEAR(end - splash, 2.0, 1.5 * test::frame_dt);
    EXPECT_FALSE(GameManager::LevelCompleted);
}

}  // namespace
}  // namespace nq
