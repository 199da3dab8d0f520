// The renderer on a real GL context in a hidden window (scripts/test provides a virtual display):
// what lands in the framebuffer, what a screenshot holds, and what instancing costs.
#include "platform/render/renderer.h"
#include "platform/window/sdl_window.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace nq {
namespace {

namespace fs = std::filesystem;

// Draws small scenes with the real renderer and judges them by the pixels read back and by the
// renderer's own counters. GuiRender opens one hidden window and one renderer for its whole group
// of tests; a test fills a frame from scene(), passes it to draw(), then looks at the returned
// picture and at stats(), which describe the latest draw. Renderer settings outlive a test: SetUp
// resets the quality, and a test that changes another switch has to leave it fit for the next.
// Colours are mostly unlit or compared loosely, so that lighting doesn't decide the result. The
// last two tests open windows of their own.
constexpr int width = 320, height = 180;

class GuiRender : public ::testing::Test {
protected:
    // Runs once before the group's first test. Failures are not reported here; they leave null
    // pointers and a reason, which SetUp turns into a skip or a failure for each test.
    static void SetUpTestSuite() {
        WindowOptions o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        // Ownership leaves the smart pointer for a static raw one, so TearDownTestSuite has to
        // delete it. A failed open gives null here.
        window_ = SdlWindow::open(o, &skip_reason_).release();
        if (!window_) return;
        renderer_ = Renderer::create(&SdlWindow::gl_proc, &skip_reason_).release();
    }
    static void TearDownTestSuite() {
        // The renderer goes first, while the window and its GL context still exist for it to
        // release its objects in. Deleting null is harmless, so this also works after a failed
        // setup.
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!window_)
            GTEST_SKIP() << "no display to render on (run under scripts/test, which starts Xvfb): " << skip_reason_;
        ASSERT_NE(renderer_, nullptr) << "a GL context exists but the renderer failed: " << skip_reason_;
        // Tests share the renderer and some lower its quality, so each one starts again from the
        // top.
        renderer_->set_quality(2);
    }

