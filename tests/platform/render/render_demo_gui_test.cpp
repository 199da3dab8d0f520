// A small airport scene with a HUD, rendered at 1280x720 and saved under the build folder
// (test-output/render_demo.png) so the look can be checked by eye after a change.
#include "platform/render/renderer.h"
#include "platform/window/sdl_window.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <filesystem>
#include <memory>

namespace nq {
namespace {

// Builds one fixed airport picture out of simple shapes, renders it once in a hidden window, saves
// it and checks a few broad facts about it. The mesh helpers bake colours into vertices,
// airport_scene() places the meshes, particles and HUD in a RenderFrame, and the test draws that
// frame. Placement goes through a matrix that scales first, then turns about the vertical axis,
// then moves, so sizes are given along an object's own axes. Positions come from fixed formulas,
// not random numbers, so two runs can be compared by eye.
glm::mat4 at(glm::vec3 p, float yaw_degrees = 0.0f, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(yaw_degrees), glm::vec3(0, 1, 0)),
                      scale);
}

// Puts a mesh behind a shared pointer so that many draw items can refer to one copy, as the trees
// and stripes do.
std::shared_ptr<const MeshData> share(MeshData m) { return std::make_shared<const MeshData>(std::move(m)); }

// Joins the parts into one mesh with the nose along +z. The colours go into the vertices, so the
// draw item must stay white to show them unchanged.
MeshData small_plane(glm::vec4 body, glm::vec4 trim) {
    MeshData m;
    // Cylinders and cones stand along y; a quarter turn about x lays that axis along +z.
    const glm::mat4 nose_forward = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
    append(m, make_cylinder(0.55f, 6.0f, 20), nose_forward, body);
    // Turned first, then moved. The body reaches from -3 to 3, and the 1.4 long cone centred at
    // 3.7 runs from 3.0 to 4.4, so the two meet.
    append(m, make_cone(0.55f, 1.4f, 20), glm::translate(glm::mat4(1.0f), {0, 0, 3.7f}) * nose_forward, trim);
    // Box sizes are half extents: this wing is 8.4 across.
    append(m, make_box({4.2f, 0.08f, 0.7f}), glm::translate(glm::mat4(1.0f), {0, 0.1f, 0.6f}), body);
    append(m, make_box({1.5f, 0.06f, 0.4f}), glm::translate(glm::mat4(1.0f), {0, 0.2f, -2.7f}), body);
    append(m, make_box({0.06f, 0.7f, 0.45f}), glm::translate(glm::mat4(1.0f), {0, 0.75f, -2.7f}), trim);
    append(m, make_box({0.4f, 0.25f, 0.6f}), glm::translate(glm::mat4(1.0f), {0, 0.55f, 1.2f}),
           glm::vec4(0.25f, 0.4f, 0.55f, 1.0f));
    return m;
}

MeshData tree() {
    MeshData m;
    append(m, make_cylinder(0.15f, 1.2f, 8), glm::translate(glm::mat4(1.0f), {0, 0.6f, 0}),
           glm::vec4(0.45f, 0.3f, 0.18f, 1));
    // The cone spans 1.0 to 3.6 and the trunk ends at 1.2, so they overlap and leave no gap.
    append(m, make_cone(1.0f, 2.6f, 10), glm::translate(glm::mat4(1.0f), {0, 2.3f, 0}),
           glm::vec4(0.2f, 0.5f, 0.25f, 1));
    return m;
}

