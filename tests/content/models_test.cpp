// The game's models: figures whose walk cycle swings their limbs, vehicles on turning wheels, rings,
// clouds and the cockpit, every repeated mesh shared.
#include "content/models/cockpit_model.h"
#include "content/models/figure_models.h"
#include "content/models/mesh_kit.h"
#include "content/models/scenery_models.h"
#include "content/models/vehicle_models.h"
#include "content/models/walk_rig.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace nq {
namespace {

// One frame at 60 Hz, so 60 frames make a second of engine time and 90 make one and a half.
constexpr float dt = 1.0f / 60.0f;

// Every triangle's winding agrees with its vertices' normals, so no face shows its back.
int faces_against_normals(const MeshData& m) {
    int against = 0;
    // Writing the bound as i + 2 < size, not i < size - 2, keeps an empty index list from wrapping
    // the unsigned size round.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise: (0,0,0),
        // (1,0,0), (0,1,0) give (0,0,1).
        const glm::vec3 face = glm::cross(b.pos - a.pos, c.pos - a.pos);
        // A triangle with no area has no direction to compare, so it is passed over.
        if (glm::length(face) < 1e-7f) continue;
        // Only the sign matters, so the three normals are summed without normalising. A face at
        // right angles to that sum counts as wrong too.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++against;
    }
    return against;
}

// The stride of a figure's limbs about their x axes, in degrees.
float swing(const SceneObject& figure, const char* limb) {
    // Angles above 180 are read as negative, so a backward swing of 350 degrees becomes -10 while
    // 20 stays 20. The limb must exist, as the result of the search is followed directly.
    const glm::vec3 e = figure.find_child(limb)->local_euler_angles();
    return e.x > 180.0f ? e.x - 360.0f : e.x;
}

TEST(Figures, WalkingSwingsLimbsInOppositionAndStoppingSettlesThem) {
    Engine engine;
    SceneObject& robot = make_robot_pilot(engine);
    SceneObject& crew = make_crew_figure(engine, 1);
    for (SceneObject* f : {&robot, &crew}) {
        for (const char* limb : {"leg_l", "leg_r", "arm_l", "arm_r"}) ASSERT_NE(f->find_child(limb), nullptr) << limb;
        ASSERT_NE(f->get<Animator>(), nullptr);
    }
    // Only the robot is told to walk; the crew figure shares the engine and its frames, and serves
    // as the one that must stay still.
    robot.get<Animator>()->set_bool("is_walk", true);
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        engine.frame(dt);
        widest = std::max(widest, std::abs(swing(robot, "leg_l")));
        EXPECT_NEAR(swing(robot, "leg_l"), -swing(robot, "leg_r"), 1e-3f);
        // A leg and the arm on its side must have opposite signs, which makes their product
        // negative: 20 and -15 give -300 and pass, 20 and 15 give 300 and fail. The small
        // allowance covers rounding near zero.
        EXPECT_LE(swing(robot, "leg_l") * swing(robot, "arm_l"), 1e-4f) << "a leg swings with the other side's arm";
    }
    // Without this a rig that never moves would pass the loop, since zero mirrors zero.
    EXPECT_GT(widest, 15.0f);
    EXPECT_EQ(swing(crew, "leg_l"), 0.0f) << "a figure that is not walking stands still";

    robot.get<Animator>()->set_bool("is_walk", false);
    for (int i = 0; i < 90; ++i) engine.frame(dt);
    for (const char* limb : {"leg_l", "leg_r", "arm_l", "arm_r"}) EXPECT_NEAR(swing(robot, limb), 0.0f, 0.5f) << limb;
}

// If the copy's rig still held the original's limbs, the original would swing in its place; hence
// the exact zero for the original at the end.
TEST(Figures, ACopiedFigureSwingsItsOwnLimbs) {
    Engine engine;
    SceneObject& original = make_crew_figure(engine, 0);
    SceneObject& copy = engine.instantiate(original);
    copy.get<Animator>()->set_bool("is_walk", true);
    for (int i = 0; i < 30; ++i) engine.frame(dt);
    EXPECT_GT(std::abs(swing(copy, "leg_l")), 5.0f);
    EXPECT_EQ(swing(original, "leg_l"), 0.0f);
}

TEST(Figures, StandOnTheGroundAtAboutAPersonsHeight) {
    Engine engine;
    for (SceneObject* f : {&make_robot_pilot(engine), &make_crew_figure(engine, 2)}) {
        const MeshData& leg = *f->find_child("leg_l")->get<MeshRenderer>()->mesh;
        // The leg's place plus the lowest point of its mesh gives the height of the sole: a hip at
        // 0.9 with a mesh reaching down to -0.9 ends at 0.
        EXPECT_NEAR(f->find_child("leg_l")->local_position().y + leg.bounds_min.y, 0.0f, 0.03f) << f->name();
        const MeshData& torso = *f->find_child("torso")->get<MeshRenderer>()->mesh;
        EXPECT_GT(torso.bounds_max.y, 1.7f);
        EXPECT_LT(torso.bounds_max.y, 2.15f);
    }
}

