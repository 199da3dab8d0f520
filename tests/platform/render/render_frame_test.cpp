// A calm screen is not drawn again while it would show the same: the frame's fingerprint must
// change with anything a player could see change.
#include "platform/render/render_frame.h"

#include <gtest/gtest.h>

#include <functional>

namespace nq {
namespace {

TEST(FrameFingerprint, SameFrameSameDigestAndAnyVisibleChangeAnother) {
    auto frame = [] {
        RenderFrame f;
        DrawItem item;
        item.mesh = nullptr;
        f.items.push_back(item);
        f.ui.text({10, 10, 100, 20}, "02:29", 16.0f, {1, 1, 1, 1});
        return f;
    };
    const std::uint64_t base = frame_fingerprint(frame());
    EXPECT_EQ(frame_fingerprint(frame()), base);
    const std::function<void(RenderFrame&)> changes[] = {
        [](RenderFrame& f) { f.items[0].model[3].x += 0.01f; },
        [](RenderFrame& f) { f.items[0].material.color.a = 0.5f; },
        [](RenderFrame& f) { f.camera.position.y += 1.0f; },
        [](RenderFrame& f) { f.ui.clear(); f.ui.text({10, 10, 100, 20}, "02:28", 16.0f, {1, 1, 1, 1}); },
        [](RenderFrame& f) { f.particles.push_back({}); f.particles.back().sprites.push_back({}); },
    };
    for (const auto& change : changes) {
        RenderFrame f = frame();
        change(f);
        EXPECT_NE(frame_fingerprint(f), base);
    }
}

}  // namespace
}  // namespace nq
