// A ring counts what it shows: a plane flown through it counts when any part of its body (fuselage,
// wing, tail) passes through the drawn opening, and does not when all of it passes outside the ring.
// The smallest and the largest plane of the hangar are flown along the ring's axis at a grid of
// offsets across the opening and just outside it, with the game's own ring and body colliders.
#include "content/gameplay/gameplay_scene.h"
#include "content/mission_objects.h"
#include "content/planes/plane_model.h"
#include "content/planes/plane_record.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace nq {
namespace {

constexpr float dt = 1.0f / 60.0f;
constexpr float ring_radius = 11.0f;  // m: the rings of the airliner levels
const glm::vec3 ring_centre{0.0f, 120.0f, 0.0f};

struct RingEars final : Behaviour {
    int rings = 0;
    void on_trigger_enter(SceneObject& other) override { rings += other.tag() == "checkpoint" ? 1 : 0; }
};

// The boxes of a plane's body in its own frame, as the flight scene gives them.
struct BodyBox {
    glm::vec3 centre, size;
};
std::vector<BodyBox> body_of(const PlaneRecord& p) {
    const PlanePart tail = plane_tail(p);
    return {{glm::vec3(0.0f), plane_hull(p)}, {glm::vec3(0.0f), plane_wing(p)}, {tail.centre, tail.size}};
}

// How far the nearest part of the body is from the ring's axis, the plane's centre at `offset`
// (x across, y up) in the ring's plane.
float nearest_to_axis(const std::vector<BodyBox>& body, glm::vec2 offset) {
    float best = 1e9f;
    for (const BodyBox& b : body) {
        const glm::vec2 c = offset + glm::vec2(b.centre.x, b.centre.y);
        const glm::vec2 out = glm::max(glm::abs(c) - 0.5f * glm::vec2(b.size.x, b.size.y), glm::vec2(0.0f));
        best = std::min(best, glm::length(out));
    }
    return best;
}

// Flies the plane, wings level, along the ring's axis with its centre at `offset` from the ring's
// centre; true when the ring heard the plane enter.
bool counted(const PlaneRecord& record, glm::vec2 offset, float speed) {
    Engine engine;
    PhysicsSystem physics;
    engine.add_system(&physics);
    engine.register_scene(0, "Rings", [&](Engine& e) {
        add_checkpoint_ring(e, ring_centre, 0.0f, ring_radius);
        SceneObject& plane = e.create("plane");
        plane.set_position(ring_centre + glm::vec3(offset, -60.0f));
        plane.add<RigidBody>().kinematic = true;
        const std::vector<BodyBox> body = body_of(record);
        plane.add<Collider>().set_box(body[0].size);
        for (std::size_t i = 1; i < body.size(); ++i) {
            SceneObject& part = e.create("part", &plane);
            part.set_local_position(body[i].centre);
            part.add<Collider>().set_box(body[i].size);
        }
        plane.add<RingEars>();
    });
    engine.load_scene_now(0);
    SceneObject& plane = *engine.find("plane");
    for (float z = -60.0f; z < 60.0f; z += speed * dt) {
        plane.set_position(ring_centre + glm::vec3(offset, z));
        engine.frame(dt);
    }
    return plane.get<RingEars>()->rings > 0;
}

const PlaneRecord& by_span(bool largest) {
    const PlaneList& planes = builtin_planes();
    return *std::max_element(planes.begin(), planes.end(), [&](const PlaneRecord& a, const PlaneRecord& b) {
        return (plane_shape(a).wingspan < plane_shape(b).wingspan) == largest;
    });
}

struct Case {
    const char* where;
    glm::vec2 direction;
    float reach;
};

TEST(RingPassage, TheWholeBodyCountsInsideTheDrawnOpeningAndNothingOutsideTheRing) {
    prepare_plane_models(builtin_planes());
    const float opening = ring_opening(ring_radius);
    const float outer = ring_radius * (1.0f + ring_tube_share);
    for (bool largest : {false, true}) {
        const PlaneRecord& record = by_span(largest);
        const std::vector<BodyBox> body = body_of(record);
        const glm::vec2 half_span =
            0.5f * glm::vec2(plane_wing(record).x, plane_tail(record).centre.y + 0.5f * plane_tail(record).size.y);
        std::printf("%s (span %.1f m):\n", record.name.c_str(), plane_shape(record).wingspan);
        // Along each direction: the centre, half-way out, the body's edge 0.5 m inside the opening's
        // edge, and the body 0.5 m clear of the ring's outer edge; at cruise and at the top speed.
        for (float deg = 0.0f; deg < 360.0f; deg += 45.0f) {
            const glm::vec2 d{std::cos(glm::radians(deg)), std::sin(glm::radians(deg))};
            // The offset along d at which the body's nearest part is `gap` from the axis (found by halving).
            auto offset_for = [&](float gap) {
                float lo = 0.0f, hi = 4.0f * (outer + glm::length(half_span));
                for (int i = 0; i < 60; ++i) {
                    const float mid = 0.5f * (lo + hi);
                    (nearest_to_axis(body, d * mid) < gap ? lo : hi) = mid;
                }
                return 0.5f * (lo + hi);
            };
            const float edge_inside = offset_for(opening - 0.5f);
            const float clear_outside = offset_for(outer + 0.5f);
            for (float reach : {0.0f, 0.5f * edge_inside, edge_inside, clear_outside}) {
                if (reach == 0.0f && deg > 0.0f) continue;  // the centre once, not for every direction
                const bool inside = reach < clear_outside;
                for (float speed : {record.flight.max_speed * 0.75f, record.flight.max_speed}) {
                    const glm::vec2 at = d * reach;
                    const bool heard = counted(record, at, speed);
                    EXPECT_EQ(heard, inside) << record.name << " at " << deg << "°, " << reach << " m (" << at.x << ", "
                                             << at.y << ") at " << speed << " m/s";
                    if (speed == record.flight.max_speed)
                        std::printf("  %5.0f° %6.1f m (%6.1f, %6.1f): %s\n", deg, reach, at.x, at.y,
                                    heard ? "counted" : "not counted");
                }
            }
        }
    }
}

}  // namespace
}  // namespace nq
