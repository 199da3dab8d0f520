// Presses reach the top-most shown, interactable control; drags move sliders and bars.
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

constexpr float dt = 1.0f / 60.0f;

// Input pushed to the engine is handled in the next frame, so a test pushes its events, runs a
// frame and then looks at the counters or values.
struct UiFixture : ::testing::Test {
    Engine engine;
    UiSystem ui;
    SceneObject* canvas = nullptr;

    void SetUp() override {
        engine.add_system(&ui);
        canvas = &engine.create("canvas");
        canvas->add<Canvas>();
    }
    // With the anchor at {0, 0} the offset places the centre as measured from the parent's corner.
    // Under the canvas that is a screen position; under a 120 by 60 button, {60, 30} is the
    // button's middle.
    SceneObject& widget(const char* name, glm::vec2 centre, glm::vec2 size, SceneObject* parent = nullptr) {
        auto& o = engine.create(name, parent ? parent : canvas);
        auto& w = o.add<Widget>();
        w.anchor = {0, 0};
        w.offset = centre;
        w.size = size;
        return o;
    }
    // The handler keeps the pointer, so the counter must live as long as the button can still be
    // pressed.
    Button& button(const char* name, glm::vec2 centre, int* counter) {
        auto& b = widget(name, centre, {120, 60}).add<Button>();
        b.on_press = [counter] { ++*counter; };
        return b;
    }
    // Down and up arrive in the same frame, so the press has to come from the queued events; the
    // pointer's state at the end of the frame would show nothing.
    void tap(glm::vec2 p, int id = 0) {
        engine.input().push_pointer({id, PointerPhase::down, p});
        engine.input().push_pointer({id, PointerPhase::up, p});
        engine.frame(dt);
    }
};

TEST_F(UiFixture, KeyOrGamepadButtonPressesTheTopMostButtonThatAnswersToItOncePerPress) {
    int pause = 0, resume = 0, other = 0;
    Button& under = button("pause", {100, 100}, &pause);
    // The panel's button shares p but not escape, so p shows which button wins and escape shows
    // that a key without a taker on top goes further down.
    under.keys = {Key::p, Key::escape};
    under.pad_buttons = {PadButton::start};
    auto& panel = engine.create("panel", canvas);  // drawn after the pause button: on top
    panel.add<Widget>().stretch = true;
    [&] {
        auto& o = widget("resume", {400, 400}, {120, 60}, &panel);
        auto& b = o.add<Button>();
        b.on_press = [&resume] { ++resume; };
        b.keys = {Key::p};
    }();
    // Created last and so drawn on top, but with no key of its own. Its counter must stay 0, or
    // keys would be going to whatever is top-most.
    button("unbound", {600, 100}, &other);
    auto key = [&](Key k) {
        engine.input().push_key({k, true});
        engine.frame(dt);
        engine.frame(dt);  // held: no second press
        engine.input().push_key({k, false});
        engine.frame(dt);
    };
    engine.frame(dt);
    key(Key::p);
    EXPECT_EQ(resume, 1);
    EXPECT_EQ(pause, 0) << "one key presses one button, the top-most";
    key(Key::escape);
    EXPECT_EQ(pause, 1) << "a key the top one does not answer to goes on down";

    panel.hide();
    // Start stays down for two frames, yet pause goes from 1 to 2: the press is the change from up
    // to down, not the held state. The empty state set afterwards is the release.
    engine.input().set_gamepad({.connected = true, .start = true});
    engine.frame(dt);
    engine.frame(dt);
    engine.input().set_gamepad({});
    engine.frame(dt);
    EXPECT_EQ(pause, 2);
    EXPECT_EQ(resume, 1) << "a hidden button takes no key";

    // An opaque panel over it (the pause panel's dimming): a tap would not reach it, nor does a key.
    auto& cover = widget("cover", {100, 100}, {300, 300});
    // An alpha of 0.6 lets the button show through, but the image still counts as a cover for
    // input.
    cover.add<Image>().color = {0.0f, 0.0f, 0.0f, 0.6f};
    engine.frame(dt);
    key(Key::escape);
    EXPECT_EQ(pause, 2) << "a covered button takes no key";
    cover.hide();
    key(Key::escape);
    EXPECT_EQ(pause, 3);

    under.interactable = false;
    key(Key::p);
    EXPECT_EQ(pause, 3) << "nor does one that takes no tap";
    EXPECT_EQ(other, 0);
}

TEST_F(UiFixture, PressGoesToTopMostShownInteractableButton) {
    int below = 0, above = 0;
    button("below", {200, 200}, &below);
    // Same centre and size as the first button. The one created later is drawn on top, and so it
    // takes the press.
    Button& top = button("above", {200, 200}, &above);
    engine.frame(dt);
    tap({200, 200});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    top.interactable = false;
    tap({200, 200});
    EXPECT_EQ(above, 1) << "a greyed button takes nothing";
    EXPECT_EQ(below, 0) << "and does not pass the press through";

    top.object().hide();
    tap({200, 200});
    EXPECT_EQ(below, 1) << "a hidden button takes nothing";
    tap({600, 600});
    EXPECT_EQ(below, 1) << "a press beside every button hits nothing";
}

