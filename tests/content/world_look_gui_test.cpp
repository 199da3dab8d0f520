// The world's look, rendered on a real GL context in a hidden window (scripts/test provides a
// virtual display): views from the air and the runway, every plane close up, the figures and the
// vehicles. The pictures land in the build folder (test-output/world/) to be checked by eye; the
// tests hold the draw-call budget of the busiest views and that each model shows where it stands.
#include "content/models/cockpit_model.h"
#include "content/models/figure_models.h"
#include "content/planes/plane_model.h"
#include "content/models/scenery_models.h"
#include "content/models/vehicle_models.h"
#include "content/world/airport_world.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_frame_builder.h"
#include "platform/ui/ui_system.h"
#include "platform/window/sdl_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace nq {
namespace {

namespace fs = std::filesystem;

// One window and one renderer serve the whole suite, while the tests build their own engines and
// pass them to shoot(), which draws, saves and returns the picture. Models are checked by
// comparing a picture with them hidden to one with them shown from the same camera; the budget is
// checked through stats() after a shot.
class WorldLook : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        // The window comes first because the renderer loads its GL functions through it. release()
        // hands both to the static raw pointers, which TearDownTestSuite deletes; a failure leaves
        // null and its reason in skip_reason_.
        window_ = SdlWindow::open(o, &skip_reason_).release();
        if (window_) renderer_ = Renderer::create(&SdlWindow::gl_proc, &skip_reason_).release();
    }
    static void TearDownTestSuite() {
        // The renderer goes before the window whose GL context it was made on. Deleting null is
        // harmless when either failed to open.
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        // A missing window skips the test, but a window without a renderer fails it, so a broken
        // renderer is not mistaken for a machine with no display.
        if (!window_)
            GTEST_SKIP() << "no display to render on (run under scripts/test, which starts Xvfb): " << skip_reason_;
        ASSERT_NE(renderer_, nullptr) << skip_reason_;
    }

    // Renders the engine's scene at `quality` and saves it as test-output/world/<name>.png.
    static Texture shoot(Engine& engine, const std::string& name, int quality = 2) {
        UiSystem ui;
        // The viewport is in window units, while render() below also takes the drawable size,
        // which can be larger on a high-density display.
        ui.set_viewport(glm::vec2(window_->window_size()));
        SceneFrameBuilder builder;
        RenderFrame frame;
        // The renderer and the frame builder both take the quality and must be given the same one.
        renderer_->set_quality(quality);
        builder.build(engine, ui, nullptr, quality, frame);
        renderer_->render(frame, window_->drawable_size(), window_->window_size());
        // A repeated name overwrites its picture: the plane test saves "studio" once per plane and
        // keeps the last.
        const fs::path path = fs::path(NQ_BINARY_DIR) / "test-output" / "world" / (name + ".png");
        EXPECT_TRUE(renderer_->save_png(path.string()));
        // Saved and captured before the swap, as OpenGL leaves the back buffer undefined after
        // one.
        Texture shot = renderer_->capture();
        window_->swap();
        return shot;
    }
    static const RenderStats& stats() { return renderer_->stats(); }

    static SdlWindow* window_;
    static Renderer* renderer_;
    static std::string skip_reason_;
};

SdlWindow* WorldLook::window_ = nullptr;
Renderer* WorldLook::renderer_ = nullptr;
std::string WorldLook::skip_reason_;

SceneObject& place_camera(Engine& engine, glm::vec3 at, glm::vec3 looking_at, float fov = 40.0f,
                          float near_plane = 0.1f) {
    SceneObject& cam = engine.create("look camera");
    // Position before look_at(), because the direction is worked out from where the camera stands.
    cam.set_position(at);
    cam.look_at(looking_at);
    Camera& c = cam.add<Camera>();
    c.fov_degrees = fov;
    c.near_plane = near_plane;
    return cam;
}

// A plain apron under a clear sky, for looking at one model.
void studio(Engine& engine) {
    SceneObject& ground = engine.create("ground");
    ground.add<MeshRenderer>().mesh =
        std::make_shared<MeshData>(make_quad(400.0f, 400.0f, glm::vec4(0.55f, 0.56f, 0.58f, 1.0f)));
    SceneObject& env = engine.create("environment");
    Environment& e = env.add<SceneEnvironment>().value;
    // The fog and the second sky colour share one value, so distant ground fades into the sky;
    // change them together.
    e.fog = {glm::vec3(0.78f, 0.86f, 0.94f), 150.0f, 600.0f};
    e.sky = {glm::vec3(0.3f, 0.55f, 0.88f), glm::vec3(0.78f, 0.86f, 0.94f)};
}

