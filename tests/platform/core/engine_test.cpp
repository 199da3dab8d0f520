// The engine contract: step order, scheduling on two clocks, lifetimes, scene loads, and work
// that changes the scene from inside a frame.
#include "platform/core/engine.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <functional>
#include <string>
#include <vector>

namespace nq {
namespace {

// Sixty of these make one second of real time, so the frame counts below read as seconds times 60.
constexpr float dt = 1.0f / 60.0f;

// Writes every step it sees into a shared journal.
struct Journal final : Behaviour {
    // Must be set before any step runs, because every step writes through it unchecked.
    std::vector<std::string>* out = nullptr;
    std::string id;
    void on_create() override { out->push_back(id + ".create"); }
    void on_setup() override { out->push_back(id + ".setup"); }
    void on_enable() override { out->push_back(id + ".enable"); }
    void on_disable() override { out->push_back(id + ".disable"); }
    void on_frame(float) override { out->push_back(id + ".frame"); }
};

// add returns before on_create runs, which leaves room to fill in out and id here. Creation steps
// come later, once the engine reaches the object.
Journal& journal(SceneObject& o, std::vector<std::string>& out, std::string id) {
    auto& j = o.add<Journal>();
    j.out = &out;
    j.id = std::move(id);
    return j;
}

// Does nothing itself; tests use it to ask whether a component was created, set up, copied or
// listed.
struct Probe final : Behaviour {};

void step(Engine& e, int frames, float d = dt) {
    for (int i = 0; i < frames; ++i) e.frame(d);
}

TEST(EngineSteps, CreationThenSetupForTheWholeSceneThenFrames) {
    Engine e;
    std::vector<std::string> log;
    e.register_scene(0, "A", [&](Engine& en) {
        journal(en.create("a"), log, "a");
        auto& hidden = en.create("h");
        journal(hidden, log, "h");
        // Hidden before the engine gets to its creation steps, so h logs nothing during the load.
        hidden.hide();
        journal(en.create("b"), log, "b");
    });
    e.load_scene_now(0);
    // Create and enable run as a pair for one object before the next object gets its own, while
    // set-up waits until the whole scene has been created. A set-up step can therefore rely on its
    // neighbours existing.
    EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable", "a.setup", "b.setup"}));
    log.clear();
    e.frame(dt);
    EXPECT_EQ(log, (std::vector<std::string>{"a.frame", "b.frame"}));

    // First shown later: creation, enable and set-up, then frames.
    log.clear();
    // The list is in creation order and includes hidden objects, so index 1 is h. show runs create
    // and enable inside the call and leaves set-up to the next frame.
    e.find_all<Journal>()[1]->object().show();
    EXPECT_EQ(log, (std::vector<std::string>{"h.create", "h.enable"}));
    e.frame(dt);
    // h takes its frame step between a and b: its place comes from when it was created, not from
    // when it was first shown.
    EXPECT_EQ(log, (std::vector<std::string>{"h.create", "h.enable", "h.setup", "a.frame", "h.frame", "b.frame"}));
}

TEST(EngineSteps, HidingStopsFrameStepsAndShowingAgainDoesNotRecreate) {
    Engine e;
    std::vector<std::string> log;
    e.register_scene(0, "A", [&](Engine& en) {
        auto& parent = en.create("parent");
        journal(en.create("child", &parent), log, "c");
    });
    e.load_scene_now(0);
    SceneObject* parent = e.find("parent");
    log.clear();
    parent->hide();
    e.frame(dt);
    EXPECT_EQ(log, (std::vector<std::string>{"c.disable"}));
    EXPECT_EQ(e.find("child"), nullptr) << "a child of a hidden object is not shown";
    parent->show();
    e.frame(dt);
    // Only enable is repeated; create and set-up happen once in a component's life.
    EXPECT_EQ(log, (std::vector<std::string>{"c.disable", "c.enable", "c.frame"}));
}

struct Caller final : Behaviour {
    std::vector<double> fired;
    void fire() { fired.push_back(engine().time()); }
};

TEST(EngineScheduler, DeferredCallFiresOnFirstFrameAtOrAfterItsTime) {
    struct Case {
        float frame;
        int frames_before;
    };
    // frames_before is the largest number of frames that still falls short of 2.0 s: 119/60 =
    // 1.98, 19 * 0.1 = 1.9 and 6 * 0.3 = 1.8, where the seventh frame overshoots to 2.1. A single
    // 2 s frame is due at once.
    const Case cases[] = {{1.0f / 60.0f, 119}, {0.1f, 19}, {0.3f, 6}, {2.0f, 0}};
    for (const auto& c : cases) {
        Engine e;
        Caller* caller = nullptr;
        e.register_scene(0, "A", [&](Engine& en) { caller = &en.create("c").add<Caller>(); });
        e.load_scene_now(0);
        caller->defer("fire", 2.0, &Caller::fire);
        step(e, c.frames_before, c.frame);
        EXPECT_TRUE(caller->fired.empty()) << "frame " << c.frame;
        EXPECT_TRUE(caller->is_pending("fire"));
        e.frame(c.frame);
        ASSERT_EQ(caller->fired.size(), 1u) << "frame " << c.frame;
        // The small tolerance covers rounding in the summed float frame lengths.
        EXPECT_GE(caller->fired[0], 2.0 - 1e-6);
        EXPECT_FALSE(caller->is_pending("fire"));
    }
}

struct Typist final : Behaviour {
    int steps = 0;
    std::vector<double> at;
    void type() {
        at.push_back(engine().time());
        // Deferring from inside the running call counts the delay from the time that call was due,
        // not from the end of the frame. A frame can therefore run several links of the chain:
        // with 0.25 s frames they go 2, 3, 2, 3. Counted from the frame's end, four frames would
        // give only four calls.
        if (++steps < 10) defer("type", 0.1, &Typist::type);
    }
};

TEST(EngineScheduler, ChainedDeferredCallsDoNotDriftWithFrameLength) {
    Engine e;
    Typist* t = nullptr;
    e.register_scene(0, "A", [&](Engine& en) { t = &en.create("t").add<Typist>(); });
    e.load_scene_now(0);
    t->defer("type", 0.1, &Typist::type);
    // 0.25 s frames: the ten calls fall due at 0.1 .. 1.0 and must all have run by t = 1.0.
    step(e, 4, 0.25f);
    EXPECT_EQ(t->steps, 10);
}

struct Flow final : Behaviour {
    std::vector<std::string> marks;
    // A coroutine that leaves a mark after each kind of wait, so the last mark tells which wait it
    // is held at.
    Routine run() {
        marks.push_back("start");
        co_await wait_game(1.0);
        marks.push_back("game1");
        co_await wait_real(1.0);
        marks.push_back("real1");
        co_await next_frame();
        marks.push_back("frame");
    }
};

TEST(EngineScheduler, PauseHoldsGameWaitsAndLetsRealWaitsRun) {
    Engine e;
    Flow* f = nullptr;
    e.register_scene(0, "A", [&](Engine& en) { f = &en.create("f").add<Flow>(); });
    e.load_scene_now(0);
    f->start(f->run());
    EXPECT_EQ(f->marks, (std::vector<std::string>{"start"})) << "a routine runs to its first wait at once";
    e.set_time_scale(0.0f);
    // Two seconds of real frames, twice the length of the game wait, so a wait on the wrong clock
    // would show.
    step(e, 120);
    EXPECT_EQ(f->marks.size(), 1u) << "paused: the game wait holds";
    EXPECT_DOUBLE_EQ(e.time(), 0.0);
    e.set_time_scale(1.0f);
    step(e, 60);
    EXPECT_EQ(f->marks.back(), "game1");
    e.set_time_scale(0.0f);
    // The real wait began in the last of the previous 60 frames, so it falls due on the 60th of
    // these. The next_frame wait that follows does not end within that same frame.
    step(e, 60);
    EXPECT_EQ(f->marks.back(), "real1") << "real time runs while paused";
    // The time scale is still zero here: next_frame counts frames, not game time.
    e.frame(dt);
    EXPECT_EQ(f->marks.back(), "frame");
}

struct Survivor final : Behaviour {
    int calls = 0;
    void tick() { ++calls; }
};

TEST(EngineScenes, WorkIsDroppedWithItsObjectAndSceneButKeptForSurvivors) {
    Engine e;
    Caller* gone = nullptr;
    Caller* destroyed = nullptr;
    Survivor* kept = nullptr;
    e.register_scene(0, "A", [&](Engine& en) {
        gone = &en.create("gone").add<Caller>();
        destroyed = &en.create("destroyed").add<Caller>();
        auto& k = en.create("kept");
        kept = &k.add<Survivor>();
        k.keep_across_loads();
    });
    e.register_scene(1, "B", [](Engine& en) { en.create("b"); });
    e.load_scene_now(0);
    // Handles are taken while both objects are alive, because the raw pointers must not be used
    // once the objects are freed.
    ObjectHandle gone_h = gone->handle();
    ObjectHandle destroyed_h = destroyed->handle();
    gone->defer("fire", 1.0, &Caller::fire);
    destroyed->defer("fire", 0.5, &Caller::fire);
    kept->defer("tick", 1.0, &Survivor::tick);
    destroyed_h->destroy();
    EXPECT_FALSE(destroyed_h.alive()) << "a destroyed object is absent at once";
    EXPECT_EQ(e.find("destroyed"), nullptr);
    // Only records the request; the switch happens in the next frame call, and until then scene A
    // is still loaded.
    EXPECT_TRUE(e.load_scene("B"));
    EXPECT_TRUE(e.load_scene(0)) << "a second request in the frame is accepted but the first wins";
    e.frame(dt);
    EXPECT_EQ(e.scene_name(), "B");
    EXPECT_FALSE(gone_h.alive());
    EXPECT_NE(e.find("kept"), nullptr);
    EXPECT_NE(e.find("b"), nullptr);
    // 1.5 s of frames passes both due times, 0.5 and 1.0. Only the survivor's call is left to run,
    // and it runs once.
    step(e, 90);
    EXPECT_EQ(kept->calls, 1);
    EXPECT_EQ(e.pending_calls().size(), 0u);
    EXPECT_FALSE(e.load_scene("Nowhere"));
}

// Shows, hides, creates and destroys from inside its own frame step.
struct Meddler final : Behaviour {
    ObjectHandle victim, sleeper;
    int frames = 0;
    void on_frame(float) override {
        // The work is done on the first frame only; later on the victim is gone.
        if (++frames != 1) return;
        victim->destroy();
        sleeper->show();
        auto& spawned = engine().create("spawned");
        spawned.add<Probe>();
        sleeper->hide();
        sleeper->show();
    }
};

TEST(EngineSteps, FrameStepMayChangeTheSceneWhileItRuns) {
    Engine e;
    std::vector<std::string> log;
    Meddler* m = nullptr;
    e.register_scene(0, "A", [&](Engine& en) {
        // Created first so that its frame step runs before those of the victim and the sleeper,
        // which is what lets it change them ahead of their turn.
        m = &en.create("m").add<Meddler>();
        journal(en.create("victim"), log, "v");
        auto& s = en.create("sleeper");
        journal(s, log, "s");
        s.hide();
        m->victim = en.find("victim");
        // Taken by address, since find passes over objects that are not shown and s is already
        // hidden.
        m->sleeper = &s;
    });
    e.load_scene_now(0);
    log.clear();
    // The first show of the sleeper gives create and enable, the hide and second show give disable
    // and enable without another create. Its set-up and first frame step still follow within this
    // same frame.
    e.frame(dt);
    // The victim runs no frame step after being destroyed earlier in the same frame; it is
    // switched off when the engine frees it at the end of the frame.
    EXPECT_EQ(
        log,
        (std::vector<std::string>{"s.create", "s.enable", "s.disable", "s.enable", "s.setup", "s.frame", "v.disable"}));
    step(e, 3);
    EXPECT_EQ(e.find("victim"), nullptr);
    ASSERT_NE(e.find("spawned"), nullptr);
    EXPECT_TRUE(e.find("spawned")->get<Probe>()->set_up());
}

TEST(EngineObjects, CopiesOfATemplateCarryComponentsAndChildren) {
    Engine e;
    e.register_scene(0, "A", [](Engine&) {});
    e.load_scene_now(0);
    auto& templ = e.create("cloud");
    templ.set_tag("sky");
    templ.set_local_scale({2, 3, 4});
    e.create("puff", &templ).add<Probe>();
    // Hidden before any frame has run, so the Probe below it has not been created yet. The copy
    // made next starts hidden as well and wakes only when it is shown itself.
    templ.hide();
    auto& copy = e.instantiate(templ);
    EXPECT_EQ(copy.tag(), "sky");
    EXPECT_EQ(copy.local_scale(), glm::vec3(2, 3, 4));
    ASSERT_EQ(copy.children().size(), 1u);
    EXPECT_NE(copy.children()[0]->get<Probe>(), nullptr);
    EXPECT_FALSE(copy.shown());
    copy.show();
    e.frame(dt);
    EXPECT_TRUE(copy.children()[0]->get<Probe>()->set_up());
    EXPECT_FALSE(templ.children()[0]->get<Probe>()->created()) << "the hidden template stays asleep";
}

// World transforms are kept between changes: every way of moving an object or one above it
// must reach its descendants' matrices, rotations and transform versions.
TEST(EngineObjects, KeptWorldTransformsFollowEveryChangeAboveThem) {
    Engine e;
    auto& root = e.create("root");
    auto& mid = e.create("mid", &root);
    auto& leaf = e.create("leaf", &mid);
    leaf.set_local_position({0, 0, 1});
    auto world_of = [&] { return glm::vec3(leaf.world_matrix()[3]); };
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(world_of(), {0, 0, 1}));
    struct Change {
        const char* what;
        std::function<void()> apply;
        glm::vec3 want;
    };
    // The rows build on each other and must stay in this order. With the leaf at local (0, 0, 1),
    // a quarter turn about y takes it to (1, 0, 0), so x is 10 + 1 = 11, and the doubled root
    // scale makes it 12. The second quarter turn points it to -z, giving (10, 0, -2). Moving it to
    // world (1, 2, 3) leaves local (4.5, 1, -1.5), which mid's half turn alone maps to (-4.5, 1,
    // 1.5) once the root is out of the chain.
    const Change changes[] = {
        {"root moved",
         [&] {
             root.set_position({10, 0, 0});
         },
         {10, 0, 1}},
        {"mid turned",
         [&] {
             mid.set_local_euler_angles({0, 90, 0});
         },
         {11, 0, 0}},
        {"root scaled",
         [&] {
             root.set_local_scale({2, 2, 2});
         },
         {12, 0, 0}},
        {"mid rotated about",
         [&] {
             mid.rotate_about({0, 1, 0}, 90);
         },
         {10, 0, -2}},
        {"leaf moved in world",
         [&] {
             leaf.set_position({1, 2, 3});
         },
         {1, 2, 3}},
        {"mid reparented, local kept", [&] { mid.set_parent(nullptr, false); }, {-4.5f, 1, 1.5f}},
    };
    for (const Change& c : changes) {
        (void)leaf.world_matrix();  // kept, before the change
        const std::uint64_t before = leaf.transform_version();
        c.apply();
        EXPECT_GT(leaf.transform_version(), before) << c.what;
        EXPECT_TRUE(near(world_of(), c.want))
            << c.what << ": " << world_of().x << "," << world_of().y << "," << world_of().z;
        EXPECT_TRUE(near(leaf.position(), c.want)) << c.what;
        const glm::quat q = mid.rotation() * leaf.local_rotation();
        // The absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(leaf.rotation(), q)), 1.0f, 1e-5f) << c.what;
    }
    const std::uint64_t v = leaf.transform_version();
    root.set_position({50, 0, 0});  // no longer above it
    // A change to a former ancestor must leave the version alone, so the test asks for equality
    // here.
    EXPECT_EQ(leaf.transform_version(), v);
}

TEST(EngineObjects, WorldPoseSurvivesReparentingAndEulerRoundTrips) {
    Engine e;
    auto& parent = e.create("p");
    parent.set_position({10, 0, 0});
    parent.set_euler_angles({0, 90, 0});
    parent.set_local_scale({2, 2, 2});
    auto& child = e.create("c");
    child.set_position({1, 2, 3});
    child.set_euler_angles({10, 20, 30});
    // With true the world pose is kept and the local one is recomputed. Under a parent scaled by
    // 2, the child's local scale has to become 0.5 for its world scale to stay 1.
    child.set_parent(&parent, true);
    const glm::vec3 p = child.position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    const glm::vec3 eu = child.euler_angles();
    EXPECT_NEAR(eu.x, 10, 1e-3);
    EXPECT_NEAR(eu.y, 20, 1e-3);
    EXPECT_NEAR(eu.z, 30, 1e-3);
    EXPECT_NEAR(child.lossy_scale().x, 1, 1e-4);

    child.set_parent(nullptr);
    child.set_position({0, 0, 0});
    child.look_at({0, 0, -5});
    EXPECT_NEAR(child.forward().z, -1, 1e-5);
    EXPECT_NEAR(child.up().y, 1, 1e-5) << "world up is kept";
    child.move_towards({0, 0, 10}, 4);
    EXPECT_NEAR(child.position().z, 4, 1e-5);
    // 4 + 100 would pass the target, so the step is cut off at 10.
    child.move_towards({0, 0, 10}, 100);
    EXPECT_NEAR(child.position().z, 10, 1e-5);
}

// The list of a component type is kept between queries; it must still follow every change.
TEST(EngineObjects, ComponentListsFollowAddsCopiesAndDestroys) {
    Engine e;
    e.register_scene(0, "A", [](Engine& en) { en.create("a").add<Probe>(); });
    e.load_scene_now(0);
    // This query fills the kept list before the scene changes, so the later counts test that it is
    // brought up to date.
    ASSERT_EQ(e.all_of<Probe>().size(), 1u);
    auto& b = e.create("b");
    b.add<Probe>();
    EXPECT_EQ(e.all_of<Probe>().size(), 2u) << "a component added after the last query";
    auto& copy = e.instantiate(b);
    EXPECT_EQ(e.all_of<Probe>().size(), 3u) << "a copy's components";
    EXPECT_EQ(e.all_of<Probe>().back(), copy.get<Probe>()) << "creation order";
    b.destroy();
    // Checked before any frame runs, so the list must drop the component on destroy and not wait
    // until the object is freed.
    EXPECT_EQ(e.all_of<Probe>().size(), 2u) << "a destroyed object's components go at once";
    e.frame(dt);
    EXPECT_EQ(e.find_all<Probe>().size(), 2u);
    EXPECT_TRUE(e.all_of<Caller>().empty());
    // The copy was never marked to survive loads, so it goes with the old scene and only the new a
    // has a Probe.
    e.load_scene_now(0);
    EXPECT_EQ(e.all_of<Probe>().size(), 1u) << "a scene load leaves the new scene's only";
}

// A survivor of scene loads that loads a scene at once from inside its own deferred call or
// routine, then goes on with the call or routine that is running.
struct Loader final : Behaviour {
    int after = 0;
    std::string seen;
    Routine load_then_wait() {
        co_await wait_game(0.5);
        // Tears down the scene while this coroutine is on the stack. The routine can go on because
        // its own object is kept across loads, and its next wait is scheduled after the load.
        engine().load_scene_now(1);
        ++after;
        co_await wait_game(0.5);
        ++after;
    }
};

TEST(EngineScheduler, CallAndRoutineThatLoadASceneAtOnceRunOn) {
    Engine e;
    e.register_scene(0, "A", [](Engine& en) { en.create("a").add<Probe>(); });
    e.register_scene(1, "B", [](Engine& en) { en.create("b"); });
    auto& keeper = e.create("keeper");
    // Without this the first load below would free the object and leave loader dangling.
    keeper.keep_across_loads();
    Loader& loader = keeper.add<Loader>();
    e.load_scene_now(0);
    // The call reads what it carries after the load: under the sanitizers, that must not have been freed.
    loader.defer("load", 0.25, [&loader, note = std::string(40, 'x')] {
        loader.engine().load_scene_now(1);
        loader.seen = note;
    });
    step(e, 30);
    EXPECT_EQ(e.scene_name(), "B");
    EXPECT_EQ(loader.seen, std::string(40, 'x'));
    e.load_scene_now(0);
    loader.start(loader.load_then_wait());
    // 1.5 s covers both half-second waits, the second of which starts in the newly loaded scene.
    step(e, 90);
    EXPECT_EQ(e.scene_name(), "B");
    EXPECT_EQ(loader.after, 2) << "the routine lives on past the load it made";
    EXPECT_EQ(e.scheduled_count(), 0u);
}

TEST(EngineRandom, RangesHonourTheirEnds) {
    Random r(7);
    bool hit_low = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        const float f = r.range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        // Integer ranges leave out the upper end, so the test also makes sure that the lower end
        // really comes up.
        hit_low = hit_low || v == 0;
    }
    EXPECT_TRUE(hit_low);
    // Equal ends give that value back, even though an integer range from 5 up to but not including
    // 5 is empty.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
}

TEST(EngineTrace, SceneLoadsAndLogLinesCarryTheGameClock) {
    Engine e;
    std::vector<std::string> lines;
    e.set_trace([&](const std::string& l) { lines.push_back(l); });
    e.register_scene(2, "GameEnd", [](Engine& en) { en.log_line("hello"); });
    step(e, 60);
    // The scene line is traced before the scene's own function runs, so the line logged inside
    // that function comes second. Both carry 1.00, as the clock runs for 60 frames even with no
    // scene loaded.
    e.load_scene_now(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "1.00 scene GameEnd");
    EXPECT_EQ(lines[1], "1.00 log hello");
}

TEST(EngineObjects, DeadHandleNeverCrashes) {
    Engine e;
    auto& o = e.create("x");
    ObjectHandle h(o);
    o.destroy();
    // A destroyed object is freed at the end of a frame, so from here on the handle points to
    // something that is really gone and not just marked.
    e.frame(dt);
    EXPECT_FALSE(h.alive());
    EXPECT_EQ(h.get(), nullptr);
    h->show();  // absorbed by the stand-in
    h->set_position({1, 2, 3});
}

}  // namespace
}  // namespace nq