    // Camera on +z looking at the origin.
    static RenderFrame scene() {
        RenderFrame f;
        f.camera.position = {0.0f, 0.0f, 6.0f};
        f.camera.view = glm::lookAt(f.camera.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
        // Fog starts far beyond what these tests place near the origin, so it doesn't tint the
        // colours they check. The fog test sets its own range.
        f.fog.start = 1000.0f;
        f.fog.end = 2000.0f;
        return f;
    }
    // Renders, checks for GL errors, reads the picture back and then swaps. The capture must come
    // before the swap, because the back buffer is undefined afterwards.
    static Texture draw(const RenderFrame& f) {
        renderer_->render(f, window_->drawable_size(), window_->window_size());
        EXPECT_EQ(renderer_->stats().gl_errors, 0);
        Texture shot = renderer_->capture();
        window_->swap();
        return shot;
    }

    static SdlWindow* window_;
    static Renderer* renderer_;
    // Holds the reason from whichever step failed, the window or the renderer; SetUp puts it in
    // its message.
    static std::string skip_reason_;
};

SdlWindow* GuiRender::window_ = nullptr;
Renderer* GuiRender::renderer_ = nullptr;
std::string GuiRender::skip_reason_;

void expect_colour(glm::vec4 got, glm::vec3 want, float tolerance, const char* what) {
    // Alpha is not compared.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << what << " channel " << c;
}

TEST_F(GuiRender, RedBoxShowsRedInTheCentreUnderSkyAtEveryQuality) {
    for (int q = 0; q <= 2; ++q) {
        renderer_->set_quality(q);
        RenderFrame f = scene();
        DrawItem box;
        box.mesh = std::make_shared<MeshData>(make_box(glm::vec3(1.0f)));
        box.material.color = {0.9f, 0.05f, 0.05f, 1.0f};
        f.items.push_back(box);
        const Texture shot = draw(f);
        ASSERT_EQ(shot.width, width);
        ASSERT_EQ(shot.height, height);
        const glm::vec4 centre = shot.pixel(width / 2, height / 2);
        EXPECT_GT(centre.r, 0.35f) << "quality " << q;
        // The box is lit, so its brightness isn't known exactly. The ratio is: green starts at
        // 0.05 / 0.9, about a twentieth of red, so 0.3 leaves room for coloured light.
        EXPECT_LT(centre.g, centre.r * 0.3f) << "quality " << q;
        EXPECT_LT(centre.b, centre.r * 0.3f) << "quality " << q;
        // Above the box, at the top of a view looking level, the sky lies between its horizon
        // and zenith colours.
        const glm::vec4 sky = shot.pixel(width / 2, 3);
        // Each channel must lie between the two sky colours, whichever is larger in that channel,
        // with 0.03 to spare for rounding.
        for (int c = 0; c < 3; ++c) {
            const float lo = std::min(f.sky.horizon[c], f.sky.zenith[c]),
                        hi = std::max(f.sky.horizon[c], f.sky.zenith[c]);
            EXPECT_GE(sky[c], lo - 0.03f) << "quality " << q;
            EXPECT_LE(sky[c], hi + 0.03f) << "quality " << q;
        }
    }
}

TEST_F(GuiRender, SkyFillsOnlyWhatOpaqueMeshesLeaveAndTransparentOnesBlendOverIt) {
    RenderFrame f = scene();
    // One colour for the whole sky, so the exact value is known at any height.
    f.sky.zenith = f.sky.horizon = glm::vec3(0.1f, 0.2f, 0.9f);
    DrawItem wall;  // opaque, behind the glass, on the left half
    wall.mesh = std::make_shared<MeshData>(make_box(glm::vec3(2.0f, 4.0f, 0.1f)));
    wall.model = glm::translate(glm::mat4(1.0f), {-2.0f, 0.0f, -1.0f});
    // The last value marks it unlit, so the colour on screen is the one given here.
    wall.material = {glm::vec4(0.1f, 0.9f, 0.1f, 1.0f), nullptr, {}, glm::vec2(1.0f), true};
    DrawItem glass;  // half see-through, nearer, over both the wall and the sky
    glass.mesh = std::make_shared<MeshData>(make_box(glm::vec3(3.0f, 0.5f, 0.1f)));
    glass.model = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 1.0f});
    glass.material = {glm::vec4(0.9f, 0.1f, 0.1f, 0.5f), nullptr, {}, glm::vec2(1.0f), true};
    f.items = {glass, wall};  // the transparent one first: the renderer orders them
    const Texture shot = draw(f);
    expect_colour(shot.pixel(width / 4, height / 6), {0.1f, 0.9f, 0.1f}, 0.03f, "the wall hides the sky");
    expect_colour(shot.pixel(width * 3 / 4, height / 6), f.sky.horizon, 0.03f, "the sky where nothing stands");
    // Half glass and half wall: red is 0.45 + 0.05 = 0.5, green 0.05 + 0.45 = 0.5, and blue stays
    // 0.1.
    expect_colour(shot.pixel(width / 4, height / 2), {0.5f, 0.5f, 0.1f}, 0.05f, "glass over the wall");
    // The same mix over the sky gives green 0.05 + 0.1 = 0.15 and blue 0.05 + 0.45 = 0.5. If the
    // sky were drawn after the glass, or the glass hid it, these would differ.
    expect_colour(shot.pixel(width * 3 / 4, height / 2), {0.5f, 0.15f, 0.5f}, 0.05f, "glass over the sky");
}

TEST_F(GuiRender, FarObjectsFadeIntoTheFog) {
    RenderFrame f = scene();
    f.fog = {glm::vec3(0.8f, 0.4f, 0.9f), 10.0f, 50.0f};
    DrawItem box;
    box.mesh = std::make_shared<MeshData>(make_box(glm::vec3(30.0f)));
    // The near face is at z = -70, which is 76 from the camera and past the fog's end at 50, so
    // nothing of the box's green may remain.
    box.model = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -100.0f});
    box.material.color = {0.1f, 0.9f, 0.1f, 1.0f};
    f.items.push_back(box);
    expect_colour(draw(f).pixel(width / 2, height / 2), f.fog.color, 0.02f, "fogged box");
}

