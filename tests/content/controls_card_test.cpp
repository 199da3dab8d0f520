// The first-use controls cards, on the real flight scene with real input: the first use of each
// way of playing brings its card for what is in hand, once per store; the input goes through;
// what is not steering brings none; the settings panel brings them back.
#include "driver/game_app.h"
#include "content/gameplay/controls_card.h"
#include "menu/menu_world.h"
#include "platform/core/scene_object.h"
#include "platform/render/font.h"
#include "platform/ui/widgets.h"
#include "platform/store/temp_folder.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace nq::test {
namespace {

using saved::ControlScheme;

// The tests feed keys, pointer events and gamepad states into the engine's input, step the game,
// and compare the card on screen with what the store records as shown. Most go through Play, which
// writes the chosen mode and level to the store before it starts the scene. Since a card comes
// once per store, table cases each build their own Play, while the test of later sessions shares
// one preferences file on purpose. The last test enters from the menu instead, so that the
// settings button and the flight work on the same store.
constexpr ControlScheme all_schemes[] = {ControlScheme::Keyboard, ControlScheme::Touch, ControlScheme::Gamepad};

// One load of "GamePlay" on the level chosen, headless, at 1/60 s a frame.
struct Play {
    explicit Play(const GameConfig& cfg = {}) : app(cfg) {}

    // Mode and level are saved before the scene starts, because the scene is built for the level
    // chosen. The two steps let it run before a test looks at it.
    void start(int mode, int level) {
        saved::write(app.store(), saved::SelectMode, mode);
        saved::write(app.store(), saved::SelectLevel, level);
        app.start("GamePlay");
        app.step(2);
    }
    Engine& engine() { return app.engine(); }
    // Call only after start, on a scene that holds a ControlsCard: front() of an empty result is
    // undefined.
    ControlsCard& cards() { return *engine().find_all<ControlsCard>().front(); }
    bool card_up() { return cards().showing().has_value(); }
    // Asks whether a card is up before reading the label, so text in the label of a hidden card
    // never counts as a title.
    std::string title() {
        const TextLabel* t = cards().title.get();
        return card_up() && t ? t->text : "(no card)";
    }
    bool due(ControlScheme s) { return saved::controls_card_due(app.store(), s); }

    // Press and release go in separate steps, so the game sees the key down for one whole frame. A
    // call therefore advances the game by two frames.
    void key(Key k) {
        engine().input().push_key({k, true});
        app.step(1);
        engine().input().push_key({k, false});
        app.step(1);
    }
    // Lays the UI out first, so the rectangle matches the current frame. A missing object fails
    // the test but does not stop it: the caller carries on with the point (0, 0).
    glm::vec2 centre_of(const char* name) {
        app.ui().layout(engine());
        const SceneObject* o = engine().find(name);
        EXPECT_TRUE(o) << name << " is not shown";
        return o ? widget_rect(*o).centre() : glm::vec2(0.0f);
    }
    // Down and up arrive within the same step, unlike in hold, where the release has a step of its
    // own.
    void tap(const char* name) {
        const glm::vec2 at = centre_of(name);
        engine().input().push_pointer({0, PointerPhase::down, at});
        engine().input().push_pointer({0, PointerPhase::up, at});
        app.step(1);
    }
    // A finger held on a control for a second.
    void hold(const char* name) {
        const glm::vec2 at = centre_of(name);
        engine().input().push_pointer({0, PointerPhase::down, at});
        app.step(60);
        engine().input().push_pointer({0, PointerPhase::up, at});
        app.step(1);
    }
    // Steps until the OK button can be found, for at most 600 frames or ten seconds. If it never
    // comes, the tap reports it by name through centre_of.
    void confirm_goal() {
        for (int i = 0; i < 60 * 10 && !engine().find("okBtn"); ++i) app.step(1);
        tap("okBtn");
    }
    // The cockpit's door, pressure and start, where the level has them.
    void start_up() {
        // Buttons the level does not have are skipped, so this can be called on a walking level
        // too.
        for (const char* b : {"DoorBtn", "PressureBtn", "StartButton"})
            if (engine().find(b)) tap(b);
    }

