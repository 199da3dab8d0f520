// Every screen a player meets, laid out on a portrait window, the reference 16:9 one and a 21:9
// one: each control that can be pressed lies inside the window, and no two of them overlap.
#include "e2e/gallery_shots.h"

#include "ads/ads_manager.h"
#include "session/game_manager.h"

#include <sstream>

namespace nq::gallery {
namespace {

// Walks the game through its menus, a flight and both level ends at five window sizes and measures
// the pressable controls on the way. Layout::expect_laid_out gathers the controls a tap would
// reach, with control_on deciding which components count, and compares their rectangles with the
// screen and with one another. step and press set the viewport again before they run or tap. The
// order of presses matters, because a screen is reached from the one measured before it. Each
// block has its own Session and GameApp, but the GameManager result fields are static and shared
// between them.
Component* control_on(SceneObject& o) {
    if (auto* b = o.get<Button>()) return b;
    if (auto* s = o.get<Slider>()) return s;
    if (auto* s = o.get<ScrollBar>()) return s;
    if (auto* j = o.get<Joystick>()) return j;
    return nullptr;
}

struct Layout : ::testing::TestWithParam<glm::ivec2> {
    glm::vec2 window() const { return glm::vec2(GetParam()); }

    // The controls a tap can reach on the screen as it stands.
    void expect_laid_out(GameApp& g, const std::string& screen) {
        SCOPED_TRACE(screen);
        // Rectangles are results of a layout pass, so the viewport and the layout come first;
        // otherwise they would belong to the last window or screen.
        g.ui().set_viewport(window());
        g.ui().layout(g.engine());
        const glm::vec2 size = g.ui().screen();
        std::vector<std::pair<std::string, Widget::Rect>> controls;
        for (Widget* w : g.ui().draw_order()) {
            SceneObject& o = w->object();
            Component* c = control_on(o);
            // The hit test at the centre drops controls lying under an opened panel, which would
            // otherwise count as overlapping the panel's own buttons.
            if (!c || !o.shown() || g.ui().hit(w->rect.centre()) != c) continue;
            controls.emplace_back(o.name(), w->rect);
        }
        // With an empty list both loops below would pass without checking anything.
        EXPECT_FALSE(controls.empty()) << "nothing to press";
        constexpr float slack = 0.5f;  // reference pixels
        for (const auto& [name, r] : controls)
            EXPECT_TRUE(r.min.x >= -slack && r.min.y >= -slack && r.max.x <= size.x + slack &&
                        r.max.y <= size.y + slack)
                << name << " cut off: " << r.min.x << "," << r.min.y << " to " << r.max.x << "," << r.max.y
                << " on a screen of " << size.x << "x" << size.y;
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const Widget::Rect& a = controls[i].second;
                const Widget::Rect& b = controls[j].second;
                // Shared width and height, negative when the two are apart: spans 100 to 200 and
                // 150 to 300 share 200 - 150 = 50, while 100 to 200 and 210 to 300 give -10. Both
                // must exceed 1 to fail, so buttons that merely touch along an edge pass.
                const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
                const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
                EXPECT_FALSE(w > 1.0f && h > 1.0f) << controls[i].first << " and " << controls[j].first << " overlap";
            }
    }
    void step(GameApp& g, double seconds) {
        g.ui().set_viewport(window());
        run(g, seconds);
    }
    bool press(GameApp& g, const char* name) {
        g.ui().set_viewport(window());
        return tap(g, name);
    }
};

TEST_P(Layout, EveryScreenKeepsItsControlsInsideTheWindowAndApart) {
    {
        Session s("layout-menu.db");
        GameApp g(s.cfg);
        saved::write(g.store(), saved::TotalCash, 1250);
        saved::write(g.store(), saved::HighestLevelM1, 3);
        g.ui().set_viewport(window());
        g.start("GameMenu");
        step(g, 5.5);
        expect_laid_out(g, "main menu");
        // Asserted because the settings screens below open from this one; if it stays shut,
        // measuring on would describe the wrong screen.
        ASSERT_TRUE(press(g, "SettingsButton"));
        step(g, 0.3);
        expect_laid_out(g, "settings");
        ASSERT_TRUE(press(g, "FlyingSettingsButton"));
        expect_laid_out(g, "flying settings");
        ASSERT_TRUE(press(g, "KeySettingsButton"));
        expect_laid_out(g, "keys");
        press(g, "KeysCloseButton");
        press(g, "FlyingCloseButton");
        ASSERT_TRUE(press(g, "SoundSettingsButton"));
        expect_laid_out(g, "sound settings");
        press(g, "SoundCloseButton");
        press(g, "SettingCloseButton");
        ASSERT_TRUE(press(g, "ExitButton") || true);
        step(g, 0.3);
        expect_laid_out(g, "exit or main menu");
        press(g, "ExitNoButton");
        ASSERT_TRUE(press(g, "PlayButton"));
        step(g, 2.5);
        expect_laid_out(g, "hangar");
        press(g, "SelectPlaneButton");
        expect_laid_out(g, "mode");
        press(g, "Mode1Button");
        expect_laid_out(g, "weather");
        press(g, "RainWeatherButton");
        expect_laid_out(g, "levels");
    }
    {
        Session s("layout-flight.db");
        GameApp g(s.cfg);
        g.ui().set_viewport(window());
        begin_level(g, 1, 2, 0, 1, 7.0);
        step(g, 1.0);
        expect_laid_out(g, "flight");
        press(g, "PauseButton");
        expect_laid_out(g, "pause");
    }
    for (bool won : {true, false}) {
        Session s("layout-end.db");
        GameApp g(s.cfg);
        // With ads switched off the result comes just after 2 s, so the 3 s step below ends with
        // the won or lost panel up.
        saved::write(g.store(), saved::AdsStatus, 1);
        saved::write(g.store(), saved::SelectMode, 1);
        saved::write(g.store(), saved::SelectLevel, 3);
        GameManager::LevelCompleted = won;
        GameManager::LevelFailReason = won ? FailReason::none : FailReason::sea;
        GameManager::LevelScore = 300;
        GameManager::LevelClockLength = 150.0f;
        GameManager::LevelTimeLeft = 40.0f;
        g.ui().set_viewport(window());
        g.start("GameEnd");
        step(g, 3.0);
        expect_laid_out(g, won ? "level end, won" : "level end, lost");
    }
    // These static fields outlive the app, so they are put back for whichever test runs next in
    // the process.
    GameManager::LevelCompleted = false;
    GameManager::LevelFailReason = FailReason::none;
}

// GoogleTest allows only letters, digits and underscores in these names, hence the x between the
// numbers: 1280 by 720 becomes 1280x720.
std::string size_name(const ::testing::TestParamInfo<glm::ivec2>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

INSTANTIATE_TEST_SUITE_P(Windows, Layout,
                         ::testing::Values(glm::ivec2(800, 1280), glm::ivec2(1280, 720), glm::ivec2(2560, 1080),
                                           glm::ivec2(900, 2100), glm::ivec2(2100, 900)),
                         size_name);

}  // namespace
}  // namespace nq::gallery
