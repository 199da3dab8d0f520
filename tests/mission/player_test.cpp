// The flyable aircraft's contacts on real physics: rings counted and paid for, the shared 2 s latch,
// crashes into water and hurdles, and the two closing paths of a won flight.
#include "mission/player.h"

#include "mission/mission_scene.h"

namespace nq {
namespace {

using test::MissionScene;

// The aircraft flying along +z from the origin at `speed`, with everything Player is given.
Player& aircraft(Engine& e, float speed) {
    SceneObject& plane = e.create("airplane");
    plane.set_position({0, 50, 0});
    // Moves the plane by position at a constant speed, so a ring's distance divided by the speed
    // gives the time it is reached.
    plane.add<test::Mover>().velocity = {0, 0, speed};
    Player& p = make_player(plane, {4, 2, 6});
    p.air_camera = e.create("air camera");
    // One cut scene for each plane index, 0 and 1, all hidden at first, so a shown one tells which
    // index Player picked. The landing list below works the same way.
    for (const char* name : {"fly 0", "fly 1"}) {
        SceneObject& cut = e.create(name);
        cut.hide();
        p.flyCutScene.emplace_back(&cut);
    }
    for (const char* name : {"land 0", "land 1"}) {
        SceneObject& cut = e.create(name);
        cut.hide();
        p.landCutScene.emplace_back(&cut);
    }
    p.t_checkpoint = Ref<TextLabel>(&e.create("t_checkPoint").add<TextLabel>());
    auto& blast = e.create("blast").add<ParticleEffect>();
    blast.kind = ParticleKind::explosion;
    // Without this the effect could start with the scene, and plays() would no longer count
    // contacts alone.
    blast.play_when_shown = false;
    p.blastParticle = Ref<ParticleEffect>(&blast);
    auto& star = e.create("star").add<ParticleEffect>();
    star.play_when_shown = false;
    p.starParticle = Ref<ParticleEffect>(&star);
    p.m_checkpoint = Ref<SoundSource>(&e.create("chime").add<SoundSource>());
    return p;
}

// Rings across the flight line at these distances.
void rings(Engine& e, std::initializer_list<float> zs) {
    int i = 0;
    for (float z : zs) add_checkpoint_ring(e, {0, 50, z}, 0.0f).set_name("ring " + std::to_string(i++));
}

struct PlayerTest : MissionScene {
    Player* player = nullptr;
    std::string count() { return player->t_checkpoint->text; }
    // Returns null once the ring has been taken, which the tests use as proof of removal. Looking
    // it up by name each time avoids holding a pointer to a destroyed object.
    SceneObject* ring(int i) {
        const std::string name = "ring " + std::to_string(i);
        for (SceneObject* o : engine.objects())
            if (o->name() == name) return o;
        return nullptr;
    }
    void fly(float speed, std::function<void(Engine&)> more) {
        play([this, speed, more](Engine& e) {
            // The aircraft is built before the test's own objects, so the callback can already use
            // player.
            player = &aircraft(e, speed);
            more(e);
        });
    }
};

TEST_F(PlayerTest, SecondRingWithinTwoSecondsIsIgnoredAndCanBeFlownThroughLater) {
    select(1, 2);
    goal(5);
    fly(20.0f, [](Engine& e) { rings(e, {20, 40}); });  // one second apart
    EXPECT_EQ(count(), "0/5");
    // At 20 units a second the plane is now at z 50, past both rings. The second was met a second
    // after the first, inside the latch.
    run(2.5);
    EXPECT_EQ(count(), "1/5");
    EXPECT_EQ(ring(0), nullptr) << "a ring taken is gone";
    ASSERT_NE(ring(1), nullptr) << "the ring inside the latch stays";
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(player->starParticle->plays(), 1);
    EXPECT_EQ(player->m_checkpoint->plays(), 1);

    // From z 25 the remaining ring at 40 is under a second ahead, and the first was taken more
    // than two seconds before that contact, so the latch has run out.
    obj("airplane").set_position({0, 50, 25});  // round again, long after the latch
    run(1.5);
    EXPECT_EQ(count(), "2/5");
    EXPECT_EQ(ring(1), nullptr);
    EXPECT_EQ(coins(), 200);
}

TEST_F(PlayerTest, CrashInsideTheLatchIsIgnoredAndOneAfterItEndsTheFlight) {
    struct Case {
        const char* what;
    };
    for (const Case c : {Case{"water"}, Case{"hurdle"}}) {
        SCOPED_TRACE(c.what);
        // Each pass loads a new scene, but the checkpoint values are class-wide and survive the
        // load, so the selection and the goal are set again.
        select(1, 2);
        goal(5);
        const bool water = std::string(c.what) == "water";
        // Both kinds of obstacle are placed around the flight height of 50, so the plane cannot
        // pass over or under them.
        auto obstacle = [water](Engine& e, float z) {
            if (water)
                add_water(e, {0, 52, z}, {30, 4}, 4.0f);
            else
                add_hurdle(e, {0, 48, z}, {30, 6, 2});
        };
        fly(20.0f, [&](Engine& e) {
            rings(e, {20});
            obstacle(e, 40);   // one second after the ring: inside the latch
            obstacle(e, 120);  // five seconds after it
        });
        // Puts the plane at z 80, between the obstacle at 40 that must be ignored and the one at
        // 120 that must end the flight.
        run(4.0);
        EXPECT_EQ(count(), "1/5");
        ASSERT_FALSE(at_level_end());
        ASSERT_EQ(player->blastParticle->plays(), 0) << "flown through unharmed";
        const double crash = run_until([&] { return player->blastParticle->plays() > 0; }, 3.0);
        ASSERT_GT(crash, 0.0);
        const double end = run_until([&] { return at_level_end(); }, 3.0);
        EXPECT_NEAR(end - crash, 2.0, 2.5 * test::frame_dt);
        EXPECT_FALSE(GameManager::LevelCompleted) << "the failure panel";
    }
}

TEST_F(PlayerTest, ContactsAfterACrashChangeNothing) {
    select(1, 2);
    goal(5);
    fly(20.0f, [](Engine& e) {
        add_hurdle(e, {0, 48, 20}, {30, 6, 2});
        rings(e, {30});  // half a second after the crash
    });
    // The plane's nose meets the hurdle before its centre reaches z 20, so the crash comes a
    // little under one second in. At 1.2 s it has happened, and the ring at 30 has not yet been
    // passed.
    run(1.2);
    EXPECT_EQ(player->blastParticle->plays(), 1);
    // Now 2.6 s in and at z 52, beyond the ring, but still inside the two seconds between crash
    // and level end. The count, the coins and the ring must all be untouched; 0.3 s later the
    // level end is due.
    run(1.4);
    EXPECT_FALSE(at_level_end());
    EXPECT_EQ(count(), "0/5");
    EXPECT_NE(ring(0), nullptr);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(player->blastParticle->plays(), 1);
    run(0.3);
    EXPECT_TRUE(at_level_end());
    EXPECT_FALSE(GameManager::LevelCompleted);
}

TEST_F(PlayerTest, GoalOfFiveCountsEveryRingAndPaysInFlightCoinsOnly) {
    select(2, 6);
    goal(5);
    saved::write(*store, saved::TotalCash, 40);
    // Gaps of 60 units at 20 a second are three seconds, longer than the latch, so no ring is
    // skipped.
    fly(20.0f, [](Engine& e) { rings(e, {20, 80, 140, 200, 260}); });  // three seconds apart
    std::vector<std::string> shown;
    // The last ring, at 260, is reached at about 13 s, so 14 s covers all five. The label belongs
    // to this scene, so the loop has to finish before the level end loads.
    for (int i = 0; i < 60 * 14; ++i) {
        step();
        // Stores the label only when it changes; comparing the full sequence then catches a
        // skipped or doubled count that the final 5/5 would hide.
        if (shown.empty() || shown.back() != count()) shown.push_back(count());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0/5", "1/5", "2/5", "3/5", "4/5", "5/5"}));
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(gm->CoinText->text, "500");
    EXPECT_EQ(cash(), 40) << "the spendable balance is the level end's to pay";
    EXPECT_TRUE(GameManager::LevelCompleted);
}

TEST_F(PlayerTest, LandingLevelSwapsInTheLandingCutSceneAndEndsFifteenSecondsLater) {
    // The third value is the stored plane index, so the second landing cut scene must appear and
    // the first must stay hidden.
    select(1, 3, 1);
    goal(1);
    fly(20.0f, [](Engine& e) { rings(e, {20}); });
    const double won = run_until([] { return GameManager::LevelCompleted; }, 3.0);
    ASSERT_GT(won, 0.0);
    EXPECT_TRUE(obj("land 1").shown());
    EXPECT_FALSE(obj("land 0").shown());
    EXPECT_FALSE(obj("airplane").shown());
    EXPECT_FALSE(obj("air camera").shown());
    EXPECT_FALSE(gm->AirpalneJoyStick->shown());
    EXPECT_FALSE(gm->AirplaneBar->shown());
    const double end = run_until([&] { return at_level_end(); }, 20.0);
    EXPECT_NEAR(end - won, 15.0, 1.5 * test::frame_dt);
    EXPECT_TRUE(GameManager::LevelCompleted) << "the success panel";
}

TEST_F(PlayerTest, FlyAwayHandsOverAfterThreeSecondsAndTheScriptedPlaneEndsTheLevel) {
    select(1, 8, 1);
    goal(1);
    fly(20.0f, [this](Engine& e) {
        rings(e, {20});
        // The cut scene of plane 1 carries the scripted plane, which loads the level end on its own.
        SceneObject& target = e.create("far away");
        // About 2000 units away at 30 a second is more than a minute of flight, so the level end
        // five seconds after the hand-over must come from a timer and not from arrival.
        target.set_position({0, 80, 2000});
        make_plane_move(e.create("scripted plane", player->flyCutScene[1].get()), ObjectHandle(&target), 30.0f);
    });
    SceneObject& cut = obj("fly 1");
    const double won = run_until([] { return GameManager::LevelCompleted; }, 3.0);
    ASSERT_GT(won, 0.0);
    // Stops just short of the three-second hand-over, while the player's plane and its controls
    // must still be there.
    run(2.9);
    EXPECT_TRUE(obj("airplane").shown()) << "still flying";
    EXPECT_TRUE(gm->AirpalneJoyStick->shown());
    const double handed = run_until([&] { return cut.shown(); }, 1.0);
    EXPECT_NEAR(handed - won, 3.0, 1.5 * test::frame_dt);
    EXPECT_FALSE(obj("airplane").shown());
    EXPECT_FALSE(obj("air camera").shown());
    EXPECT_FALSE(gm->AirpalneJoyStick->shown());
    EXPECT_FALSE(gm->AirplaneBar->shown());
    EXPECT_FALSE(obj("fly 0").shown());
    const double end = run_until([&] { return at_level_end(); }, 10.0);
    // Counted from the hand-over, not the win: the scripted plane sits inside the hidden cut scene
    // and must not start its time before that is shown.
    EXPECT_NEAR(end - handed, 5.0, 1.5 * test::frame_dt);
    EXPECT_TRUE(GameManager::LevelCompleted);
}

TEST_F(PlayerTest, StoredPlaneIndexOutsideTheListPlaysAsTheFirstPlane) {
    // There are two cut scenes per list, so the stored index 57 is far out of range; it must fall
    // back to index 0 instead of reading past the end.
    select(1, 9, 57);
    goal(1);
    fly(20.0f, [](Engine& e) { rings(e, {20}); });
    ASSERT_GT(run_until([] { return GameManager::LevelCompleted; }, 3.0), 0.0);
    EXPECT_TRUE(obj("land 0").shown());
}

}  // namespace
}  // namespace nq