TEST_F(GuiRender, TextureOffsetAndTilingMoveTheImage) {
    // Left half red, right half green; a quad filling the view, unlit so colours stay exact.
    auto tex = std::make_shared<Texture>(make_solid_texture(64, 64, glm::vec4(1, 0, 0, 1)));
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x) tex->set_pixel(x, y, glm::vec4(0, 1, 0, 1));
    RenderFrame f = scene();
    DrawItem quad;
    quad.mesh = std::make_shared<MeshData>(make_quad(20.0f, 20.0f));
    quad.model = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));  // faces the camera
    quad.material.texture = tex;
    quad.material.unlit = true;
    f.items.push_back(quad);
    // Here the texture coordinate is a little under 0.5, the last of the red half, so a small
    // shift of the image changes the colour read.
    const int x = width / 2 - 20;  // just left of the middle
    expect_colour(draw(f).pixel(x, height / 2), {1, 0, 0}, 0.05f, "plain");
    // Moves the coordinate from just under 0.5 to just under 1, into the green half.
    f.items[0].material.offset = {0.5f, 0.0f};
    expect_colour(draw(f).pixel(x, height / 2), {0, 1, 0}, 0.05f, "offset by half");
    // Put back to zero so that the next check sees the effect of tiling alone. Doubling a
    // coordinate just under 0.5 gives just under 1, which is green.
    f.items[0].material.offset = {0.0f, 0.0f};
    f.items[0].material.tiling = {2.0f, 1.0f};  // two copies: just left of the middle is green
    expect_colour(draw(f).pixel(x, height / 2), {0, 1, 0}, 0.05f, "tiled twice");
}

TEST_F(GuiRender, TextLeavesInkWhereItStands) {
    RenderFrame f = scene();
    // A black backdrop over the whole scene, so any bright pixel found below comes from the text.
    f.ui.box({0, 0, width, height}, glm::vec4(0, 0, 0, 1));
    f.ui.text({20, 60, 280, 60}, "Ready for take-off", 28.0f, glm::vec4(1.0f), UiAlign::middle, UiAlign::middle);
    const Texture shot = draw(f);
    int inside = 0, outside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool ink = shot.pixel(x, y).r > 0.5f;
            // The same rectangle the text was given: x from 20 to 299 and y from 60 to 119.
            const bool in_rect = x >= 20 && x < 300 && y >= 60 && y < 120;
            (in_rect ? inside : outside) += ink ? 1 : 0;
        }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
    // Anti-aliased: glyph edges have grey levels, not only black and white.
    int grey = 0;
    for (int y = 60; y < 120; ++y)
        for (int x = 20; x < 300; ++x) {
            const float v = shot.pixel(x, y).r;
            // Counts pixels between ink and backdrop, leaving out values near either end.
            grey += (v > 0.15f && v < 0.85f) ? 1 : 0;
        }
    EXPECT_GT(grey, 50);
}

TEST_F(GuiRender, ClipRectCutsTheUi) {
    RenderFrame f = scene();
    f.ui.box({0, 0, width, height}, glm::vec4(0, 0, 0, 1));
    f.ui.push_clip({100, 50, 50, 50});
    // Asks to fill the whole view, but the clip leaves only x 100 to 150 and y 50 to 100. The
    // probes below lie in its middle, 5 pixels left of it and 5 below it.
    f.ui.box({0, 0, width, height}, glm::vec4(1, 1, 1, 1));
    f.ui.pop_clip();
    const Texture shot = draw(f);
    EXPECT_GT(shot.pixel(125, 75).r, 0.9f);
    EXPECT_LT(shot.pixel(95, 75).r, 0.1f);
    EXPECT_LT(shot.pixel(125, 105).r, 0.1f);
}