// The share of pixels that differ between two pictures of the same view (every step-th one).
float changed_share(const Texture& a, const Texture& b, int step = 4) {
    // Both pictures must have the same size, since the loops take their bounds from the first. The
    // default step of 4 samples one pixel in sixteen.
    int hits = 0, total = 0;
    for (int y = 0; y < a.height; y += step)
        for (int x = 0; x < a.width; x += step) {
            ++total;
            // Distance in RGB, alpha left out: a shift of 0.06 in all three channels gives about
            // 0.104 and counts, one of 0.05 gives about 0.087 and does not.
            if (glm::length(glm::vec3(a.pixel(x, y) - b.pixel(x, y))) > 0.1f) ++hits;
        }
    return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
}

TEST_F(WorldLook, EveryPlaneStandsInViewCloseUp) {
    const PlaneList& planes = builtin_planes();
    for (std::size_t i = 0; i < planes.size(); ++i) {
        // A new engine per plane, so the previous plane is not left in the picture.
        Engine engine;
        studio(engine);
        SceneObject& plane = make_plane(engine, planes[i]);
        // The camera's distance grows with the plane's larger dimension, so one threshold suits
        // small and large planes: a size of 20 puts the camera about 22 units from the origin.
        const float size = std::max(plane_shape(planes[i]).length, plane_shape(planes[i]).wingspan);
        place_camera(engine, glm::vec3(0.75f, 0.42f, 0.8f) * size * 0.95f, {0.0f, 1.3f, 0.0f});
        plane.hide();
        const Texture without = shoot(engine, "studio");
        plane.show();
        const Texture with = shoot(engine, "plane_" + std::to_string(i));
        EXPECT_GT(changed_share(without, with), 0.12f) << planes[i].name;
    }
}

TEST_F(WorldLook, FiguresStandAndStrideInView) {
    Engine engine;
    studio(engine);
    SceneObject& robot = make_robot_pilot(engine);
    robot.set_position({-1.2f, 0.0f, 0.0f});
    robot.set_euler_angles({0.0f, 20.0f, 0.0f});
    std::vector<SceneObject*> crew;
    for (int i = 0; i < crew_variants; ++i) {
        SceneObject& c = make_crew_figure(engine, i);
        // Spreads the figures to the right and backwards so they do not cover one another: figure
        // 2 stands at x 2.4, z -0.8, turned 35 degrees.
        c.set_position({0.2f + 1.1f * static_cast<float>(i), 0.0f, -0.4f * static_cast<float>(i)});
        c.set_euler_angles({0.0f, -25.0f + 30.0f * static_cast<float>(i), 0.0f});
        crew.push_back(&c);
    }
    // Indexing crew[1] needs at least two crew variants.
    crew[1]->get<Animator>()->set_bool("is_walk", true);
    robot.get<Animator>()->set_bool("is_walk", true);
    place_camera(engine, {0.8f, 1.6f, 5.2f}, {0.6f, 1.0f, 0.0f}, 45.0f);
    // Lets the walk animation get into its stride. No frame runs between the two pictures below,
    // so the poses match and the difference comes from showing the figures.
    for (int i = 0; i < 10; ++i) engine.frame(1.0f / 60.0f);
    robot.hide();
    for (SceneObject* c : crew) c->hide();
    const Texture without = shoot(engine, "studio_figures");
    robot.show();
    for (SceneObject* c : crew) c->show();
    EXPECT_GT(changed_share(without, shoot(engine, "figures")), 0.06f);
}

TEST_F(WorldLook, VehiclesStandInView) {
    Engine engine;
    studio(engine);
    std::vector<SceneObject*> vehicles = {&make_service_truck(engine, 0), &make_service_truck(engine, 1),
                                          &make_fuel_tanker(engine), &make_pickup(engine), &make_stand_vehicle(engine)};
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        // Five vehicles, 5 units apart, fill x from -10 to 10; a sixth would stand at 15, off the
        // centre this camera is aimed at.
        vehicles[i]->set_position({-10.0f + 5.0f * static_cast<float>(i), 0.0f, 0.0f});
        vehicles[i]->set_euler_angles({0.0f, 35.0f, 0.0f});
    }
    place_camera(engine, {4.0f, 7.0f, 17.0f}, {0.0f, 1.0f, 0.0f}, 50.0f);
    for (SceneObject* v : vehicles) v->hide();
    const Texture without = shoot(engine, "studio_vehicles");
    for (SceneObject* v : vehicles) v->show();
    EXPECT_GT(changed_share(without, shoot(engine, "vehicles")), 0.1f);
}

