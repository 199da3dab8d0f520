// Random play: the monkey gets round the whole game through its own buttons, and each promise it
// checks is one it would catch broken (a small faulty screen for each).
#include "driver/game_app.h"
#include "driver/monkey.h"
#include "platform/core/behaviour.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <functional>

namespace nq::test {
namespace {

// The seed is fixed at 1. Violations are read only after both loops, so one list covers the way to
// the level end and the play after it.
TEST(RandomPlay, GetsRoundEveryScreenThroughTheGamesOwnButtons) {
    GameApp game(GameConfig{});
    game.start("GameMenu");
    Monkey monkey(game, 1);
    // Stops at the first visit to GameEnd. The cap of 60000 steps turns a monkey that never gets
    // there into a failed count below instead of an endless loop.
    for (int i = 0; i < 60000 && monkey.scene_visits().count("GameEnd") == 0; ++i) monkey.step();
    for (int i = 0; i < 3000; ++i) monkey.step();  // and on from the level end
    for (const auto& v : monkey.violations()) ADD_FAILURE() << v;
    const auto& visits = monkey.scene_visits();
    // The count is asked first because at() throws on a missing key; a scene never visited then
    // reads as 0 and fails the check with a number.
    EXPECT_GE(visits.count("GameEnd") ? visits.at("GameEnd") : 0, 1);
    EXPECT_GE(visits.count("GamePlay") ? visits.at("GamePlay") : 0, 1);
    EXPECT_GE(visits.count("GameMenu") ? visits.at("GameMenu") : 0, 1);
    EXPECT_GE(monkey.scene_changes(), 3);
}

// Runs `fault` once, a second into a small screen that always offers a button.
class FaultAfterASecond final : public Behaviour {
public:
    // Must be set before the second is up: calling an empty std::function throws.
    std::function<void(Engine&)> fault;

private:
    // The delay lets the monkey start on a sound screen, so the fault is a change during its play
    // and not part of the state it began with.
    void on_setup() override { defer("Fault", 1.0, &FaultAfterASecond::Fault); }
    void Fault() { fault(engine()); }
};

constexpr int faulty_scene = 7;

void build_faulty_screen(Engine& engine, std::function<void(Engine&)> fault, bool with_button) {
    auto& canvas = engine.create("canvas");
    canvas.add<Canvas>();
    if (with_button) {
        auto& w = engine.create("ok_button", &canvas).add<Widget>();
        w.size = {200, 80};
        // The press does nothing, so whatever changes in the store comes from the fault and not
        // from the monkey's taps.
        w.object().add<Button>().on_press = [] {};
    }
    engine.create("fault").add<FaultAfterASecond>().fault = std::move(fault);
}

struct FaultCase {
    const char* name;
    std::function<void(Engine&)> fault;
    bool with_button;
    // Null marks the sound screen, which must give no violation at all.
    const char* caught;  // part of the violation the monkey must report
};

TEST(RandomPlay, CatchesEachBrokenPromise) {
    auto cash = [](Engine& e) { return saved::read(e.prefs(), saved::TotalCash); };
    const FaultCase cases[] = {
        {"sound screen", [](Engine&) {}, true, nullptr},
        {"coins taken for nothing", [&](Engine& e) { saved::write(e.prefs(), saved::TotalCash, cash(e) - 500); }, true,
         "coins were taken"},
        {"plane given away", [](Engine& e) { saved::write(e.prefs(), saved::plane_keys()[3], 1); }, true,
         "unlocked without coins"},
        {"level opened unpaid", [](Engine& e) { saved::write(e.prefs(), saved::HighestLevelM2, 4); }, true,
         "without its coins"},
        {"level closed again", [](Engine& e) { saved::write(e.prefs(), saved::HighestLevelM1, 1); }, true,
         "closed again"},
        {"balance below zero",
         [](Engine& e) {
             // One transaction, so the 3200 coins that go (3000 down to -200) leave together with
             // a plane gained.
             e.prefs().transaction([&] {
                 saved::write(e.prefs(), saved::TotalCash, -200);
                 saved::write(e.prefs(), saved::plane_keys()[5], 1);
             });
         },
         true, "below zero"},
        {"plane 57 stored", [](Engine& e) { saved::write(e.prefs(), saved::SelectIem, 57); }, true, "SelectIem = 57"},
        {"volume 7.5 stored", [](Engine& e) { saved::write(e.prefs(), saved::Volume, 7.5f); }, true, "Volume = 7.5"},
        {"a fault logged", [](Engine& e) { e.log_line("routine ended by an error: boom"); }, true, "boom"},
        {"a screen with nothing to press", [](Engine&) {}, false, "no screen took input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameApp game(GameConfig{});
        // The faults build on these values: taking 500 leaves 2500, still above zero, and writing
        // level 1 over 5 is a step back.
        saved::write(game.store(), saved::TotalCash, 3000);
        saved::write(game.store(), saved::HighestLevelM1, 5);
        game.engine().register_scene(faulty_scene, "Faulty",
                                     [&](Engine& e) { build_faulty_screen(e, c.fault, c.with_button); });
        game.engine().load_scene_now(faulty_scene);
        Monkey monkey(game, 3);
        // These 2100 steps must carry the game past the fault's one-second delay, or nothing is
        // there to catch.
        for (int i = 0; i < 60 * 35; ++i) monkey.step();
        std::string all;
        for (const auto& v : monkey.violations()) all += v + "\n";
        if (!c.caught) {
            EXPECT_TRUE(all.empty()) << all;
        } else {
            // Looks for a part of the joined text, so further violations set off by the same fault
            // do not fail the case.
            EXPECT_NE(all.find(c.caught), std::string::npos) << "reported:\n" << all;
        }
    }
}

}  // namespace
}  // namespace nq::test