TEST_F(GuiRender, UiShapesAndImagesCoverWhatTheyShould) {
    RenderFrame f = scene();
    f.ui.box({0, 0, width, height}, glm::vec4(0, 0, 0, 1));
    auto green = std::make_shared<Texture>(make_solid_texture(4, 4, glm::vec4(0, 1, 0, 1)));
    f.ui.image({10, 10, 40, 40}, green, glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
    // The tint multiplies the image: green 1 * 0.5 gives the 0.5 expected below.
    f.ui.image({60, 10, 40, 40}, green, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));  // tinted darker
    f.ui.circle({150, 30}, 20, glm::vec4(1, 0, 0, 1));
    f.ui.ring({210, 30}, 20, 12, glm::vec4(0, 0, 1, 1));
    f.ui.triangle({250, 10}, {290, 10}, {270, 50}, glm::vec4(1, 1, 0, 1));
    f.ui.box({10, 100, 80, 60}, glm::vec4(1, 1, 1, 1), 30.0f);  // a pill: corners cut away
    f.ui.ring({200, 120}, 40, 34, glm::vec4(1, 0, 1, 1));       // thin: drawn as a band round it
    const Texture shot = draw(f);
    expect_colour(shot.pixel(30, 30), {0, 1, 0}, 0.02f, "image");
    expect_colour(shot.pixel(80, 30), {0, 0.5f, 0}, 0.03f, "tinted image");
    expect_colour(shot.pixel(150, 30), {1, 0, 0}, 0.02f, "disc centre");
    // 15 across and 15 down is about 21.2 from the centre, just outside the radius of 20 but still
    // inside the disc's bounding square.
    expect_colour(shot.pixel(150 + 15, 30 + 15), {0, 0, 0}, 0.02f, "outside the disc");
    expect_colour(shot.pixel(210, 30), {0, 0, 0}, 0.02f, "ring hole");
    // 16 lies in the middle of the band between radius 12 and 20.
    expect_colour(shot.pixel(210 + 16, 30), {0, 0, 1}, 0.02f, "ring band");
    expect_colour(shot.pixel(270, 20), {1, 1, 0}, 0.02f, "triangle");
    // At y = 45 the left side has moved in to x = 267.5, so 252 is outside the triangle though
    // inside its bounds.
    expect_colour(shot.pixel(252, 45), {0, 0, 0}, 0.02f, "beside the triangle");
    expect_colour(shot.pixel(50, 130), {1, 1, 1}, 0.02f, "pill middle");
    // The corner's circle has its centre at (40, 130). This point is about 39.6 from it, beyond
    // the radius of 30.
    expect_colour(shot.pixel(12, 102), {0, 0, 0}, 0.02f, "pill corner");
    // Uneven angles test the band at different places round the circle, not just where it crosses
    // the axes.
    for (const float turn : {0.0f, 0.3f, 0.79f, 2.0f, 3.93f, 5.5f}) {  // round the thin ring
        const glm::vec2 dir(std::cos(turn), std::sin(turn));
        // Turning the position into whole pixels shifts it by less than 1.5. The radii 37, 29 and
        // 44 keep far enough from the band's edges at 34 and 40 for that not to matter.
        auto at = [&](float r) { return shot.pixel(int(200 + dir.x * r), int(120 + dir.y * r)); };
        expect_colour(at(37), {1, 0, 1}, 0.05f, "thin ring band");
        expect_colour(at(29), {0, 0, 0}, 0.02f, "thin ring hole");
        expect_colour(at(44), {0, 0, 0}, 0.02f, "outside the thin ring");
    }
}

// A white box turned 20 degrees on black, unlit: its slanted sides are stair-steps unless the
// edges are smoothed. Counts the pixels between black and white, and whether flat areas kept
// their own colour.
struct EdgeLook {
    int between = 0;  // pixels neither black nor white
    // Taken at the box's centre and near the view's corner, well away from any side, to show that
    // smoothing left them alone.
    glm::vec4 inside, outside;
};