// One camera station; the name goes into the picture's file name and into the failure message.
struct View {
    const char* name;
    glm::vec3 eye, target;
    float fov;
};

// The island from the air and from the ground, with ten planes parked and a few vehicles about,
// the busiest views the game shows.
TEST_F(WorldLook, AirportViewsStayWithinTheDrawCallBudget) {
    Engine engine;
    const AirportWorld world = build_airport_world(engine, default_airport_config());
    const PlaneList& planes = builtin_planes();
    // Stops at the shorter list, so planes beyond the last parking place are left out.
    for (std::size_t i = 0; i < planes.size() && i < world.parking.size(); ++i) {
        SceneObject& plane = make_plane(engine, planes[i]);
        plane.copy_pose_from(*world.parking[i].object);
    }
    SceneObject& tanker = make_fuel_tanker(engine);
    tanker.copy_pose_from(*world.fuel_depot.object);
    // The fixed indices here and below need at least four parking places and two cargo points in
    // the default airport.
    make_service_truck(engine, 0).set_position(world.parking[3].position + glm::vec3(-18.0f, 0.0f, 8.0f));
    make_pickup(engine).copy_pose_from(*world.cargo_points[1].object);
    const glm::vec3 rs = world.runway_start;
    // Views built from rs move with the runway; the others are fixed world coordinates and need
    // adjusting by hand if the layout changes.
    const View views[] = {
        {"air_overview", {-900.0f, 520.0f, -1500.0f}, {0.0f, 0.0f, 0.0f}, 55.0f},
        {"air_high", {300.0f, 2200.0f, -2600.0f}, {300.0f, 0.0f, 0.0f}, 55.0f},
        {"air_approach", {rs.x, 120.0f, rs.z - 1400.0f}, {rs.x, 0.0f, rs.z + 200.0f}, 50.0f},
        {"runway_start", rs + glm::vec3(0.0f, 2.5f, -8.0f), rs + glm::vec3(0.0f, 2.0f, 300.0f), 60.0f},
        {"apron", {-40.0f, 22.0f, -150.0f}, {110.0f, 0.0f, 0.0f}, 60.0f},
        {"hangar", {60.0f, 5.0f, 195.0f}, {60.0f, 6.0f, 280.0f}, 60.0f},
        {"tower", {110.0f, 30.0f, -200.0f}, {181.0f, 30.0f, -125.0f}, 50.0f},
        {"mountains", {500.0f, 160.0f, -900.0f}, {1350.0f, 120.0f, 0.0f}, 55.0f},
        {"cargo", {0.0f, 18.0f, -230.0f}, {60.0f, 0.0f, -330.0f}, 60.0f},
    };
    std::printf("trees %zu hurdles %zu buildings %zu\n", world.trees.size(), world.hurdles.size(),
                world.buildings.size());
    // One camera is moved from view to view. It takes the Camera component's own near plane
    // instead of the helper's 0.1, which is meant for close-ups.
    SceneObject& cam = place_camera(engine, views[0].eye, views[0].target, 55.0f, Camera().near_plane);
    for (const View& v : views) {
        cam.set_position(v.eye);
        cam.look_at(v.target);
        cam.get<Camera>()->fov_degrees = v.fov;
        shoot(engine, std::string("world_") + v.name);
        // stats() describes the picture just rendered, so it is read before the next shoot().
        EXPECT_LE(stats().draw_calls, 150) << v.name;
        std::printf("%-14s draw calls %3d, triangles %7lld\n", v.name, stats().draw_calls,
                    static_cast<long long>(stats().triangles));
    }
}