TEST(Vehicles, WheelsTouchTheGroundAndTurnAboutTheirAxles) {
    Engine engine;
    struct Case {
        SceneObject* vehicle;
        std::size_t wheels;
    };
    // The order matters, because the pickup is fetched again by its index 2 after the loop.
    const Case cases[] = {{&make_service_truck(engine, 2), 4},
                          {&make_fuel_tanker(engine), 6},
                          {&make_pickup(engine), 4},
                          {&make_stand_vehicle(engine), 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle->name());
        const std::vector<SceneObject*> wheels = vehicle_wheels(*c.vehicle);
        ASSERT_EQ(wheels.size(), c.wheels);
        for (SceneObject* w : wheels) {
            const MeshData& m = *w->get<MeshRenderer>()->mesh;
            EXPECT_NEAR(w->local_position().y + m.bounds_min.y, 0.0f, 0.02f);
            // A turn about the wheel's own x axis leaves its hub where it was.
            const glm::vec3 hub = w->position();
            w->rotate({10.0f, 0.0f, 0.0f}, Space::self);
            EXPECT_NEAR(glm::distance(w->position(), hub), 0.0f, 1e-4f);
        }
        // This looks at the mesh on the vehicle's own object; the wheels are separate objects and
        // are not covered by it.
        EXPECT_EQ(faces_against_normals(*c.vehicle->get<MeshRenderer>()->mesh), 0);
    }
    SceneObject& pickup = *cases[2].vehicle;
    for (const char* cargo : {"cargo_1", "cargo_2", "cargo_3"}) EXPECT_NE(pickup.find_child(cargo), nullptr) << cargo;
}

TEST(Scenery, RingsFaceAlongZAndShareMeshesByRadius) {
    Engine engine;
    SceneObject& ring = make_checkpoint_ring(engine, 8.0f);
    EXPECT_EQ(ring.tag(), "checkpoint");
    const MeshData& m = *ring.get<MeshRenderer>()->mesh;
    EXPECT_GT(m.bounds_max.x, 8.0f);
    EXPECT_GT(m.bounds_max.y, 8.0f);
    EXPECT_LT(m.bounds_max.z, 1.0f) << "the opening faces +z";
    EXPECT_TRUE(ring.get<MeshRenderer>()->material().unlit);
    ASSERT_NE(ring.find_child("glow"), nullptr);
    EXPECT_LT(ring.find_child("glow")->get<MeshRenderer>()->material().color.a, 1.0f);
    // Meshes are compared by pointer: a radius of 8.02 must reuse the mesh made for 8, while 12
    // must get its own.
    EXPECT_EQ(make_checkpoint_ring(engine, 8.02f).get<MeshRenderer>()->mesh, ring.get<MeshRenderer>()->mesh);
    EXPECT_NE(make_checkpoint_ring(engine, 12.0f).get<MeshRenderer>()->mesh, ring.get<MeshRenderer>()->mesh);
}

TEST(Scenery, CloudPuffsFitTheUnitBoxTheCloudFieldScales) {
    for (int n = 0; n < cloud_models; ++n) {
        const MeshData& m = *cloud_mesh(n);
        EXPECT_GE(m.bounds_min.x, -0.5f);
        EXPECT_LE(m.bounds_max.x, 0.5f);
        EXPECT_GE(m.bounds_min.z, -0.5f);
        EXPECT_LE(m.bounds_max.z, 0.5f);
        EXPECT_GE(m.bounds_min.y, 0.0f);
        EXPECT_LE(m.bounds_max.y, 1.0f);
        // The limits above would also accept a tiny puff, so a least width is asked for as well.
        EXPECT_GT(m.bounds_max.x - m.bounds_min.x, 0.6f) << "a puff fills most of its box";
    }
    EXPECT_EQ(cloud_mesh(4), cloud_mesh(1));
    Engine engine;
    SceneObject& cloud = make_cloud_model(engine, 2);
    EXPECT_EQ(engine.instantiate(cloud).get_in_children<MeshRenderer>()->mesh,
              cloud.get_in_children<MeshRenderer>()->mesh);
}

TEST(Scenery, GrovesPlaceEveryTrunkOnItsOwnSpot) {
    for (int k = 0; k < tree_kinds; ++k)
        for (int v = 0; v < grove_variants; ++v) {
            const std::vector<GroveTree>& g = grove_layout(static_cast<TreeKind>(k), v);
            // Fatal, because a grove with no trees or only one would leave the pair loop nothing
            // to compare.
            ASSERT_GE(g.size(), 5u);
            // Starting j after i compares each pair once and never a tree with itself. With a
            // trunk radius of 0.3 the centres must be more than 0.6 apart, so two such trunks
            // cannot touch.
            for (std::size_t i = 0; i < g.size(); ++i)
                for (std::size_t j = i + 1; j < g.size(); ++j)
                    EXPECT_GT(glm::distance(g[i].at, g[j].at), 2.0f * g[i].trunk_radius);
            EXPECT_NEAR(grove_mesh(static_cast<TreeKind>(k), v)->bounds_min.y, 0.0f, 0.1f) << "standing on the ground";
        }
}

TEST(Cockpit, CameraSitsAtTheEyesBehindTheLitPanelAndStartsHidden) {
    Engine engine;
    SceneObject& cockpit = make_cockpit_interior(engine);
    SceneObject* cam = cockpit.find_child("cockpit_camera");
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->get<Camera>(), nullptr);
    EXPECT_FALSE(cam->shown());
    EXPECT_NEAR(cam->position().y, cockpit_eye_height, 1e-4f);
    // For a direction of length one, a z above 0.9 means less than about 26 degrees off straight
    // ahead.
    EXPECT_GT(cam->forward().z, 0.9f);
    EXPECT_LT(cam->forward().y, 0.0f) << "looking a little down over the panel";
    MeshRenderer* dials = cockpit.find_child("cockpit_dials")->get<MeshRenderer>();
    EXPECT_TRUE(dials->material().unlit);
    // Everything on the panel stands in front of the camera, within arm's reach.
    EXPECT_GT(dials->mesh->bounds_min.z, cam->get<Camera>()->near_plane);
    // The bounds are in the dial mesh's own coordinates, not measured from the camera.
    EXPECT_LT(dials->mesh->bounds_max.z, 1.0f);
}

}  // namespace
}  // namespace nq