    GameApp app;
};

TEST(ControlsCards, FirstKeyInFlightShowsTheKeyboardCardAndTheKeyStillSteers) {
    Play p;
    p.start(1, 2);  // in the air from the first frame, the goal still typing
    ASSERT_EQ(p.cards().activity(), Activity::fly);
    EXPECT_FALSE(p.card_up());
    // Read before the key goes down, as the baseline that shows the key still reaches the
    // throttle.
    const float throttle_before = p.engine().find("AirplaneBar")->get<ScrollBar>()->value();

    p.engine().input().push_key({Key::shift, true});
    p.app.step(30);
    EXPECT_EQ(p.title(), "KEYBOARD \u00b7 FLYING");
    EXPECT_EQ(p.cards().inputs.front().get()->text, "\u2190 \u2192 or A D");
    // Comparing the whole value, not just testing one bit, also shows that no other keyboard card
    // was marked.
    EXPECT_EQ(saved::read(p.app.store(), saved::ControlsCardKeyboard), 8) << "the flying card's bit";
    EXPECT_TRUE(p.due(ControlScheme::Touch) && p.due(ControlScheme::Gamepad));
    // The key was not taken by the card, and the game runs on.
    EXPECT_GT(p.engine().find("AirplaneBar")->get<ScrollBar>()->value(), throttle_before);
    EXPECT_EQ(p.engine().time_scale(), 1.0f);
    p.engine().input().push_key({Key::shift, false});

    // Beside the clock, off the goal panel, the badges and every control on screen.
    p.app.ui().layout(p.engine());
    const Widget::Rect card = widget_rect(*p.cards().card.get());
    for (const char* other : {"InstructionPanel", "LevelBadge", "CoinBadge", "ClockPanel", "PauseButton", "FlagBar",
                              "AirpalneJoyStick", "AirplaneBar"}) {
        const SceneObject* o = p.engine().find(other);
        ASSERT_TRUE(o) << other;
        // Two rectangles are apart when one ends before the other begins on either axis. Edges
        // that only touch count as apart: a control ending at x 300 beside a card starting at x
        // 300 passes.
        const Widget::Rect r = widget_rect(*o);
        const bool apart =
            r.max.x <= card.min.x || r.min.x >= card.max.x || r.max.y <= card.min.y || r.min.y >= card.max.y;
        EXPECT_TRUE(apart) << "the card covers " << other;
    }
}

TEST(ControlsCards, TheCardGoesByItselfAtEnterOrATapOnItAndWaitsOutAPause) {
    struct Case {
        const char* name;
        std::function<void(Play&)> act;
        bool gone;
    };
    const Case cases[] = {
        {"seven seconds", [](Play& p) { p.app.run_for(7.0); }, false},
        {"eight seconds", [](Play& p) { p.app.run_for(8.1); }, true},
        {"Enter", [](Play& p) { p.key(Key::enter); }, true},
        {"a tap on it", [](Play& p) { p.tap("ControlsCard"); }, true},
        {"another steering key", [](Play& p) { p.key(Key::left); }, false},
        {"ten seconds paused",
         [](Play& p) {
             // 600 steps at 1/60 s are ten seconds, longer than the 8.1 that see the card gone in
             // the case above. It can still be up only if paused time is not counted.
             p.key(Key::escape);
             p.app.step(600);
             p.key(Key::escape);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p;
        p.start(1, 2);
        // This key brings the card up and takes two frames, so the timed cases look about 0.03 s
        // later in the card's life than the seconds they name.
        p.key(Key::up);
        ASSERT_TRUE(p.card_up());
        c.act(p);
        // Both views must agree: the card's own state, and whether its object can be found in the
        // scene.
        EXPECT_EQ(p.card_up(), !c.gone);
        EXPECT_EQ(p.engine().find("ControlsCard") != nullptr, !c.gone);
    }
}

TEST(ControlsCards, ASecondSessionShowsOnlyTheCardsNotYetShown) {
    // Declared before every Play, so the folder outlives the sessions that keep their preferences
    // in it.
    TempFolder dir;
    GameConfig cfg;
    cfg.prefs_file = dir / "prefs.db";
    {
        Play p(cfg);
        p.start(1, 2);
        p.key(Key::up);
        EXPECT_EQ(p.title(), "KEYBOARD \u00b7 FLYING");
        // Shut down before the next Play opens the same file, so what the second session knows of
        // shown cards comes from that file.
        p.app.shutdown();
    }
    {
        Play p(cfg);
        p.start(1, 2);  // flying by keyboard again: that card has come
        p.key(Key::up);
        EXPECT_FALSE(p.card_up());
        p.app.shutdown();
    }
    Play p(cfg);
    p.start(1, 1);  // walking is new: its keyboard card comes, once
    p.confirm_goal();
    p.key(Key::w);
    EXPECT_EQ(p.title(), "KEYBOARD \u00b7 WALKING");
    // Enter closes the walking card, so the next W shows whether it would come a second time.
    p.key(Key::enter);
    p.key(Key::w);
    EXPECT_FALSE(p.card_up());
    p.hold("robot_forward");  // touch has not been used yet
    EXPECT_EQ(p.title(), "TOUCH \u00b7 WALKING");
}

TEST(ControlsCards, EachWayOfPlayingShowsItsOwnCardForWhatIsInHand) {
    struct Case {
        const char* name;
        int level;
        std::function<void(Play&)> use;
        ControlScheme scheme;
        const char* title;
    };
    // Makes a use that holds the given state for one step, then goes back to a connected pad at
    // rest. The state is captured by value because the returned function runs long after this call
    // has ended.
    const auto pad = [](GamepadState g) {
        return [g](Play& p) {
            p.engine().input().set_gamepad(g);
            p.app.step(1);
            p.engine().input().set_gamepad({.connected = true});
            p.app.step(1);
        };
    };
    const Case cases[] = {
        {"left stick in flight", 2, pad({.connected = true, .left_stick = {0.9f, 0.0f}}), ControlScheme::Gamepad,
         "GAMEPAD \u00b7 FLYING"},
        {"B in flight", 2, pad({.connected = true, .b = true}), ControlScheme::Gamepad, "GAMEPAD \u00b7 FLYING"},
        {"right trigger in flight", 2, pad({.connected = true, .right_trigger = 1.0f}), ControlScheme::Gamepad,
         "GAMEPAD \u00b7 FLYING"},
        {"left stick on the walk", 1, pad({.connected = true, .left_stick = {0.0f, 1.0f}}), ControlScheme::Gamepad,
         "GAMEPAD \u00b7 WALKING"},
        {"W on the walk", 1,
         [](Play& p) {
             p.engine().input().push_key({Key::w, true});
             p.app.step(60);
             p.engine().input().push_key({Key::w, false});
             p.app.step(1);
         },
         ControlScheme::Keyboard, "KEYBOARD \u00b7 WALKING"},
        {"the flight joystick", 2, [](Play& p) { p.hold("AirpalneJoyStick"); }, ControlScheme::Touch,
         "TOUCH \u00b7 FLYING"},
        {"the throttle bar", 2, [](Play& p) { p.hold("AirplaneBar"); }, ControlScheme::Touch, "TOUCH \u00b7 FLYING"},
        {"the robot's button", 1, [](Play& p) { p.hold("robot_forward"); }, ControlScheme::Touch,
         "TOUCH \u00b7 WALKING"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p;
        p.start(1, c.level);
        p.confirm_goal();
        p.start_up();
        // Taken after the goal and the start-up taps, so the distance measured below comes from
        // the tested input alone. Levels without a robot use zero, and the check below skips them.
        const glm::vec3 robot_at = p.engine().find("Robot") ? p.engine().find("Robot")->position() : glm::vec3(0.0f);
        c.use(p);
        EXPECT_EQ(p.title(), c.title);
        // The scheme just used must no longer be due and the other two must still be, so a card
        // marked under the wrong scheme fails here.
        for (ControlScheme s : all_schemes) EXPECT_EQ(p.due(s), s != c.scheme) << static_cast<int>(s);
        // The gamepad case is left out because its stick is pushed for a single frame, while W and
        // the robot's button are held for 60.
        if (c.level == 1 && c.scheme != ControlScheme::Gamepad) {
            EXPECT_GT(glm::distance(p.engine().find("Robot")->position(), robot_at), 0.1f) << "the robot walked";
        }
    }
}

TEST(ControlsCards, WhatIsNotSteeringBringsNoCard) {
    struct Case {
        const char* name;
        int level;
        std::function<void(Play&)> act;
    };
    const Case cases[] = {
        {"OK tapped with the mouse", 2, [](Play& p) { p.confirm_goal(); }},
        {"Escape, twice", 2,
         [](Play& p) {
             p.key(Key::escape);
             p.key(Key::escape);
         }},
        {"the gamepad's Start, twice", 2,
         [](Play& p) {
             // Twice, so the second press undoes the pause of the first. Each press is followed by
             // a step with Start released, which makes the second a new press.
             for (int i = 0; i < 2; ++i) {
                 p.engine().input().set_gamepad({.connected = true, .start = true});
                 p.app.step(1);
                 p.engine().input().set_gamepad({.connected = true});
                 p.app.step(1);
             }
         }},
        {"a key before the plane is handed over", 3, [](Play& p) { p.key(Key::up); }},
        {"a key while paused", 2,
         [](Play& p) {
             // Up brings the card in flight when the game is running, so here only the pause can
             // keep it away.
             p.key(Key::escape);
             p.key(Key::up);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p;
        p.start(1, c.level);
        c.act(p);
        EXPECT_FALSE(p.card_up());
        // Also catches a card that was marked as shown without ever appearing, which would cost
        // the player that card later.
        for (ControlScheme s : all_schemes) EXPECT_TRUE(p.due(s)) << static_cast<int>(s);
    }
}

// Every line of every card fits the card's columns as the flight's HUD lays them out: a line that
// wrapped ran into the row under it.
TEST(ControlsCards, EveryLineFitsItsColumnsWithoutWrapping) {
    Play p;
    p.start(1, 2);
    // The card is hidden until it is due: its labels by name among every object.
    const auto column = [&](const char* name) -> const TextLabel& {
        // Throws when the label is missing, since the lambda must return a reference and ASSERT
        // macros work only in functions returning void. The test framework reports the exception,
        // with the label's name, as a failure.
        const SceneObject* found = nullptr;
        for (const SceneObject* o : p.engine().objects())
            if (o->name() == name) found = o;
        if (!found || !found->get<TextLabel>() || !found->get<Widget>()) throw std::runtime_error(name);
        return *found->get<TextLabel>();
    };
    // The first row stands for all rows: its text size, weight and column widths are used to
    // measure every line.
    const TextLabel& input = column("controls_input0");
    const TextLabel& action = column("controls_action0");
    const float input_width = input.object().get<Widget>()->size.x;
    const float action_width = action.object().get<Widget>()->size.x;
    const auto weight = [](const TextLabel& l) { return l.bold ? FontWeight::bold : FontWeight::regular; };
    // Three schemes by four activities make twelve cards, checked without having to play each one.
    for (ControlScheme scheme : all_schemes)
        for (Activity doing : {Activity::walk, Activity::taxi, Activity::drive, Activity::fly})
            for (const ControlsLine& line : controls_lines(scheme, doing)) {
                EXPECT_LE(measure_text(line.input, input.size, weight(input)), input_width)
                    << controls_title(scheme, doing) << ": " << line.input;
                EXPECT_LE(measure_text(line.action, action.size, weight(action)), action_width)
                    << controls_title(scheme, doing) << ": " << line.action;
            }
}

TEST(ControlsCards, TheSettingsButtonBringsTheCardsBack) {
    MenuWorld w;
    // Marks every scheme as shown before the menu opens, so the mark starts hidden and its
    // appearance can be put down to the button.
    for (ControlScheme s : all_schemes) saved::mark_controls_card_shown(w.store(), s);
    w.start_to_menu();
    w.tap("SettingsButton");
    w.run(0.3);
    EXPECT_FALSE(w.shown("ControlsMark")) << "every card has been shown";
    w.tap("ControlsCardsButton");
    EXPECT_TRUE(w.shown("ControlsMark"));
    for (ControlScheme s : all_schemes) EXPECT_TRUE(saved::controls_card_due(w.store(), s));

    saved::write(w.store(), saved::SelectMode, 1);
    saved::write(w.store(), saved::SelectLevel, 2);
    // Loaded in the same world and so on the same store: the button has to bring back a real card,
    // not just the mark in the panel.
    w.engine().load_scene("GamePlay");
    w.run(0.5);
    w.engine().input().push_key({Key::up, true});
    w.run(0.1);
    auto cards = w.engine().find_all<ControlsCard>();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards.front()->showing(), ControlScheme::Keyboard);
}

}  // namespace
}  // namespace nq::test