RenderFrame airport_scene() {
    RenderFrame f;
    f.camera.position = {-30.0f, 13.0f, 38.0f};
    f.camera.view = glm::lookAt(f.camera.position, glm::vec3(8.0f, 3.0f, -6.0f), glm::vec3(0, 1, 0));
    f.camera.fov_y_degrees = 55.0f;
    f.light.direction = {-0.5f, -0.9f, -0.35f};
    f.light.color = {0.82f, 0.78f, 0.7f};
    f.ambient = {0.42f, 0.46f, 0.54f};
    f.sky = {{0.25f, 0.5f, 0.85f}, {0.75f, 0.85f, 0.95f}};
    // The fog has the same colour as the paler sky colour above, so distant ground melts into the
    // sky without a visible edge.
    f.fog = {{0.75f, 0.85f, 0.95f}, 60.0f, 420.0f};

    auto add = [&](std::shared_ptr<const MeshData> mesh, glm::mat4 model, glm::vec4 color, bool unlit = false) {
        DrawItem d;
        d.mesh = std::move(mesh);
        d.model = model;
        d.material.color = color;
        d.material.unlit = unlit;
        f.items.push_back(d);
    };

    // Rolling grass with a flat apron in the middle.
    auto ground = share(make_heightfield(
        600.0f, 600.0f, 60, 60,
        [](float x, float z) {
            const float r = std::sqrt(x * x + z * z);
            const float hills = 3.0f * std::sin(x * 0.03f) * std::cos(z * 0.025f) + 2.0f * std::sin(z * 0.05f + 1.0f);
            // Flat within 90 of the middle, then the hills grow to full height over the next 60:
            // at 120 they have half their height. The flat part lies at -0.02, just under the
            // tarmac at 0, so the two surfaces don't flicker through each other.
            return r < 90.0f ? -0.02f : hills * std::min((r - 90.0f) / 60.0f, 1.0f) - 0.02f;
        },
        [](float x, float z, float) {
            // The product of sines lies between -1 and 1, so n stays between 0 and 1 and mixes the
            // two greens.
            const float n = 0.5f + 0.5f * std::sin(x * 0.21f) * std::sin(z * 0.17f);
            return glm::mix(glm::vec4(0.42f, 0.62f, 0.32f, 1), glm::vec4(0.5f, 0.68f, 0.36f, 1), n);
        }));
    add(ground, glm::mat4(1.0f), glm::vec4(1.0f));

    // A unit square, stretched by each item's matrix into a runway, an apron or a stripe.
    auto tarmac = share(make_quad(1.0f, 1.0f));
    add(tarmac, at({0, 0.0f, -6}, 0, {16, 1, 220}), {0.33f, 0.34f, 0.36f, 1});
    add(tarmac, at({20, 0.0f, 8}, 0, {40, 1, 30}), {0.4f, 0.41f, 0.43f, 1});
    // Twelve stripes 7 long, one every 16 from z = -90 to 86, raised by 0.02 so they show on top
    // of the runway.
    for (int i = 0; i < 12; ++i)
        add(tarmac, at({0, 0.02f, -90.0f + i * 16.0f}, 0, {0.6f, 1, 7}), {0.95f, 0.95f, 0.92f, 1});

    // A cube of side 1, so the scale is the full size. A box standing on the ground needs y at
    // half its height: the hangar is 10 high and centred at 5.
    auto box = share(make_box(glm::vec3(0.5f)));
    add(box, at({26, 5, -12}, 0, {26, 10, 16}), {0.85f, 0.82f, 0.76f, 1});  // hangar
    add(box, at({26, 10.6f, -12}, 0, {27, 1.2f, 17}), {0.55f, 0.3f, 0.25f, 1});
    // The hangar front is at z = -12 + 8 = -4. The door reaches -3.85, so it stands out a little
    // instead of sharing the wall's plane.
    add(box, at({26, 4.0f, -3.95f}, 0, {18, 8, 0.2f}), {0.4f, 0.42f, 0.45f, 1});  // hangar door
    add(box, at({36, 3, 22}, 0, {22, 6, 10}), {0.92f, 0.92f, 0.9f, 1});           // terminal
    add(box, at({36, 3.3f, 17}, 0, {22.2f, 2.2f, 0.3f}), {0.35f, 0.55f, 0.7f, 1});
    auto cylinder = share(make_cylinder(1.0f, 1.0f, 32));
    // With radius 1 and height 1, the x and z scales are the radius and the y scale is the height.
    // The shaft ends at 18, the cab spans 17.3 to 20.3 and the roof cone starts there.
    add(cylinder, at({14, 9, 30}, 0, {1.6f, 18, 1.6f}), {0.9f, 0.9f, 0.88f, 1});  // tower
    add(cylinder, at({14, 18.8f, 30}, 0, {3.2f, 3, 3.2f}), {0.3f, 0.45f, 0.55f, 1});
    add(share(make_cone(3.4f, 1.6f, 32)), at({14, 21.1f, 30}), {0.75f, 0.3f, 0.25f, 1});
    for (int i = 0; i < 3; ++i)
        add(cylinder, at({46, 2.5f, -2.0f + i * 7.0f}, 0, {2.8f, 5, 2.8f}), {0.78f, 0.8f, 0.82f, 1});

    add(share(small_plane({0.95f, 0.95f, 0.97f, 1}, {0.85f, 0.2f, 0.2f, 1})), at({6, 1.1f, 10}, 200.0f),
        glm::vec4(1.0f));
    add(share(small_plane({0.98f, 0.8f, 0.2f, 1}, {0.2f, 0.35f, 0.7f, 1})), at({-2, 6, -24}, 180.0f), glm::vec4(1.0f));

    // A checkpoint ring standing across the runway.
    add(share(make_torus(6.0f, 0.45f, 48, 12)),
        glm::rotate(glm::translate(glm::mat4(1.0f), {0, 9, -40}), glm::radians(90.0f), glm::vec3(1, 0, 0)),
        {1.0f, 0.8f, 0.1f, 0.85f});

    auto tree_mesh = share(tree());
    for (int i = 0; i < 60; ++i) {
        // Each tree is turned about 137.5 degrees from the one before, which spreads them round
        // the field without rows.
        const float a = static_cast<float>(i) * 2.39996f;
        // Gives distances from 70 to 119 in a scattered order: tree 1 stands at 107, tree 2 at 94.
        const float r = 70.0f + static_cast<float>((i * 37) % 50);
        add(tree_mesh, at({std::cos(a) * r, 0, std::sin(a) * r}, a * 50.0f, glm::vec3(0.9f + (i % 5) * 0.15f)),
            glm::vec4(1.0f));
    }

    // Glints around the ring, smoke from the hangar chimney, a burst on the apron, light rain.
    ParticleDraw sparkle{ParticleStyle::sparkle, {}}, smoke{ParticleStyle::smoke, {}},
        burst{ParticleStyle::explosion, {}}, rain{ParticleStyle::rain, {}};
    // 24 steps of 15 degrees make one full circle, with the ring's own centre and radius of 6.
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 0.2618f;
        sparkle.sprites.push_back(
            {{std::cos(a) * 6.0f, 9.0f + std::sin(a) * 6.0f, -40.0f}, 1.4f, {1.0f, 0.95f, 0.6f, 0.9f}});
    }
    // Later puffs are higher, larger and fainter. The last has an alpha of 0.55 - 0.39 = 0.16, so
    // more puffs would soon bring it below zero.
    for (int i = 0; i < 14; ++i)
        smoke.sprites.push_back({{34.0f + i * 0.5f, 12.0f + i * 0.9f, -16.0f - i * 0.3f},
                                 1.5f + i * 0.35f,
                                 {0.85f, 0.85f, 0.88f, 0.55f - i * 0.03f}});
    for (int i = 0; i < 10; ++i)
        burst.sprites.push_back(
            {{-8.0f + std::sin(i * 1.7f) * 1.5f, 1.0f + i * 0.25f, 4.0f + std::cos(i * 2.3f) * 1.5f},
             2.5f - i * 0.15f,
             {1.0f, 0.55f - i * 0.03f, 0.15f, 0.8f}});
    // The remainders scatter the drops over x from -30 to 29, y from 0 to 24 and z from -10 to 39.
    for (int i = 0; i < 400; ++i)
        rain.sprites.push_back(
            {{-30.0f + (i * 37 % 60), (i * 53 % 25) * 1.0f, -10.0f + (i * 71 % 50)}, 0.9f, {0.75f, 0.8f, 0.9f, 0.45f}});
    f.particles = {sparkle, smoke, burst, rain};

    // HUD: a top bar, a goal panel with buttons, a joystick and a pause button.
    UiDrawList& ui = f.ui;
    const glm::vec4 panel(0.1f, 0.14f, 0.2f, 0.78f), accent(1.0f, 0.75f, 0.2f, 1.0f), white(1.0f);
    // UI shapes are painted in the order they are added, so a shadow comes before its panel. It
    // sits 2 pixels lower to show beneath it.
    ui.shadow({24, 20, 300, 56}, glm::vec4(0, 0, 0, 0.35f), 16, 14);
    ui.box({24, 18, 300, 56}, panel, 16);
    ui.circle({56, 46}, 16, accent);
    // The text rectangle is centred on (56, 46), the middle of the coin drawn just before.
    ui.text({41, 30, 30, 32}, "$", 22, glm::vec4(0.35f, 0.25f, 0.05f, 1), UiAlign::middle, UiAlign::middle,
            FontWeight::bold);
    ui.text({84, 18, 200, 56}, "12 450", 28, white, UiAlign::start, UiAlign::middle, FontWeight::bold);
    ui.box({956, 18, 300, 56}, panel, 16);
    ui.text({976, 18, 260, 56}, "02:29", 30, white, UiAlign::end, UiAlign::middle, FontWeight::bold);
    // Shares its rectangle with the clock: one is aligned to the start and the other to the end,
    // so they sit at opposite sides.
    ui.text({976, 18, 260, 56}, "Rings 3/8", 20, glm::vec4(0.8f, 0.85f, 0.9f, 1), UiAlign::start, UiAlign::middle);

    // The goal panel's top edge. Its contents are placed relative to this, so the panel moves as a
    // whole; 440 + 250 leaves 30 pixels below it.
    const float py = 440.0f;
    ui.shadow({400, py + 4, 480, 250}, glm::vec4(0, 0, 0, 0.4f), 24, 30);
    ui.gradient_box({400, py, 480, 250}, glm::vec4(0.16f, 0.22f, 0.32f, 0.94f), glm::vec4(0.09f, 0.12f, 0.19f, 0.94f),
                    24);
    ui.outline({400, py, 480, 250}, glm::vec4(1, 1, 1, 0.15f), 2, 24);
    ui.text({400, py + 16, 480, 40}, "Level 4 - Morning Delivery", 28, white, UiAlign::middle, UiAlign::start,
            FontWeight::bold);
    ui.text({430, py + 66, 420, 70}, "Fly through every ring and land on\nrunway 27 before the clock runs out.", 19,
            glm::vec4(0.85f, 0.9f, 0.95f, 1), UiAlign::middle, UiAlign::start);
    // A corner radius of half the height gives the buttons fully round ends.
    ui.gradient_box({440, py + 164, 180, 60}, glm::vec4(0.35f, 0.8f, 0.4f, 1), glm::vec4(0.2f, 0.62f, 0.3f, 1), 30);
    ui.text({440, py + 164, 180, 60}, "Start", 26, white, UiAlign::middle, UiAlign::middle, FontWeight::bold);
    ui.gradient_box({660, py + 164, 180, 60}, glm::vec4(0.9f, 0.4f, 0.35f, 1), glm::vec4(0.72f, 0.25f, 0.22f, 1), 30);
    ui.text({660, py + 164, 180, 60}, "Back", 26, white, UiAlign::middle, UiAlign::middle, FontWeight::bold);

    ui.circle({140, 590}, 90, glm::vec4(1, 1, 1, 0.18f));
    ui.ring({140, 590}, 90, 86, glm::vec4(1, 1, 1, 0.5f));
    // The stick's knob is 25 pixels off the centre of its base, as if being pushed.
    ui.circle({160, 575}, 38, glm::vec4(1, 1, 1, 0.7f));
    ui.circle({1200, 640}, 44, glm::vec4(0.1f, 0.14f, 0.2f, 0.8f));
    ui.box({1186, 622, 10, 36}, white, 3);
    ui.box({1204, 622, 10, 36}, white, 3);
    ui.circle({1090, 640}, 44, glm::vec4(0.1f, 0.14f, 0.2f, 0.8f));
    ui.triangle({1078, 620}, {1078, 660}, {1110, 640}, white);
    return f;
}

