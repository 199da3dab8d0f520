// Which mesh the frame builder draws for each object: coarser scenery with distance, scenery left
// out past the draw distance or below a pixel or two on screen, and what the player needs (a
// ring, a pad) drawn whenever it is in view, however far or small.
#include "platform/render/detail_level.h"

#include "platform/core/components.h"
#include "platform/core/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_frame_builder.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

// These tests pin down which mesh an object is drawn with and which one casts its shadow, first on
// the plain functions and then through a real frame build. A mesh choice is a number: 0 is the
// full mesh, n is entry n - 1 of lods, and -1 means left out. The first tests feed choose_detail,
// shadow_detail and view_bounds made-up values. The last two use FarScene, which places two
// objects, rebuilds the frame and looks for their items. Meshes are compared by pointer, so two
// boxes of the same size still count as different meshes.
std::shared_ptr<const MeshData> box_mesh(float half) { return std::make_shared<MeshData>(make_box(glm::vec3(half))); }

struct DetailCase {
    const char* what;
    bool scenery;
    float distance, screen_px;
    int chosen;
};

TEST(DetailLevel, CoarserMeshesWithDistanceAndSceneryLeftOutFarOrSmall) {
    MeshRenderer r;
    r.mesh = box_mesh(1.0f);
    r.lods = {{box_mesh(1.0f), 100.0f}, {box_mesh(1.0f), 400.0f}};
    // The steps at 100 and 400 become 50 and 200, so 60 picks mesh 1 and 250 picks mesh 2. The
    // last value is the least size in pixels, which is why 1.9 leaves scenery out.
    const DetailLevel d{0.5f, 1000.0f, 2.0f};  // every step at half its distance
    const DetailCase cases[] = {
        {"near: the full mesh", true, 10.0f, 50.0f, 0},
        {"past the first step's scaled distance", true, 60.0f, 50.0f, 1},
        {"past the second step's scaled distance", true, 250.0f, 50.0f, 2},
        {"past the draw distance", true, 1001.0f, 50.0f, -1},
        {"smaller than the least size on screen", true, 250.0f, 1.9f, -1},
        {"not scenery: drawn beyond the draw distance, coarse", false, 5000.0f, 50.0f, 2},
        {"not scenery: drawn however small", false, 250.0f, 0.1f, 2},
    };
    for (const DetailCase& c : cases) {
        // The renderer component is shared by the cases, so the flag has to be set again before
        // each choice.
        r.scenery = c.scenery;
        EXPECT_EQ(choose_detail(r, {c.distance, c.screen_px}, d), c.chosen) << c.what;
    }
}

TEST(DetailLevel, SceneryDrawnInFullCastsItsShadowWithItsFirstCoarserMesh) {
    MeshRenderer r;
    r.mesh = box_mesh(1.0f);
    r.lods = {{box_mesh(1.0f), 100.0f}, {box_mesh(1.0f), 400.0f}};
    struct Case {
        const char* what;
        bool scenery;
        // Both numbers count meshes the same way: chosen is what the view draws, cast is what the
        // shadow pass should draw.
        int chosen, cast;
    } cases[] = {
        {"scenery in full: the outline of the first coarser mesh", true, 0, 1},
        {"scenery already coarser: its own mesh", true, 1, 1},
        {"scenery at its coarsest: its own mesh", true, 2, 2},
        {"not scenery (a plane, a ring): its own mesh", false, 0, 0},
    };
    for (const Case& c : cases) {
        r.scenery = c.scenery;
        EXPECT_EQ(shadow_detail(r, c.chosen), c.cast) << c.what;
    }
    // The last case left the flag false. Without this line the two checks below would get 0 for
    // not being scenery, and would say nothing about empty or absent meshes.
    r.scenery = true;
    r.lods = {{std::make_shared<MeshData>(), 100.0f}};
    EXPECT_EQ(shadow_detail(r, 0), 0) << "an empty coarser mesh (nothing drawn from there) casts no outline";
    r.lods.clear();
    EXPECT_EQ(shadow_detail(r, 0), 0) << "no coarser mesh at all";
}

TEST(DetailLevel, BoundsAreMeasuredFromTheirNearestPoint) {
    // The distance is 1000 - 200 = 800, to the near side. The size expected below is 600 * 200 /
    // 1000 = 120, which goes by the distance to the centre; with the nearest point it would be
    // 150.
    const ViewedBounds far = view_bounds({0, 0, 0}, 600.0f, {0, 0, 1000}, 200.0f);
    EXPECT_FLOAT_EQ(far.distance, 800.0f) << "a big tile is as near as its nearest edge";
    EXPECT_FLOAT_EQ(far.screen_px, 120.0f);
    // The centre is 10 away and the radius is 50, so the plain difference would be -40; the
    // distance stops at zero.
    const ViewedBounds inside = view_bounds({0, 0, 0}, 600.0f, {0, 0, 10}, 50.0f);
    EXPECT_FLOAT_EQ(inside.distance, 0.0f);
    EXPECT_GT(inside.screen_px, 1e6f) << "standing inside an object, it fills the view";
}