TEST_F(UiFixture, ButtonHiddenByItsOwnPressCannotBePressedAgainInThatFrame) {
    int count = 0;
    Button& b = button("ok", {300, 300}, &count);
    // Replaces the handler set by the helper, so it has to count for itself. It hides the button
    // while events of the same frame are still waiting.
    b.on_press = [&] {
        ++count;
        b.object().hide();
    };
    engine.frame(dt);
    engine.input().push_pointer({0, PointerPhase::down, {300, 300}});
    engine.input().push_pointer({0, PointerPhase::up, {300, 300}});
    // A second finger, with its own id, in the same queue. Its press comes after the first one has
    // hidden the button, so whether a button is shown must be looked up for each event and not
    // once a frame.
    engine.input().push_pointer({1, PointerPhase::down, {300, 300}});
    engine.input().push_pointer({1, PointerPhase::up, {300, 300}});
    engine.frame(dt);
    EXPECT_EQ(count, 1);
}

TEST_F(UiFixture, OpaquePanelBlocksButtonsBeneathButIconsPassToTheirButton) {
    int count = 0;
    Button& b = button("play", {400, 400}, &count);
    auto& icon = widget("icon", {60, 30}, {40, 40}, &b.object());
    icon.add<Image>();
    engine.frame(dt);
    tap({400, 400});
    EXPECT_EQ(count, 1) << "the icon on the button passes the press to it";
    // Its parent is the canvas, so unlike the icon it has no button above it to hand the press to,
    // and the press ends here.
    widget("panel", {400, 400}, {500, 500}).add<Image>();
    engine.frame(dt);
    tap({400, 400});
    EXPECT_EQ(count, 1) << "the panel on top blocks";
}

TEST_F(UiFixture, OverlayShownBeforeTheFingerLiftsSwallowsThePress) {
    int count = 0;
    button("b", {100, 100}, &count);
    bool overlay = false;
    ui.overlay_shown = [&] { return overlay; };
    engine.frame(dt);
    // Down and up go out in separate frames to leave room for the overlay between them. The press
    // counts on the up, so that is when the overlay has to be noticed.
    engine.input().push_pointer({0, PointerPhase::down, {100, 100}});
    engine.frame(dt);
    overlay = true;  // a full-screen ad came up while the finger was down
    engine.input().push_pointer({0, PointerPhase::up, {100, 100}});
    engine.frame(dt);
    EXPECT_EQ(count, 0);
}

TEST_F(UiFixture, DisabledCanvasTakesNoInput) {
    int count = 0;
    button("b", {100, 100}, &count);
    canvas->get<Canvas>()->set_enabled(false);
    engine.frame(dt);
    tap({100, 100});
    EXPECT_EQ(count, 0);
}

TEST_F(UiFixture, DragsMoveSliderScrollBarAndJoystickWithTwoFingers) {
    // The slider reaches from x = 200 to x = 400, so a finger dragged to 350 has covered 150 of
    // 200, which gives 0.75.
    auto& slider_obj = widget("slider", {300, 100}, {200, 40});
    Slider& slider = slider_obj.add<Slider>();
    // Starts at a value the drag cannot leave behind, so a callback that never ran is noticed.
    float seen = -1;
    slider.on_change = [&](float v) { seen = v; };
    auto& bar = widget("bar", {1000, 400}, {60, 300}).add<ScrollBar>();
    auto& stick = widget("stick", {200, 500}, {200, 200}).add<Joystick>();
    engine.frame(dt);

    engine.input().push_pointer({0, PointerPhase::down, {250, 100}});
    engine.input().push_pointer({0, PointerPhase::move, {350, 100}});
    engine.input().push_pointer({1, PointerPhase::down, {300, 500}});  // right edge of the stick
    engine.frame(dt);
    EXPECT_NEAR(slider.value(), 0.75f, 1e-4);
    EXPECT_NEAR(seen, 0.75f, 1e-4);
    EXPECT_NEAR(stick.axes().x, 1.0f, 1e-4) << "the second finger drives the joystick meanwhile";
    // Finger 0 has to let go of the slider before the same id can take hold of the bar.
    engine.input().push_pointer({0, PointerPhase::up, {350, 100}});
    // The bar is 300 high around y = 400, so it reaches from 250 to 550. Screen y grows downwards
    // while the bar's value grows upwards, so y = 250 gives 1. Down and up within one frame are
    // enough to set it.
    engine.input().push_pointer({0, PointerPhase::down, {1000, 250}});  // top of the bar
    engine.input().push_pointer({0, PointerPhase::up, {1000, 250}});
    engine.input().push_pointer({1, PointerPhase::up, {300, 500}});
    engine.frame(dt);
    EXPECT_NEAR(bar.value(), 1.0f, 1e-4);
    EXPECT_EQ(stick.axes(), glm::vec2(0.0f)) << "released: the knob springs back";
    engine.frame(dt);
    EXPECT_NEAR(bar.value(), 1.0f, 1e-4) << "the bar stays where it was released";
}

TEST_F(UiFixture, WindowPixelsScaleToTheReferenceHeight) {
    int count = 0;
    button("b", {640, 360}, &count);
    // The window is twice the reference height of 720, so the tap at {1280, 720} is halved to
    // {640, 360}, the button's centre.
    ui.set_viewport({2560, 1440});
    engine.frame(dt);
    tap({1280, 720});
    EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace nq