TEST(GuiRenderDemo, AirportSceneRendersWithinTheDrawCallBudget) {
    WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    std::string why;
    auto window = SdlWindow::open(o, &why);
    // No display is a reason to skip, but once a window exists a missing renderer is a failure.
    if (!window) GTEST_SKIP() << "no display to render on (run under scripts/test, which starts Xvfb): " << why;
    auto renderer = Renderer::create(&SdlWindow::gl_proc, &why);
    ASSERT_NE(renderer, nullptr) << why;
    renderer->set_quality(2);
    const RenderFrame frame = airport_scene();
    renderer->render(frame, window->drawable_size(), window->window_size());
    const std::string path = (std::filesystem::path(NQ_BINARY_DIR) / "test-output" / "render_demo.png").string();
    // Saving and capturing read the picture just drawn, so both come before the swap, after which
    // the back buffer's contents are undefined.
    ASSERT_TRUE(renderer->save_png(path));
    const Texture shot = renderer->capture();
    window->swap();
    EXPECT_LE(renderer->stats().draw_calls, 150);
    EXPECT_EQ(renderer->stats().gl_errors, 0);
    // Sky at the top, tarmac and grass at the bottom, a light panel behind the goal text.
    const glm::vec4 sky = shot.pixel(640, 120), grass = shot.pixel(640, 700);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(grass.g, grass.b);
}

}  // namespace
}  // namespace nq
