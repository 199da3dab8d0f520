// A calm screen is not drawn again while it would show the same: the frame's digests must change
// with anything a player could see change, the 3D scene's with the scene, the UI's with the UI
// (a UI change is drawn at once, a scene that keeps moving at a modest rate).
#include "platform/render/render_frame.h"

#include <gtest/gtest.h>

#include <functional>

namespace nq {
namespace {

TEST(FrameLook, SameFrameSameDigestsAndAnyVisibleChangeTheDigestOfItsPart) {
    const auto mesh = std::make_shared<MeshData>(make_box(glm::vec3(1.0f)));
    auto frame = [&] {
        RenderFrame f;
        DrawItem item;
        item.mesh = mesh;
        f.items.push_back(item);
        f.ui.text({10, 10, 100, 20}, "02:29", 16.0f, {1, 1, 1, 1});
        return f;
    };
    const FrameLook base = frame_look(frame());
    EXPECT_EQ(frame_look(frame()), base);
    struct Change {
        std::function<void(RenderFrame&)> change;
        bool ui;  // the UI's part changes, else the scene's
    };
    const Change changes[] = {
        {[](RenderFrame& f) { f.items[0].model[3].x += 0.01f; }, false},
        {[](RenderFrame& f) { f.items[0].material.color.a = 0.5f; }, false},
        {[](RenderFrame& f) { f.camera.position.y += 1.0f; }, false},
        {[](RenderFrame& f) { f.items.pop_back(); }, false},
        {[](RenderFrame& f) {
             f.particles.push_back({});
             f.particles.back().sprites.push_back({});
         },
         false},
        {[](RenderFrame& f) {
             f.ui.clear();
             f.ui.text({10, 10, 100, 20}, "02:28", 16.0f, {1, 1, 1, 1});
         },
         true},
    };
    for (const Change& c : changes) {
        RenderFrame f = frame();
        c.change(f);
        const FrameLook look = frame_look(f);
        EXPECT_EQ(look.ui != base.ui, c.ui);
        EXPECT_EQ(look.scene != base.scene, !c.ui);
    }
    // An item that draws nothing shows nothing, whichever empty mesh it carries.
    RenderFrame f = frame();
    DrawItem nothing;
    nothing.mesh = std::make_shared<MeshData>();
    f.items.push_back(nothing);
    EXPECT_EQ(frame_look(f), base);
}

}  // namespace
}  // namespace nq
