// The menu standing still draws only what is new: the real menu, stepped headless with fixed
// frames, its frames built as the window builds them and judged as the window judges them.
#include "menu/menu_world.h"
#include "platform/core/frame_pacing.h"
#include "platform/render/scene_frame_builder.h"
#include "ads_overlay.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

class CalmMenu {
public:
    explicit CalmMenu(test::MenuWorld& w) : w_(w) {}

    // Steps `seconds` of frames; `touch` runs before each frame's step (the player's input).
    // The frames drawn.
    int draws_over(double seconds, const std::function<void(int)>& touch = {}) {
        int drawn = 0;
        const int frames = static_cast<int>(seconds * 60.0);
        for (int f = 0; f < frames; ++f) {
            if (touch) {
                touch(f);
                calm_.input(w_.engine().real_time());
            }
            w_.game.step(1);
            w_.game.ui().layout(w_.engine());
            const AdsOverlay ads(w_.ads());
            builder_.build(w_.engine(), w_.game.ui(), &ads, 1, frame_);
            const FrameLook look = frame_look(frame_);
            if (calm_.draw(w_.engine().real_time(), look.scene, look.ui)) ++drawn;
        }
        return drawn;
    }

private:
    test::MenuWorld& w_;
    CalmDraws calm_{60.0};
    SceneFrameBuilder builder_;
    RenderFrame frame_;
};

TEST(CalmMenu, TheMenuLeftAloneDrawsFarFewerFramesThanWithThePlayerAtIt) {
    test::MenuWorld w;
    w.start_to_menu();
    w.tap("SettingsButton");
    CalmMenu menu(w);
    menu.draws_over(1.0);  // the panel has opened
    const int idle = menu.draws_over(5.0);
    // The hangar's turntable keeps turning behind the panel: drawn, at a modest rate.
    EXPECT_GT(idle, 5 * CalmDraws::idle_rate / 2);
    EXPECT_LE(idle, 5 * CalmDraws::idle_rate * 1.4);

    w.game.ui().layout(w.engine());
    SceneObject* slider = w.engine().find("MusicSlider");
    ASSERT_NE(slider, nullptr);
    const Widget::Rect r = widget_rect(*slider);
    auto drag = [&](int f) {
        const float along = 0.1f + 0.8f * static_cast<float>(f % 120) / 120.0f;
        const glm::vec2 p(r.min.x + r.extent().x * along, r.centre().y);
        w.engine().input().push_pointer({0, f == 0 ? PointerPhase::down : PointerPhase::move, p});
    };
    const int dragging = menu.draws_over(5.0, drag);
    EXPECT_GE(dragging, 5 * 60 - 2) << "the knob follows the finger on every frame";
    EXPECT_GT(dragging, 3 * idle);
}

}  // namespace
}  // namespace nq
