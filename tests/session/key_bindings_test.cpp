// The keyboard's bindings: a control moved to another key answers to that key in flight and no
// longer to its old one, its second key goes on working; a broken stored line keeps every control it
// cannot read on its first key; moving a control onto a key another one holds swaps the two.
#include "session/gameplay_session.h"

#include "driver/replay/replay_file.h"
#include "driver/replay/session_record.h"
#include "platform/vehicles/attitude.h"
#include "platform/vehicles/flight_controller.h"
#include "session/key_bindings.h"
#include "support/run_program.h"

#include <algorithm>

namespace nq::test {
namespace {

class KeyBindingsFlight : public GameplaySession {
protected:
    FlightController& plane() {
        for (FlightController* f : engine().find_all<FlightController>())
            if (f->active()) return *f;
        ADD_FAILURE() << "no plane in flight";
        return *engine().find_all<FlightController>().front();
    }
    // The plane's control axes with `key` held half a second.
    ControlAxes held(Key key) {
        engine().input().push_key({key, true});
        seconds(0.5);
        const ControlAxes axes = plane().axes();
        engine().input().push_key({key, false});
        frames(2);
        return axes;
    }
};

TEST_F(KeyBindingsFlight, AControlMovedToAnotherKeyFliesOnItAndNoLongerOnTheOldOne) {
    // The store the game is handed (at launch, or a replay's) holds the bindings.
    auto store = PrefStore::in_memory();
    saved::write(*store, saved::KeyBindings, "bank_left=j rudder_right=left nose_up=n");
    app.adopt_store(std::move(store));
    start({1, 3, 0});
    confirm_goal();
    for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton}) tap(*b);
    frames(2);

    EXPECT_EQ(held(Key::j).roll, -1.0f) << "J banks left";
    EXPECT_EQ(held(Key::a).roll, -1.0f) << "bank left's second key stays on A";
    EXPECT_EQ(held(Key::left).yaw, 1.0f) << "the arrow was given to the rudder";
    EXPECT_EQ(held(Key::left).roll, 0.0f) << "and no longer banks";
    EXPECT_EQ(held(Key::n).pitch, 1.0f);
    EXPECT_EQ(held(Key::up).pitch, 0.0f) << "a key no control is on does nothing";
    EXPECT_EQ(held(Key::e).yaw, 0.0f) << "rudder right left E";
}

// A replay keeps the keys as pressed and the bindings in its store: it plays back the same under
// whatever bindings the player has now, and without its bindings it would not.
TEST_F(KeyBindingsFlight, AReplayPlaysBackUnderTheBindingsItWasRecordedWith) {
    TempDir dir;
    const std::string file = dir.file("bound.replay");
    std::string error;
    auto bound = PrefStore::in_memory();
    saved::write(*bound, saved::KeyBindings, "bank_left=j");
    app.adopt_store(std::move(bound));
    ASSERT_TRUE(app.record(file, error)) << error;
    start({1, 3, 0});
    confirm_goal();
    for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton}) tap(*b);
    engine().input().push_key({Key::j, true});
    seconds(1.5);
    EXPECT_LT(attitude_of(plane().flight_state().orientation).bank, -0.1f) << "J banks the plane left";
    engine().input().push_key({Key::j, false});
    seconds(1.0);
    app.shutdown();
    auto replay = read_replay(file, error);
    ASSERT_TRUE(replay) << error;

    auto play = [](const Replay& r) {
        GameConfig cfg;
        apply_replay_config(r, cfg);
        GameApp game(cfg);
        start_replay(game, r);
        ReplayPlayer player(game, r);
        while (player.step()) {}
        return player.difference();
    };
    const auto same = play(*replay);
    EXPECT_FALSE(same) << *same;
    Replay unbound = *replay;
    std::erase_if(unbound.start.store, [](const PrefStore::Entry& e) { return e.key == "KeyBindings"; });
    ASSERT_LT(unbound.start.store.size(), replay->start.store.size()) << "the replay's store holds the bindings";
    EXPECT_TRUE(play(unbound)) << "played without its bindings, J banks nothing and the flight differs";
}

TEST(KeyBindings, TheStoredLineIsReadDefensively) {
    const KeyBindings d = KeyBindings::defaults();
    const std::string long_line(4000, '=');
    struct Case {
        const char* stored;
        std::vector<std::pair<std::size_t, Key>> moved;  // controls off their defaults
    };
    const Case cases[] = {
        {"", {}},
        {"bank_left=j", {{0, Key::j}}},
        {"bank_left=j   view=x", {{0, Key::j}, {13, Key::x}}},
        {"wings=j bank_left=nope nose_up=enter pause=escape view=f11 =j view= garbage", {}},
        {"bank_left=j bank_left=k", {{0, Key::j}}},     // a control named twice: the first holds
        {"rudder_left=e", {{8, Key::e}, {9, Key::q}}},  // onto another's key: swapped
        {"brakes=space brakes", {}},
        {long_line.c_str(), {}},
    };
    for (const Case& c : cases) {
        KeyBindings want = d;
        for (const auto& [i, k] : c.moved) want.keys[i] = k;
        EXPECT_EQ(KeyBindings::parse(c.stored).keys, want.keys) << c.stored;
    }
    // What is kept reads back the same; the defaults keep nothing.
    KeyBindings b = d;
    ASSERT_TRUE(b.bind(0, Key::j).done);
    ASSERT_TRUE(b.bind(8, Key::e).done);
    EXPECT_EQ(KeyBindings::parse(b.text()).keys, b.keys);
    EXPECT_EQ(d.text(), "");
    EXPECT_FALSE(b.bind(3, Key::enter).done) << "the menus' keys are never taken";
    EXPECT_EQ(saved::key_type("KeyBindings"), PrefType::String);
}

TEST(KeyBindings, TheInputLayerReadsEachKeyAsTheControlItIsOn) {
    Input in;
    KeyBindings b = KeyBindings::defaults();
    b.bind(0, Key::j);
    in.push_key({Key::j, true});
    EXPECT_FALSE(in.key_down(Key::left)) << "not bound yet";
    in.set_key_map(b.key_map());
    EXPECT_TRUE(in.key_down(Key::left)) << "a key held when the bindings change carries over";
    EXPECT_FALSE(in.key_down(Key::j));
    in.push_key({Key::j, false});
    EXPECT_FALSE(in.key_down(Key::left));
    in.push_key({Key::left, true});
    EXPECT_FALSE(in.key_down(Key::left));
    EXPECT_TRUE(in.physical_key_pressed(Key::left)) << "the menus' focus still has its arrow";
    ASSERT_EQ(in.key_events().size(), 3u);
    EXPECT_EQ(in.key_events()[2].key, Key::left) << "a recording keeps the keys as pressed";
}

}  // namespace
}  // namespace nq::test