TEST_F(GuiRender, TopQualitySmoothsSlantedEdgesAndLeavesFlatAreasAlone) {
    RenderFrame f = scene();
    // With a black sky and a white unlit box, one channel is enough to tell the two apart, and any
    // value in between comes from blending.
    f.sky.zenith = f.sky.horizon = glm::vec3(0.0f);
    f.light.color = glm::vec3(0.0f);
    DrawItem box;
    box.mesh = std::make_shared<MeshData>(make_box(glm::vec3(1.2f)));
    box.model = glm::rotate(glm::mat4(1.0f), glm::radians(20.0f), glm::vec3(0, 0, 1));
    box.material.unlit = true;
    box.casts_shadow = false;
    f.items.push_back(box);
    auto look = [&](int quality) {
        renderer_->set_quality(quality);
        const Texture shot = draw(f);
        EdgeLook l;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float v = shot.pixel(x, y).r;
                // The margin of 0.08 at both ends keeps tiny rounding differences from counting as
                // blended.
                if (v > 0.08f && v < 0.92f) ++l.between;
            }
        l.inside = shot.pixel(width / 2, height / 2);
        l.outside = shot.pixel(8, 8);
        return l;
    };
    // Drawn hard, at full resolution, every pixel would be black or white.
    const EdgeLook top = look(2);
    EXPECT_GT(top.between, 300) << "four slanted sides of some 100 pixels each get blended pixels";
    expect_colour(top.inside, glm::vec3(1.0f), 0.01f, "inside the box");
    expect_colour(top.outside, glm::vec3(0.0f), 0.01f, "the background");
}

// The edge pass drawn only over the blocks that hold an edge leaves the picture as the pass over
// the whole view makes it, pixel for pixel, and draws fewer blocks than the view has.
TEST_F(GuiRender, EdgesSmoothedByBlocksLookAsOverTheWholeView) {
    RenderFrame f = scene();
    f.sky.zenith = glm::vec3(0.2f, 0.4f, 0.9f);  // a gradient: no edge, yet never quite flat
    f.sky.horizon = glm::vec3(0.7f, 0.8f, 0.9f);
    // The boxes grow, turn further and stand closely side by side, so there are edges at many
    // slants.
    for (int i = 0; i < 3; ++i) {
        DrawItem box;
        box.mesh = std::make_shared<MeshData>(make_box(glm::vec3(0.6f + 0.3f * static_cast<float>(i))));
        box.model = glm::rotate(glm::translate(glm::mat4(1.0f), {static_cast<float>(i) * 1.6f - 1.6f, 0.0f, 0.0f}),
                                glm::radians(15.0f + 20.0f * static_cast<float>(i)), glm::vec3(0.3f, 0.5f, 1.0f));
        box.material.color = {0.9f, 0.3f * static_cast<float>(i), 0.2f, 1.0f};
        f.items.push_back(box);
    }
    renderer_->set_edges_by_blocks(false);
    const Texture whole = draw(f);
    // Draws the same frame again the other way. This also leaves the switch on for the tests that
    // follow.
    renderer_->set_edges_by_blocks(true);
    const Texture blocks = draw(f);
    // Read straight after the draw by blocks; another draw would replace the count.
    const int drawn = renderer_->stats().edge_blocks;
    // A difference in size must stop the test before the loop reads both pictures by one index.
    ASSERT_EQ(whole.rgba.size(), blocks.rgba.size());
    int differing = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); ++i) differing += whole.rgba[i] != blocks.rgba[i];
    EXPECT_EQ(differing, 0);
    constexpr int block = 4;  // pixels a side of the edge pass's blocks
    // Rounded up so that a partly filled block at the border counts too. Here it is 80 * 45 = 3600
    // blocks, so fewer than 1800 may be drawn.
    const int all_blocks = ((width + block - 1) / block) * ((height + block - 1) / block);
    EXPECT_GT(drawn, 0) << "the boxes' sides hold edges";
    EXPECT_LT(drawn, all_blocks / 2) << "the sky and the boxes' faces are flat";
}

