// The autopilot's fingers: it finds buttons by their bound operation where a tap would reach them,
// taps them through the pointer input in window pixels, and holds hold buttons down across frames.
#include "driver/autopilot/ui_driver.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

// Each test lays widgets on one canvas, runs a frame, then asks the driver to find, tap or hold a
// button. A tap or hold only queues pointer events in the engine's input, so a further frame has
// to run before a press count or a held state can change. The tests judge the driver from both
// sides: by what it reports, and by what the buttons received.
constexpr float dt = 1.0f / 60.0f;

struct DriverFixture : ::testing::Test {
    Engine engine;
    UiSystem ui;
    AdsService ads;
    // Built from the three members above it, so it stays declared after them: members are
    // constructed in the order they are declared.
    UiDriver driver{engine, ui, ads};
    SceneObject* canvas = nullptr;

    void SetUp() override {
        engine.add_system(&ui);
        canvas = &engine.create("canvas");
        canvas->add<Canvas>();
    }
    // With anchor and pivot both at zero, the offset is the widget's top left corner, so tests can
    // work out by hand what covers what.
    SceneObject& widget(const char* name, glm::vec2 top_left, glm::vec2 size) {
        auto& o = engine.create(name, canvas);
        auto& w = o.add<Widget>();
        w.anchor = {0, 0};
        w.pivot = {0, 0};
        w.offset = top_left;
        w.size = size;
        return o;
    }
    Button& button(const char* name, const char* operation, glm::vec2 top_left, int* presses) {
        auto& b = widget(name, top_left, {200, 100}).add<Button>();
        b.operation = operation;
        b.on_press = [presses] { ++*presses; };
        return b;
    }
};

TEST_F(DriverFixture, TapsTheButtonOfAnOperationWhereverItIsStillUncovered) {
    int ok = 0, other = 0;
    button("ok", "PressOk", {100, 100}, &ok);
    button("other", "PauseGame", {600, 100}, &other);
    // A panel covers the OK button's left three quarters.
    widget("cover", {80, 80}, {170, 140}).add<Image>().color = {0, 0, 0, 1};
    // The cover spans x 80 to 250 and the button x 100 to 300. The button's centre, at x 200, is
    // therefore hidden, and only the strip from 250 to 300 can take the tap.
    engine.frame(dt);
    ASSERT_TRUE(driver.find("PressOk"));
    EXPECT_TRUE(driver.tap("PressOk"));
    engine.frame(dt);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(driver.tap("NoSuchOperation"));
}

TEST_F(DriverFixture, AButtonNoTapCanReachIsNotFound) {
    struct Case {
        const char* what;
        std::function<void(Button&, SceneObject& cover)> make;
    };
    const Case cases[] = {
        {"covered", [](Button&, SceneObject& cover) { cover.show(); }},
        {"greyed", [](Button& b, SceneObject&) { b.interactable = false; }},
        {"hidden", [](Button& b, SceneObject&) { b.object().hide(); }},
        {"canvas off", [this](Button&, SceneObject&) { canvas->get<Canvas>()->set_enabled(false); }},
    };
    for (const Case& c : cases) {
        int presses = 0;
        Button& b = button("b", "PressOk", {100, 100}, &presses);
        SceneObject& cover = widget("cover", {90, 90}, {230, 130});
        cover.add<Image>();
        cover.hide();
        // The button must first be found with the cover hidden, so that the later miss can only
        // come from the change the case makes.
        engine.frame(dt);
        ASSERT_TRUE(driver.find("PressOk")) << c.what;
        c.make(b, cover);
        engine.frame(dt);
        EXPECT_EQ(driver.find("PressOk"), nullptr) << c.what;
        EXPECT_FALSE(driver.tap(b)) << c.what;
        // The cases share one fixture: both widgets go and the canvas is enabled again, or the
        // next case would start with a leftover button of the same operation.
        b.object().destroy();
        cover.destroy();
        canvas->get<Canvas>()->set_enabled(true);
        engine.frame(dt);
    }
}

TEST_F(DriverFixture, TapsLandInWindowPixelsOfAScaledWindow) {
    int presses = 0;
    button("b", "PressOk", {900, 500}, &presses);
    ui.set_viewport({1920, 1080});  // 1.5 window pixels to a reference pixel
    engine.frame(dt);
    ASSERT_TRUE(driver.tap("PressOk"));
    ASSERT_EQ(engine.input().pointer_events().size(), 2u);
    // The button's centre is at 900 + 200 / 2 = 1000 reference pixels, which is 1500 in the
    // window.
    EXPECT_FLOAT_EQ(engine.input().pointer_events()[0].pos.x, 1000.0f * 1.5f);
    engine.frame(dt);
    EXPECT_EQ(presses, 1);
}

TEST_F(DriverFixture, HeldFingersStayDownAcrossFramesMoveBetweenButtonsAndLift) {
    int presses = 0;
    Button& forward = button("forward", "walk", {100, 400}, &presses);
    Button& left = button("left", "turn left", {400, 400}, &presses);
    engine.frame(dt);
    driver.hold(1, &forward);
    for (int i = 0; i < 10; ++i) {
        engine.frame(dt);
        driver.hold(1, &forward);  // asking again pushes nothing new
        EXPECT_TRUE(engine.input().pointer_events().empty());
        EXPECT_TRUE(forward.held());
    }
    driver.hold(1, &left);
    engine.frame(dt);
    EXPECT_FALSE(forward.held());
    EXPECT_TRUE(left.held());
    EXPECT_EQ(driver.held(1), &left);
    left.object().hide();
    driver.hold(1, &left);  // no longer reachable: the finger lifts
    engine.frame(dt);
    EXPECT_EQ(driver.held(1), nullptr);
    // Showing the button again does not press it: the finger has lifted, and only another hold
    // would put it back.
    left.object().show();
    engine.frame(dt);
    EXPECT_FALSE(left.held());
}

}  // namespace
}  // namespace nq