// In flight over the island: a plane, a line of rings ahead, a cloud field above; and the view
// from the cockpit on the runway.
TEST_F(WorldLook, FlightAndCockpitViewsShowTheirParts) {
    Engine engine;
    const AirportWorld world = build_airport_world(engine, default_airport_config());
    const glm::vec3 rs = world.runway_start;
    SceneObject& plane = make_plane(engine, builtin_planes()[1]);
    plane.set_position(rs + glm::vec3(0.0f, 80.0f, -500.0f));
    plane.set_euler_angles({-4.0f, 0.0f, -12.0f});
    // The rings climb and drift sideways ahead of the plane: the first is 80 units further along z
    // and 5 higher, the last (i = 3) is at rs + (-60, 103, 30).
    for (int i = 0; i < 4; ++i)
        make_checkpoint_ring(engine, 12.0f)
            .set_position(rs + glm::vec3(-20.0f * i, 85.0f + 6.0f * i, -420.0f + 150.0f * i));
    SceneObject& field = engine.create("clouds");
    for (int i = 0; i < 40; ++i) {
        SceneObject& cloud = make_cloud_model(engine, i, &field);
        // Two rows of twenty, relying on integer division and remainder: cloud 25 is column 5 of
        // row 1, at x -415, z -903, and gets size 120. The i % 3 shift keeps the rows from being
        // straight.
        cloud.set_position({-900.0f + 97.0f * static_cast<float>(i % 20), 150.0f,
                            -1200.0f + 260.0f * static_cast<float>(i / 20) + 37.0f * (i % 3)});
        const float size = 60.0f + 15.0f * static_cast<float>(i % 7);
        cloud.set_local_scale({size, 10.0f, size});
    }
    // Behind, above and to one side of the plane, aimed at a point 40 units ahead of it, so both
    // the plane and the rings are in the picture.
    SceneObject& cam = place_camera(engine, plane.position() + glm::vec3(6.0f, 4.0f, -18.0f),
                                    plane.position() + glm::vec3(0.0f, 2.0f, 40.0f), 60.0f);
    shoot(engine, "flight_chase");
    EXPECT_LE(stats().draw_calls, 150);

    // The chase camera is hidden before the cockpit's own is shown, so the two do not compete for
    // the view.
    cam.hide();
    SceneObject& cockpit = make_cockpit_interior(engine);
    cockpit.set_position(rs + glm::vec3(0.0f, 0.6f, 0.0f));
    cockpit.find_child("cockpit_camera")->show();
    const Texture shot = shoot(engine, "cockpit");
    // The lit instruments fill the lower half, the sky and runway the upper.
    EXPECT_GT(shot.pixel(shot.width / 2, 40).b, shot.pixel(shot.width / 2, 40).r);
    // Pixel rows count from the top, so height - 60 lies near the bottom. Every eighth column is
    // sampled: a width of 1280 gives 160 samples, of which more than 80 must be dark.
    int dark = 0;
    for (int x = 0; x < shot.width; x += 8) dark += shot.pixel(x, shot.height - 60).r < 0.35f ? 1 : 0;
    EXPECT_GT(dark, shot.width / 8 / 2) << "the panel fills the bottom of the view";
}

// Rain and snow as the weather choice shows them, around a camera on the apron.
TEST_F(WorldLook, RainAndSnowShowAroundTheCamera) {
    for (bool snow : {false, true}) {
        // A new engine for each weather, so rain does not carry over into the snow picture.
        Engine engine;
        studio(engine);
        make_plane(engine, builtin_planes()[2]);
        SceneObject& cam = place_camera(engine, {9.0f, 3.0f, 12.0f}, {0.0f, 1.5f, 0.0f}, 55.0f);
        const Texture clear = shoot(engine, "weather_clear");
        // Made after the clear picture, which serves as the reference, and given the camera it has
        // to surround.
        make_weather(engine, snow, &cam);
        // Five seconds of frames, so that drops and flakes have time to spread through the view
        // before the shot.
        for (int i = 0; i < 300; ++i) engine.frame(1.0f / 60.0f);
        const Texture shot = shoot(engine, snow ? "weather_snow" : "weather_rain");
        // Streaks and flakes are thin: some hundreds of pixels of the picture.
        const float changed = changed_share(clear, shot, 1) * static_cast<float>(shot.width * shot.height);
        // With step 1 every pixel is compared, so share times area gives back a pixel count. At
        // 1280 by 720, 300 pixels are about 0.03 percent, too small to judge well as a share.
        EXPECT_GT(changed, 300.0f) << (snow ? "snow" : "rain") << " shows";
    }
}

}  // namespace
}  // namespace nq