TEST_F(GuiRender, ThreeHundredCopiesOfOneMeshCostOneDrawCall) {
    RenderFrame f = scene();
    auto mesh = std::make_shared<MeshData>(make_box(glm::vec3(0.1f)));
    for (int i = 0; i < 300; ++i) {
        DrawItem item;
        item.mesh = mesh;
        // 20 columns, with the whole-number division giving 15 rows, kept close round the origin
        // so that no copy is culled.
        item.model = glm::translate(glm::mat4(1.0f), {(i % 20) * 0.25f - 2.5f, (i / 20) * 0.2f - 1.5f, 0.0f});
        item.material.color = {static_cast<float>(i % 3) / 2.0f, 0.5f, 0.5f, 1.0f};  // colours do not split it
        f.items.push_back(item);
    }
    draw(f);
    // A copy, so the numbers stay those of this draw.
    const RenderStats s = renderer_->stats();
    EXPECT_EQ(s.items_drawn, 300);
    // The edge pass depends on where edges are found, so its calls are taken out before comparing.
    EXPECT_EQ(s.draw_calls - s.edge_draw_calls, 1 + 1 + 1) << "sky, shadow map, boxes (then the edge pass)";
    // One triangle for the sky, then 12 for each box, drawn twice: once into the shadow map and
    // once into the view. That makes 7201.
    EXPECT_EQ(s.triangles - s.edge_triangles, 1 + 2 * 300 * 12);
    EXPECT_EQ(s.shadow_triangles, 300 * 12);

    renderer_->set_quality(1);  // no shadow pass
    DrawItem other;
    other.mesh = std::make_shared<MeshData>(make_sphere(0.2f, 8, 6));
    // A second mesh can't join the boxes' instanced call, so it costs one more; without shadows
    // that makes the sky and two meshes.
    f.items.push_back(other);
    DrawItem behind = f.items[0];
    // The camera stands at z = 6 and looks towards -z, so this copy is out of view. It has to be
    // counted as culled and must not be drawn.
    behind.model = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 20.0f});  // behind the camera
    f.items.push_back(behind);
    draw(f);
    EXPECT_EQ(renderer_->stats().draw_calls, 1 + 2);
    EXPECT_EQ(renderer_->stats().items_culled, 1);
}

TEST_F(GuiRender, APartialRedrawShowsWhatAWholeOneWould) {
    renderer_->set_quality(1);  // a smaller 3D view, kept in its own target
    renderer_->set_partial_redraw(true);
    auto turntable = [](float turn) {
        RenderFrame f = scene();
        // Static, so each frame refers to the same mesh objects and two frames with the same turn
        // are alike. The frames then differ in the plane's matrix alone.
        static const auto floor = std::make_shared<MeshData>(make_box(glm::vec3(12.0f, 0.2f, 12.0f)));
        static const auto plane = std::make_shared<MeshData>(make_box(glm::vec3(1.6f, 0.3f, 0.4f)));
        DrawItem ground;
        ground.mesh = floor;
        ground.model = glm::translate(glm::mat4(1.0f), {0.0f, -1.2f, 0.0f});
        ground.material.color = {0.5f, 0.55f, 0.6f, 1.0f};
        f.items.push_back(ground);
        DrawItem body;
        body.mesh = plane;
        // Moved after turning, so the plane spins in place at x = 1.
        body.model = glm::rotate(glm::translate(glm::mat4(1.0f), {1.0f, 0.0f, 0.0f}), turn, glm::vec3(0, 1, 0));
        body.material.color = {0.9f, 0.1f, 0.1f, 1.0f};
        f.items.push_back(body);
        return f;
    };
    // Fills the kept view at the first angle. The next draw then has something to reuse and must
    // repair both where the plane was and where it is now.
    draw(turntable(0.0f));
    const Texture kept = draw(turntable(0.4f));
    EXPECT_LT(renderer_->stats().view_redrawn, 0.5f) << "only around the turning plane";
    const Texture still = draw(turntable(0.4f));
    EXPECT_EQ(renderer_->stats().view_redrawn, 0.0f) << "nothing moved: nothing of the view drawn";
    // Also switches the setting off again for the tests that follow.
    renderer_->set_partial_redraw(false);
    const Texture whole = draw(turntable(0.4f));
    EXPECT_EQ(renderer_->stats().view_redrawn, 1.0f);
    ASSERT_EQ(kept.rgba.size(), whole.rgba.size());
    int differ = 0;
    // Allows 2 steps of 255 per channel for rounding. Both the partly redrawn picture and the one
    // with nothing redrawn are held against the whole redraw.
    for (std::size_t i = 0; i < whole.rgba.size(); ++i)
        if (std::abs(int(kept.rgba[i]) - int(whole.rgba[i])) > 2 ||
            std::abs(int(still.rgba[i]) - int(whole.rgba[i])) > 2)
            ++differ;
    EXPECT_EQ(differ, 0) << "bytes of the kept picture that a whole redraw draws otherwise";
}