TEST(DetailLevel, LowerQualityDrawsLessAndTheGovernorTrimsWithinIt) {
    // Compares neighbouring qualities, 0 with 1 and 1 with 2. Draw distance has to grow strictly,
    // while the mesh scale may stay equal.
    for (int q = 0; q < 2; ++q) {
        EXPECT_LT(Renderer::preset(q).detail.draw_distance, Renderer::preset(q + 1).detail.draw_distance);
        EXPECT_LE(Renderer::preset(q).detail.lod_scale, Renderer::preset(q + 1).detail.lod_scale);
    }
    SceneFrameBuilder builder;
    // Read before the trim is set, as the yardstick for the trimmed values below.
    const DetailLevel full = builder.detail_for(2);
    builder.detail_trim = 0.6f;
    const DetailLevel trimmed = builder.detail_for(2);
    EXPECT_FLOAT_EQ(trimmed.draw_distance, full.draw_distance * 0.6f);
    EXPECT_FLOAT_EQ(trimmed.lod_scale, full.lod_scale * 0.6f);
    // A trim of zero would leave nothing to draw, so the builder holds it at 0.5.
    builder.detail_trim = 0.0f;
    EXPECT_FLOAT_EQ(builder.detail_for(2).draw_distance, full.draw_distance * 0.5f) << "trimmed by half at most";
}

// A scene seen from the origin looking along +z: a tree-like scenery object and a ring-like one
// that is not scenery, both at the same far place.
struct FarScene {
    Engine engine;
    UiSystem ui;
    SceneFrameBuilder builder;
    // Kept as a member because drawn() returns a pointer into its items.
    RenderFrame frame;
    std::shared_ptr<const MeshData> full = box_mesh(5.0f), coarse = box_mesh(5.0f);
    SceneObject* tree = nullptr;
    SceneObject* ring = nullptr;

    FarScene() {
        engine.add_system(&ui);
        ui.set_viewport({1280.0f, 720.0f});
        engine.create("camera").add<Camera>();
        // Walks over the addresses of both pointers, so the tree and the ring get the same setup
        // and differ in the scenery flag alone.
        for (SceneObject** o : {&tree, &ring}) {
            *o = &engine.create(o == &tree ? "tree" : "ring");
            MeshRenderer& r = (*o)->add<MeshRenderer>();
            r.mesh = full;
            r.lods = {{coarse, 300.0f}};
        }
        tree->get<MeshRenderer>()->scenery = true;
        engine.frame(1.0f / 60.0f);
    }

    // Rebuilds the frame at quality 1 and finds the object's item by the translation in its
    // matrix, compared exactly. Objects must therefore stand at different positions, which is why
    // the tests keep the ring at x = 3. The pointer holds until the next call.
    const DrawItem* drawn(const SceneObject& o) {
        builder.build(engine, ui, nullptr, 1, frame);
        for (const DrawItem& item : frame.items)
            if (glm::vec3(item.model[3]) == o.position()) return &item;
        return nullptr;
    }
};

TEST(DetailLevel, FrameBuilderDrawsCoarserSceneryFarOffAndLeavesItOutPastTheDrawDistance) {
    FarScene s;
    s.tree->set_position({0, 0, 100});
    s.ring->set_position({3, 0, 100});
    ASSERT_TRUE(s.drawn(*s.tree));
    EXPECT_EQ(s.drawn(*s.tree)->mesh, s.full);

    // Asks for quality 1, the one drawn() builds with.
    const float draw = s.builder.detail_for(1).draw_distance;
    s.tree->set_position({0, 0, 0.9f * draw});
    s.ring->set_position({3, 0, 0.9f * draw});
    ASSERT_TRUE(s.drawn(*s.tree)) << "a 10 m object 0.9 draw distances off is still a few pixels tall";
    EXPECT_EQ(s.drawn(*s.tree)->mesh, s.coarse);

    // Distance is measured to the nearest point, so the extra 100 m puts the whole 10 m box past
    // the limit.
    s.tree->set_position({0, 0, draw + 100.0f});
    s.ring->set_position({3, 0, draw + 100.0f});
    EXPECT_EQ(s.drawn(*s.tree), nullptr);
    // Counts the latest build: the ring is as far off but is not counted.
    EXPECT_EQ(s.builder.left_out(), 1);
    ASSERT_TRUE(s.drawn(*s.ring)) << "a ring the player needs is never left out";
    EXPECT_EQ(s.drawn(*s.ring)->mesh, s.coarse);
    EXPECT_LE(s.frame.fog.end, draw) << "the fog hides the edge of what is drawn";
}

TEST(DetailLevel, FrameBuilderHandsTheShadowItsCoarserMeshForSceneryOnly) {
    FarScene s;
    s.tree->set_position({0, 0, 100});
    s.ring->set_position({3, 0, 100});
    ASSERT_TRUE(s.drawn(*s.tree));
    EXPECT_EQ(s.drawn(*s.tree)->mesh, s.full);
    // The tree is drawn in full while the coarser mesh is handed over for the shadow. A null
    // shadow_mesh, as in the checks below, means there is no separate one.
    EXPECT_EQ(s.drawn(*s.tree)->shadow_mesh, s.coarse);
    ASSERT_TRUE(s.drawn(*s.ring));
    EXPECT_EQ(s.drawn(*s.ring)->shadow_mesh, nullptr) << "what is not scenery casts with the mesh it is drawn with";

    s.tree->get<MeshRenderer>()->casts_shadow = false;
    EXPECT_EQ(s.drawn(*s.tree)->shadow_mesh, nullptr) << "no shadow, no caster";
    // Switched back on before the next case, or the null there would come from this flag and not
    // from the distance.
    s.tree->get<MeshRenderer>()->casts_shadow = true;
    s.tree->set_position({0, 0, 400});
    EXPECT_EQ(s.drawn(*s.tree)->mesh, s.coarse);
    EXPECT_EQ(s.drawn(*s.tree)->shadow_mesh, nullptr) << "drawn coarse already: the same mesh casts";
}

}  // namespace
}  // namespace nq
