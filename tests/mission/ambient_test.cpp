// Ambient motion: the cloud field laid out from its placement map and drifting as one object,
// the scrolling sea, and the spinning props.
#include "mission/clouds_generator.h"
#include "mission/rotation_object.h"
#include "mission/rotator.h"
#include "mission/water_movement.h"

#include "mission/mission_scene.h"
#include "platform/store/temp_folder.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <fstream>
#include <map>

namespace nq {
namespace {

using test::MissionScene;

struct CloudField : MissionScene {
    CloudsGenerator* gen = nullptr;

    // Can be called several times in one test: each call restarts the log capture and rebuilds the
    // scene, and gen then points at the new generator. Capture has to start before play, because
    // the generator logs its cloud count while the field is being laid out.
    void lay_out(CloudFieldSettings s) {
        engine.log().start_capture();
        play([&](Engine& e) {
            SceneObject& shape = e.create("cloud shape");
            shape.hide();
            // The template has to be an object of the scene being built, so the handle is filled
            // in here and not by the caller. The shape is hidden, which lets a later shown() check
            // tell a laid-out cloud from its template.
            s.templates = {ObjectHandle(&shape)};
            gen = &make_cloud_field(e, s);
        });
    }
    // Clouds are children of the generator's object, so this list holds neither the template nor
    // other scene objects.
    std::vector<SceneObject*> clouds() const { return gen->object().children(); }
    bool logged(const std::string& line) { return engine.log().contains(line); }
};

std::shared_ptr<Texture> solid(glm::vec4 c) { return std::make_shared<Texture>(make_solid_texture(8, 8, c)); }

TEST_F(CloudField, NothingIsMadeWhenThereIsNoAreaOrNoSpacing) {
    struct Case {
        const char* what;
        float z_end;
        float density;
    };
    // Each case spoils one condition and leaves the rest valid: the x range stays 100 units wide
    // and the map is white, so the map cannot be the reason for an empty field. A zero or negative
    // spacing matters most, since steps of that size would never reach the far edge.
    const Case cases[] = {
        {"empty z range", 0.0f, 2.0f}, {"no spacing", 100.0f, 0.0f}, {"negative spacing", 100.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloudFieldSettings s;
        s.end = {100, 0, c.z_end};
        s.density = c.density;
        s.height_map = solid(glm::vec4(1.0f));
        lay_out(s);
        EXPECT_TRUE(clouds().empty());
        // The whole captured log must be the single count line, so any extra message fails as
        // well.
        EXPECT_EQ(engine.log().captured(), (std::vector<std::string>{"0"}));
    }
}

TEST_F(CloudField, MapBelowTheThresholdMakesNoCloud) {
    CloudFieldSettings s;
    // Red and blue are full and only green is lowered, so an empty field shows that a green value
    // of 0.74 is enough to hold a cloud back.
    s.height_map = solid({1.0f, 0.74f, 1.0f, 1.0f});
    lay_out(s);
    EXPECT_TRUE(clouds().empty());
    EXPECT_TRUE(logged("0"));
}

TEST_F(CloudField, WhiteMapPutsAWideFlatCloudAtEverySampleOfTheArea) {
    CloudFieldSettings s;  // (0, 0, 0) to (100, 0, 100), spacing 2
    s.height_map = solid(glm::vec4(1.0f));
    lay_out(s);
    const auto all = clouds();
    // The floor follows from the largest steps checked below: rows at most 3 apart need 34 rows to
    // reach z 100, and clouds at most 10 apart need 10 per row to reach x 100, so at least 340
    // clouds.
    ASSERT_GT(all.size(), 300u);
    EXPECT_TRUE(logged(std::to_string(all.size())));
    // Keyed by the exact float z, which works because the clouds of one row share the same value.
    // The map sorts the rows by z, while x keeps the child order.
    std::map<float, std::vector<float>> rows;  // z -> x, in the order laid out
    for (SceneObject* c : all) {
        EXPECT_TRUE(c->shown());
        EXPECT_FLOAT_EQ(c->position().y, CloudsGenerator::cloud_height);
        EXPECT_EQ(c->lossy_scale(), glm::vec3(200, 10, 200)) << "200 units across";
        rows[c->position().z].push_back(c->position().x);
    }
    // Starting from 0, the near edge of the area, puts the first row's gap under the same limits
    // as the others; prev_x does the same for the first cloud of a row.
    float prev_z = 0.0f;
    for (auto& [z, xs] : rows) {
        EXPECT_GE(z - prev_z, 1.0f - 1e-4f);
        EXPECT_LE(z - prev_z, 3.0f + 1e-4f);
        prev_z = z;
        float prev_x = 0.0f;
        for (float x : xs) {
            EXPECT_GE(x - prev_x, 0.4f - 1e-4f);
            EXPECT_LE(x - prev_x, 10.0f + 1e-4f);
            prev_x = x;
        }
        EXPECT_GE(xs.back(), 100.0f) << "every row runs past the far edge";
    }
    EXPECT_GE(rows.rbegin()->first, 100.0f);
}

TEST_F(CloudField, FieldDriftsAsOneObjectTenUnitsASecond) {
    CloudFieldSettings s;
    s.height_map = solid(glm::vec4(1.0f));
    lay_out(s);
    SceneObject* cloud = clouds().front();
    const glm::vec3 start = cloud->position();
    run(10.0);
    // Ten seconds at 10 units a second towards -z gives -100. The cloud is checked as well as the
    // generator, because it has to be carried along by its parent.
    EXPECT_NEAR(gen->object().position().z, -100.0f, 1e-3f);
    EXPECT_NEAR(cloud->position().z - start.z, -100.0f, 1e-3f);
    EXPECT_NEAR(cloud->position().x, start.x, 1e-4f);
}

TEST_F(CloudField, TheGamesPlacementMapMakesScatteredBanks) {
    lay_out({});  // the map from assets/clouds
    ASSERT_NE(gen->HeightMap, nullptr) << "the shipped map did not load";
    EXPECT_EQ(gen->HeightMap->width, 128);
    // The bounds are loose because the gaps between samples are only known as ranges. A white map
    // gives more than 300 clouds at full width 200, so the widths strictly between 0 and 200 below
    // show the map's grey levels shrinking them.
    const std::size_t n = clouds().size();
    EXPECT_GT(n, 20u);
    EXPECT_LT(n, 500u);
    for (SceneObject* c : clouds()) {
        EXPECT_GT(c->lossy_scale().x, 0.0f);
        EXPECT_LT(c->lossy_scale().x, 200.0f);
    }
}

TEST(CloudMapFile, MalformedFilesAreRefusedWithTheReason) {
    test::TempFolder dir;
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Each file is wrong in one way only. The 2 by 2 colour image needs 12 bytes and has 9, while
    // the 16-bit one carries all 6 bytes it needs, so only its depth can be the reason for
    // refusing it.
    const Case cases[] = {
        {"grey.pgm", "P5\n2 2\n255\n....", "not a binary PPM"},
        {"short.ppm", "P6\n2 2\n255\nabcdefghi", "fewer pixels"},
        {"flat.ppm", "P6\n0 2\n255\n", "bad size"},
        {"deep.ppm", "P6\n1 1\n65535\nabcdef", "bad size or depth"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before read_ppm opens the file.
        std::ofstream(dir.path() / c.name, std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_EQ(read_ppm(dir.path() / c.name, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    EXPECT_EQ(read_ppm(dir.path() / "missing.ppm", &error), nullptr);
    // The header includes a comment line, which the reader must skip. The pixel string is given
    // its length, 6, because it contains zero bytes and would otherwise be cut at the first one.
    std::ofstream(dir.path() / "ok.ppm", std::ios::binary) << "P6\n# two pixels\n2 1\n255\n"
                                                           << std::string("\xff\x00\x80\x00\xff\x00", 6);
    auto tex = read_ppm(dir.path() / "ok.ppm");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->pixel(0, 0), glm::vec4(1.0f, 0.0f, 128.0f / 255.0f, 1.0f));
    EXPECT_EQ(tex->pixel(1, 0), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(MissionScene, SeaTextureSweepsWithTheGameClock) {
    struct Case {
        float speed;
        float offset_at_100s;
    };
    // The values fit an offset of 0.15 for each unit of speed times seconds, swept between 0 and
    // 15. At 100 s that is 10.5 for 0.7 and 15 for 1.0; for 2.1 it is 31.5, one full round trip of
    // 30 plus 1.5.
    const Case cases[] = {{0.7f, 10.5f}, {1.0f, 15.0f}, {2.1f, 1.5f}};  // up, at the top, coming back down
    play([&](Engine& e) {
        for (const Case& c : cases) add_sea(e, {0, 0, 0}, {100, 100}).speed = c.speed;
    });
    run(100.0);
    const auto seas = engine.find_all<water_movement>();
    ASSERT_EQ(seas.size(), 3u);
    // Results are matched to cases by index, so this relies on find_all returning the seas in the
    // order they were added.
    for (std::size_t i = 0; i < 3; ++i) {
        const Material& m = seas[i]->object().get<MeshRenderer>()->material();
        EXPECT_NEAR(m.texture_offset.x, cases[i].offset_at_100s, 1e-3f) << cases[i].speed;
        EXPECT_NEAR(m.texture_offset.y, cases[i].offset_at_100s, 1e-3f);
        EXPECT_EQ(m.texture_tiling, glm::vec2(3.0f, 3.0f));
    }
}

TEST_F(MissionScene, RotatorTurnsByItsCurveEveryFrameAndStandsTheObjectUpright) {
    play([](Engine& e) {
        SceneObject& prop = e.create("windsock");
        prop.set_euler_angles({30, 45, 10});
        make_rotator(prop, AnimationCurve::constant(1.0f), 2.0f);
        make_spinner(e.create("radar"), {0, 3, 0});
    });
    step();
    const glm::vec3 first = obj("windsock").euler_angles();
    // One frame adds curve value 1 times speed 2 to the yaw of 45, giving 47, while the starting
    // tilt of 30 and 10 is cleared.
    EXPECT_NEAR(first.x, 0.0f, 1e-3f);
    EXPECT_NEAR(first.y, 47.0f, 1e-3f);
    EXPECT_NEAR(first.z, 0.0f, 1e-3f);
    // Nine frames at half the usual rate still add 2 degrees each: 47 + 18 = 65. The radar has
    // turned 3 degrees in each of its ten frames, giving 30.
    for (int i = 0; i < 9; ++i) engine.frame(1.0f / 30.0f);  // per frame, whatever the frame time
    EXPECT_NEAR(obj("windsock").euler_angles().y, 65.0f, 1e-3f);
    EXPECT_NEAR(obj("radar").euler_angles().y, 30.0f, 1e-3f);
}

}  // namespace
}  // namespace nq