TEST_F(GuiRender, MeshesUploadOnceAndAgainOnlyWhenReplaced) {
    RenderFrame f = scene();
    DrawItem item;
    item.mesh = std::make_shared<MeshData>(make_box(glm::vec3(0.5f)));
    f.items.push_back(item);
    draw(f);
    // The counter covers one draw, so an unchanged mesh gives 1 and then 0.
    EXPECT_EQ(renderer_->stats().mesh_uploads, 1);
    draw(f);
    EXPECT_EQ(renderer_->stats().mesh_uploads, 0);
    // A new mesh, possibly at the freed one's address, must not draw the old buffers.
    f.items[0].mesh.reset();
    // The old mesh was released on the line before. Assigning directly would build the new one
    // while the old still lived, and the two could not share an address, so the case would go
    // untested.
    f.items[0].mesh = std::make_shared<MeshData>(make_box(glm::vec3(2.0f)));
    draw(f);
    EXPECT_EQ(renderer_->stats().mesh_uploads, 1);
}

TEST_F(GuiRender, ParticlesAreOneCallPerSystemWithEverySpriteDrawn) {
    RenderFrame f = scene();
    ParticleDraw snow;
    snow.style = ParticleStyle::snow;
    // 40 columns by 25 rows of flakes, spread over the view.
    for (int i = 0; i < 1000; ++i)
        snow.sprites.push_back(
            {glm::vec3((i % 40) * 0.2f - 4.0f, (i / 40) * 0.2f - 2.5f, 0.0f), 0.1f, glm::vec4(1.0f)});
    f.particles.push_back(snow);
    f.particles.push_back(ParticleDraw{ParticleStyle::sparkle, {}});  // empty systems draw nothing
    ParticleDraw burst{ParticleStyle::explosion, {{glm::vec3(0.0f), 1.0f, glm::vec4(1.0f, 0.5f, 0.1f, 1.0f)}}};
    f.particles.push_back(burst);
    for (int q = 0; q <= 2; ++q) {
        renderer_->set_quality(q);
        const Texture shot = draw(f);
        const RenderStats& s = renderer_->stats();
        // The edge pass must run at exactly the qualities whose preset asks for it.
        EXPECT_EQ(Renderer::preset(q).smooth_edges, s.edge_draw_calls > 0) << "quality " << q;
        EXPECT_EQ(s.draw_calls - s.edge_draw_calls, 1 + 2) << "sky, snow, burst at quality " << q;
        // One triangle for the sky and two for each of the 1001 sprites, 2003 at each quality.
        EXPECT_EQ(s.triangles - s.edge_triangles, 1 + 2 * 1001) << "quality " << q;
        EXPECT_GT(shot.pixel(width / 2, height / 2).r, 0.9f) << "the burst adds light at quality " << q;
    }
    // The presets differ in density, yet the counts above are the same at each quality: sprites
    // put in a frame are not thinned out when it is drawn.
    EXPECT_LT(Renderer::preset(0).particle_density, Renderer::preset(2).particle_density);
}

// Reads the width and height from a PNG's header.
bool png_size(const fs::path& path, int& w, int& h) {
    // A PNG starts with 8 signature bytes, then the header chunk's length and type, so the width
    // stands at byte 16 and the height at byte 20, highest byte first. A file shorter than 24
    // bytes or without the letters PNG gives false and leaves w and h as they were.
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof(head))) return false;
    if (head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return false;
    w = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
    h = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
    return true;
}

