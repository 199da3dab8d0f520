// Keyboard and gamepad focus: arrows, Tab and the stick move it over the shown controls a tap could
// reach; Enter and A press the one in focus; the pointer hides it again.
#include "platform/ui/focus_navigator.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <string>

namespace nq {
namespace {

constexpr float dt = 1.0f / 60.0f;

Widget::Rect rect_at(glm::vec2 centre, glm::vec2 size = {100, 50}) {
    return {centre - size * 0.5f, centre + size * 0.5f};
}

TEST(FocusStep, MovesToTheNearestControlAheadPreferringOneInLine) {
    // A menu column on the left, a wide button to the right of its middle, one far off at the top right.
    const std::vector<Widget::Rect> r = {
        rect_at({100, 100}),
        rect_at({100, 200}),
        rect_at({100, 300}),             // 0 1 2: the column
        rect_at({400, 210}, {300, 60}),  // 3: in line with 1
        rect_at({260, 40}),              // 4: nearer to 1, but off to the side
    };
    std::vector<std::size_t> scratch;
    struct Case {
        std::size_t from;
        FocusMove move;
        std::optional<std::size_t> to;
    };
    const Case cases[] = {
        {1, FocusMove::down, 2},
        {1, FocusMove::up, 0},
        {2, FocusMove::down, std::nullopt},
        {1, FocusMove::right, 3},
        {0, FocusMove::right, 4},
        {3, FocusMove::left, 1},
        {3, FocusMove::up, 4},
        {0, FocusMove::left, std::nullopt},
        // Reading order: 4 (highest), 0, then 1 and 3 as one row (1 is left), then 2; it wraps.
        {4, FocusMove::next, 0},
        {0, FocusMove::next, 1},
        {1, FocusMove::next, 3},
        {2, FocusMove::next, 4},
        {4, FocusMove::previous, 2},
        {3, FocusMove::previous, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(focus_step(r, c.from, c.move, scratch), c.to)
            << "from " << c.from << " move " << static_cast<int>(c.move);
    EXPECT_EQ(nearest_rect(r, {390, 230}), 3u);  // the pointer resting on the wide button
    EXPECT_EQ(nearest_rect({}, {0, 0}), std::nullopt);
}

struct FocusFixture : ::testing::Test {
    Engine engine;
    UiSystem ui;
    SceneObject* canvas = nullptr;
    std::string pressed;

    void SetUp() override {
        engine.add_system(&ui);
        canvas = &engine.create("canvas");
        canvas->add<Canvas>();
    }
    Button& button(const std::string& name, glm::vec2 centre, SceneObject* parent = nullptr) {
        auto& o = engine.create(name, parent ? parent : canvas);
        auto& w = o.add<Widget>();
        w.anchor = {0, 0};
        w.offset = centre;
        w.size = {120, 60};
        auto& b = o.add<Button>();
        b.on_press = [this, name] { pressed += name + ";"; };
        return b;
    }
    void key(Key k, bool shift = false) {
        if (shift) engine.input().push_key({Key::shift, true});
        engine.input().push_key({k, true});
        engine.frame(dt);
        engine.input().push_key({k, false});
        if (shift) engine.input().push_key({Key::shift, false});
        engine.frame(dt);
    }
    std::string focus() const {
        Component* c = ui.focused();
        return c ? c->object().name() : "-";
    }
};

TEST_F(FocusFixture, FirstKeyShowsFocusNearThePointerThenKeysMoveAndEnterPresses) {
    button("play", {200, 200});
    button("hangar", {200, 300});
    button("settings", {600, 300});
    engine.frame(dt);
    EXPECT_EQ(focus(), "-");
    // The mouse was last near the settings button.
    engine.input().push_pointer({0, PointerPhase::move, {590, 330}});
    engine.frame(dt);
    key(Key::down);  // shows, moves nothing
    EXPECT_EQ(focus(), "settings");
    EXPECT_TRUE(ui.focus_rect().has_value());
    key(Key::left);
    EXPECT_EQ(focus(), "hangar");
    key(Key::up);
    EXPECT_EQ(focus(), "play");
    key(Key::tab);
    EXPECT_EQ(focus(), "hangar");
    key(Key::tab, true);
    EXPECT_EQ(focus(), "play");
    key(Key::enter);
    EXPECT_EQ(pressed, "play;");
    // A tap hides the focus; the next key shows it again where that tap was.
    engine.input().push_pointer({0, PointerPhase::down, {600, 300}});
    engine.input().push_pointer({0, PointerPhase::up, {600, 300}});
    engine.frame(dt);
    EXPECT_EQ(focus(), "-");
    EXPECT_EQ(pressed, "play;settings;");
    key(Key::tab);
    EXPECT_EQ(focus(), "settings");
}

TEST_F(FocusFixture, FocusSkipsWhatAPanelCoversAndComesBackWhenThePanelGoes) {
    button("pause", {1200, 50}).focusable = false;  // a flight button: its keys only
    button("under", {300, 300});
    engine.frame(dt);
    key(Key::right);
    EXPECT_EQ(focus(), "under");
    auto& panel = engine.create("panel", canvas);
    panel.add<Widget>().stretch = true;
    panel.add<Image>();  // opaque: covers what lies beneath
    button("resume", {640, 300}, &panel);
    button("menu", {640, 420}, &panel);
    engine.frame(dt);
    key(Key::down);  // the focused control went under the panel: focus comes back on the panel's nearest
    EXPECT_EQ(focus(), "resume");
    key(Key::down);
    EXPECT_EQ(focus(), "menu");
    key(Key::down);  // nothing further down: stays
    EXPECT_EQ(focus(), "menu");
    key(Key::enter);
    EXPECT_EQ(pressed, "menu;");
    // With only the flight's own buttons shown, the arrows are left to the flight.
    panel.hide();
    canvas->find_child("under")->hide();
    engine.frame(dt);
    key(Key::left);
    EXPECT_EQ(focus(), "-");
    EXPECT_EQ(pressed, "menu;");
}

TEST_F(FocusFixture, EnterKeepsPressingItsOwnButtonUntilFocusIsShownThenPressesTheFocusedOne) {
    Button& ok = button("ok", {640, 500});
    ok.keys = {Key::enter};
    ok.pad_buttons = {PadButton::a};
    button("other", {640, 300});
    engine.frame(dt);
    key(Key::enter);
    EXPECT_EQ(pressed, "ok;");
    EXPECT_EQ(focus(), "-");
    key(Key::up);  // shows focus (nearest the middle of the screen: "other")
    EXPECT_EQ(focus(), "other");
    key(Key::enter);
    EXPECT_EQ(pressed, "ok;other;");  // not ok a second time
}

TEST_F(FocusFixture, GamepadStickMovesOnceThenRepeatsWhileHeldAndAPresses) {
    button("a0", {200, 100});
    button("a1", {200, 200});
    button("a2", {200, 300});
    button("a3", {200, 400});
    button("a4", {200, 500});
    engine.input().push_pointer({0, PointerPhase::move, {200, 100}});
    engine.frame(dt);
    GamepadState pad;
    pad.connected = true;
    pad.left_stick = {0.0f, -1.0f};  // down
    engine.input().set_gamepad(pad);
    engine.frame(dt);
    EXPECT_EQ(focus(), "a0");                       // the first push shows it
    for (int i = 0; i < 20; ++i) engine.frame(dt);  // held a third of a second: no repeat yet
    EXPECT_EQ(focus(), "a0");
    for (int i = 0; i < 10; ++i) engine.frame(dt);  // past 0.45 s: one step
    EXPECT_EQ(focus(), "a1");
    for (int i = 0; i < 9; ++i) engine.frame(dt);  // 0.15 s more: another
    EXPECT_EQ(focus(), "a2");
    pad.left_stick = {};
    engine.input().set_gamepad(pad);
    engine.frame(dt);
    pad.left_stick = {0.0f, 0.9f};  // up: at once
    engine.input().set_gamepad(pad);
    engine.frame(dt);
    EXPECT_EQ(focus(), "a1");
    pad.left_stick = {};
    pad.a = true;
    engine.input().set_gamepad(pad);
    engine.frame(dt);
    EXPECT_EQ(pressed, "a1;");
}

TEST_F(FocusFixture, FocusedSliderTakesLeftAndRightUpAndDownLeave) {
    button("close", {640, 100});
    auto& o = engine.create("volume", canvas);
    auto& w = o.add<Widget>();
    w.anchor = {0, 0};
    w.offset = {640, 300};
    w.size = {400, 40};
    auto& slider = o.add<Slider>();
    slider.set_value(0.5f);
    engine.input().push_pointer({0, PointerPhase::move, {640, 300}});
    engine.frame(dt);
    key(Key::right);  // shows
    EXPECT_EQ(focus(), "volume");
    key(Key::right);
    key(Key::right);
    EXPECT_NEAR(slider.value(), 0.7f, 1e-5f);
    key(Key::left);
    EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
    key(Key::up);
    EXPECT_EQ(focus(), "close");
}

}  // namespace
}  // namespace nq
