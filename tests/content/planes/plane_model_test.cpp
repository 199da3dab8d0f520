// The planes' models: each record builds its own airframe in its livery, standing on its wheels with
// props that spin about the nose or nozzles at the back, and every scene that shows the same plane
// shows the same model; the hangar builds for each plane index the airframe the flight flies, and
// each flown plane flies by its own record's figures.
#include "content/planes/plane_model.h"

#include "menu/menu_world.h"
#include "menu/plane_selection.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/vehicles/flight_controller.h"
#include "session/gameplay_session.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <set>

namespace nq {
namespace {

// Every triangle's winding agrees with its vertices' normals, so no face shows its back.
int faces_against_normals(const MeshData& m) {
    int against = 0;
    // Written as i + 2 < size because size() is unsigned: size() - 2 would wrap to a huge number
    // for an empty mesh. A trailing incomplete triangle is left out as well.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.pos - a.pos, c.pos - a.pos);
        // The cross product's length is twice the triangle's area, so this passes over triangles
        // collapsed to a line or a point, which face no particular way.
        if (glm::length(face) < 1e-7f) continue;
        // The sum of the three normals points the way of their average, and only its sign against
        // the face matters. A face exactly at right angles to it counts as wrong too.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++against;
    }
    return against;
}

TEST(PlaneModels, EveryPlaneStandsOnItsWheelsWithAPropOrANozzleForEachEngine) {
    Engine engine;
    // Each airframe should add one pair: its vertex count and its length in tenths of a metre, so
    // 8.24 m is stored as 82. Planes with the same airframe must give the same pair, or there
    // would be more shapes than airframes at the end.
    std::set<std::pair<std::size_t, int>> shapes;
    std::set<Airframe> airframes;
    for (const PlaneRecord& record : builtin_planes()) {
        SCOPED_TRACE(record.name);
        SceneObject& plane = make_plane(engine, record);
        EXPECT_EQ(plane.name(), record.name);
        const MeshData& body = *plane.get<MeshRenderer>()->mesh;
        const PlaneShape& shape = plane_shape(record);
        EXPECT_EQ(faces_against_normals(body), 0);
        // Wheels (or floats) touch y = 0; the fuselage's axis sits at the record's gear height.
        EXPECT_NEAR(body.bounds_min.y, 0.0f, 0.02f);
        EXPECT_GT(body.bounds_max.y, record.flight.gear_height + 0.5f);
        EXPECT_FLOAT_EQ(shape.length, body.bounds_max.z - body.bounds_min.z);
        EXPECT_FLOAT_EQ(shape.wingspan, body.bounds_max.x - body.bounds_min.x);
        EXPECT_GT(shape.wingspan, 7.0f);
        EXPECT_LT(shape.wingspan, 25.0f) << "wider than the airport's bays allow";
        EXPECT_EQ(shape.jet, airframe_is_jet(record.airframe));
        shapes.insert({body.vertices.size(), static_cast<int>(std::round(shape.length * 10))});
        airframes.insert(record.airframe);

        const std::vector<SceneObject*> props = plane_props(plane);
        if (shape.jet) {
            EXPECT_TRUE(props.empty());
            const SceneObject* nozzle = plane.find_child("nozzle");
            ASSERT_NE(nozzle, nullptr);
            EXPECT_LT(nozzle->local_position().z, 0.5f * (body.bounds_min.z + body.bounds_max.z))
                << "the exhausts face back";
            // A jet's children are expected to be its nozzles and nothing else, so the number of
            // children stands for the number of engines. Another kind of child on a jet would
            // break this count.
            EXPECT_EQ(static_cast<int>(plane.children().size()), shape.engines);
        } else {
            ASSERT_EQ(static_cast<int>(props.size()), shape.engines);
            EXPECT_EQ(props.front()->name(), "prop");
            for (SceneObject* prop : props) {
                EXPECT_GT(prop->position().z, 0.0f) << "props pull from the front";
                // Turning the prop about its own y axis spins it about the nose's axis.
                EXPECT_NEAR(glm::dot(prop->up(), plane.forward()), 1.0f, 1e-4f);
                const glm::vec3 before = prop->position();
                // Turned by 45 degrees about an axis at right angles to `up`, the prop would tilt
                // and the dot product below would fall from 1 to about 0.71.
                prop->rotate_about({0.0f, 1.0f, 0.0f}, 45.0f, Space::self);
                EXPECT_NEAR(glm::distance(prop->position(), before), 0.0f, 1e-4f);
                EXPECT_NEAR(glm::dot(prop->up(), plane.forward()), 1.0f, 1e-4f);
                // bounds_max.x is how far a blade reaches from the hub, so hub height minus reach
                // is the lowest point of the disc: a hub at 1.2 m with a 0.9 m blade leaves 0.3 m.
                EXPECT_GT(prop->position().y - prop->get<MeshRenderer>()->mesh->bounds_max.x, -0.05f)
                    << "the prop's disc must clear the ground";
            }
        }
    }
    EXPECT_EQ(shapes.size(), airframes.size()) << "two airframes share a shape";
}

TEST(PlaneModels, TheAirframeShapesTheModelAndTheLiveryColoursIt) {
    Engine engine;
    PlaneRecord a = builtin_planes()[0];
    // Changes are made to copies, so the shared list of built-in planes stays as it is for the
    // comparisons below and for other tests.
    PlaneRecord jumbo = a;
    jumbo.airframe = Airframe::jumbo;
    PlaneRecord painted = a;
    painted.livery.body = {0.1f, 0.8f, 0.2f, 1.0f};
    // `a` is a copy at another address, so getting the same mesh shows that sharing does not
    // depend on which record object is passed in.
    EXPECT_EQ(plane_body_mesh(a), plane_body_mesh(builtin_planes()[0])) << "one model for one record, shared";
    EXPECT_GT(plane_shape(jumbo).length, 2.0f * plane_shape(a).length);
    EXPECT_EQ(plane_shape(jumbo).engines, 4);
    EXPECT_TRUE(plane_shape(jumbo).jet);
    const MeshData& plain = *plane_body_mesh(a);
    const MeshData& green = *plane_body_mesh(painted);
    ASSERT_EQ(plain.vertices.size(), green.vertices.size()) << "the livery changes no shape";
    // The painted body has green 0.8 and red 0.1, which lies well inside both limits, so small
    // rounding in the colours cannot change the count.
    const auto greens = [](const MeshData& m) {
        return std::count_if(m.vertices.begin(), m.vertices.end(),
                             [](const Vertex& v) { return v.color.g > 0.7f && v.color.r < 0.2f; });
    };
    EXPECT_EQ(greens(plain), 0);
    // Vertices are counted, not area, and more than a quarter must be green: a mesh of 1000
    // vertices needs at least 251.
    EXPECT_GT(greens(green), static_cast<long>(green.vertices.size() / 4))
        << "the body colour covers most of the plane";
}

// The hangar's stand and the flight scene, one after the other in one game.
class HangarAndFlight : public test::GameplaySession {};

TEST_F(HangarAndFlight, EachIndexIsOneAirframeFromTheStandToTheFlightAndFliesByItsOwnFigures) {
    app.start("GameMenu");
    PlaneSelection& hangar = *engine().find_all<PlaneSelection>().front();
    // Shared handles keep the stand's meshes alive after the game moves on to the flight, so the
    // later comparisons cannot match a new mesh that happens to reuse an old address. `hangar`
    // itself is not used after start().
    std::vector<SharedMesh> on_stand;
    for (const ObjectHandle& plane : hangar.Planes)
        on_stand.push_back(plane->find_child("model")->get<MeshRenderer>()->mesh);

    start({1, 2, 0});
    const auto model_of = [](const ObjectHandle& h) { return h->find_child("model")->get<MeshRenderer>()->mesh; };
    // Asserted because the loop below uses the stand's indices to look into these lists, and a
    // shorter list would be read past its end.
    ASSERT_EQ(on_stand.size(), gm().AirPlaneFly.size());
    ASSERT_EQ(on_stand.size(), gm().AirplaneDrive.size());
    std::set<const MeshData*> airframes;
    std::vector<FlightParams> figures;
    for (std::size_t i = 0; i < on_stand.size(); ++i) {
        const PlaneRecord& record = builtin_planes()[i];
        SCOPED_TRACE(record.name);
        EXPECT_EQ(on_stand[i], plane_body_mesh(record)) << "the hangar shows the plane its record builds";
        EXPECT_EQ(model_of(gm().AirPlaneFly[i]), on_stand[i]) << "the flown plane is the one on the stand";
        EXPECT_EQ(model_of(gm().AirplaneDrive[i]), on_stand[i]) << "the taxiing plane is the one on the stand";
        EXPECT_EQ(model_of(gm().Level1StaticPlane[i]), on_stand[i]) << "the plane at the first level's stand";
        airframes.insert(on_stand[i].get());
        const FlightController& fc = *gm().AirPlaneFly[i]->get<FlightController>();
        EXPECT_EQ(fc.params, flight_params(record.flight));
        figures.push_back(fc.params);
    }
    // A set keeps each mesh pointer once, so two planes sharing a mesh would make it smaller than
    // the stand's list.
    EXPECT_EQ(airframes.size(), on_stand.size()) << "two indices share an airframe";
    // j starts after i, so each pair is compared once and no plane with itself: four planes make
    // six comparisons.
    for (std::size_t i = 0; i < figures.size(); ++i)
        for (std::size_t j = i + 1; j < figures.size(); ++j)
            EXPECT_FALSE(figures[i] == figures[j]) << i << " and " << j << " fly alike";
}

}  // namespace
}  // namespace nq