TEST_F(GuiRender, ScreenshotIsWrittenAtTheWindowSizeIntoNewFolders) {
    const fs::path dir = fs::path(NQ_BINARY_DIR) / "test-output" / "screenshot-test" / "nested";
    // Removes the parent as well, so saving has to make two levels of folder and can't pass on a
    // file from an earlier run.
    fs::remove_all(dir.parent_path());
    RenderFrame f = scene();
    // Not done through draw(), which swaps before it returns; save_png needs the picture still in
    // the back buffer.
    renderer_->render(f, window_->drawable_size(), window_->window_size());
    ASSERT_TRUE(renderer_->save_png((dir / "shot.png").string()));
    window_->swap();
    int w = 0, h = 0;
    ASSERT_TRUE(png_size(dir / "shot.png", w, h));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    // A folder that cannot be made is reported, not ignored.
    const fs::path blocker = dir / "a-file";
    // The temporary stream closes at the end of this line, leaving a plain file where save_png
    // would need a folder.
    std::ofstream(blocker) << "x";
    EXPECT_FALSE(renderer_->save_png((blocker / "shot.png").string()));
}

TEST(GuiWindow, BadSizeFallsBackToTheDefaultAndFullScreenToggles) {
    WindowOptions o;
    // Neither a zero nor a negative size can be used, so the window is expected at 1280x720.
    o.width = 0;
    o.height = -5;
    o.hidden = true;
    std::string why;
    auto window = SdlWindow::open(o, &why);
    if (!window) GTEST_SKIP() << "no display to open a window on: " << why;
    EXPECT_EQ(window->window_size(), glm::ivec2(1280, 720));
    // Nothing has been pressed in a new hidden window, so the first poll must bring no input.
    const WindowInput in = window->poll();
    EXPECT_TRUE(in.pointers.empty());
    EXPECT_TRUE(in.keys.empty());
    EXPECT_FALSE(window->in_background());
    window->set_fullscreen(true);
    EXPECT_TRUE(window->fullscreen());
    window->set_fullscreen(false);
    EXPECT_FALSE(window->fullscreen());
}

// The desktop GL 3.3 core fallback runs the same shaders behind another #version line.
TEST(GuiRenderDesktopGl, CoreProfileDrawsTheSameScene) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.vsync = false;
    // Rules out GLES, so the open has to end in a desktop context or fail, and failing means a
    // skip.
    o.allow_gles = false;
    std::string why;
    auto window = SdlWindow::open(o, &why);
    if (!window) GTEST_SKIP() << "no desktop GL 3.3 context here: " << why;
    EXPECT_FALSE(window->is_gles());
    auto renderer = Renderer::create(&SdlWindow::gl_proc, &why);
    ASSERT_NE(renderer, nullptr) << why;
    EXPECT_FALSE(renderer->is_gles());
    // Each quality can use different shaders and passes, so each is tried on this profile.
    for (int q = 0; q <= 2; ++q) {
        renderer->set_quality(q);
        RenderFrame f;
        f.camera.position = {0.0f, 0.0f, 6.0f};
        f.camera.view = glm::lookAt(f.camera.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
        DrawItem box;
        box.mesh = std::make_shared<MeshData>(make_box(glm::vec3(1.0f)));
        box.material.color = {0.9f, 0.05f, 0.05f, 1.0f};
        f.items.push_back(box);
        // Brings the UI and glyph shaders into the frame too, so that the GL error check below
        // covers them.
        f.ui.text({0, 0, 100, 30}, "Fuel", 20.0f, glm::vec4(1.0f));
        renderer->render(f, window->drawable_size());
        EXPECT_EQ(renderer->stats().gl_errors, 0) << "quality " << q;
        const Texture shot = renderer->capture();
        window->swap();
        const glm::vec4 centre = shot.pixel(width / 2, height / 2);
        // The same limits as the red box test, so both kinds of context are held to one standard.
        EXPECT_GT(centre.r, 0.35f) << "quality " << q;
        EXPECT_LT(centre.g, centre.r * 0.3f) << "quality " << q;
    }
}

}  // namespace
}  // namespace nq
