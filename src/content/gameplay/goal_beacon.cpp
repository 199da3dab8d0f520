/*
 * Builds the turning markers that hang on a ring or a pad, and animates them. Each builder makes a
 * small tree of objects under its parent, gives the root a GoalBeacon whose spinner is the part
 * that moves, and returns that root hidden, so it must be shown before it can be seen. The frame
 * update turns the spinner and, with a positive bob, moves it up and down, while the root stays
 * still.
 */
#include "content/gameplay/goal_beacon.h"

#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/core/scene_object.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace nq {

namespace {

constexpr glm::vec4 crown_colour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 column_colour{0.35f, 1.0f, 0.5f, 0.22f};
constexpr glm::vec4 arrow_colour{0.35f, 1.0f, 0.5f, 1.0f};
constexpr int crown_points = 6;
constexpr float column_height = 45.0f;  // m: over the hangars and parked planes

MeshRenderer& look(SceneObject& o, const std::shared_ptr<const MeshData>& mesh, glm::vec4 colour) {
    auto& m = o.add<MeshRenderer>();
    m.mesh = mesh;
    m.material().color = colour;
    m.material().unlit = true;
    m.casts_shadow = false;
    return m;
}

}  // namespace

// The pose comes from the total time in t_, not from small steps added to the last pose, so uneven
// frames cause no drift. With no spinner the clock stands still too.
void GoalBeacon::on_frame(float dt) {
    SceneObject* s = spinner.get();
    if (!s) return;
    t_ += dt;
    const float turn = glm::radians(std::fmod(t_ * spin, 360.0f));
    s->set_local_rotation(glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)));
    if (bob > 0.0f) {
        const float phase = 2.0f * std::numbers::pi_v<float> * t_ / std::max(bob_period, 0.1f);
        // Overwrites the spinner's whole local position, so a standing height must sit on its
        // parent.
        s->set_local_position({0.0f, bob * std::sin(phase), 0.0f});
    }
}

SceneObject& add_ring_beacon(Engine& e, SceneObject& ring, float radius) {
    static const auto point = std::make_shared<const MeshData>(make_cone(1.0f, 2.0f, 12));
    SceneObject& beacon = e.create("goal_beacon", &ring);
    beacon.set_local_euler_angles({90.0f, 0.0f, 0.0f});  // its up axis runs through the opening, like the ring's
    SceneObject& crown = e.create("beacon_spin", &beacon);
    // A radius of 20 gives 1.8; the limits take over below about 11 and above about 33.
    const float size = std::clamp(radius * 0.09f, 1.0f, 3.0f);
    for (int k = 0; k < crown_points; ++k) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / crown_points;
        SceneObject& tip = e.create("beacon_point", &crown);
        // At k = 0 the point sits on +x: the quarter turn about z lays its tip towards -x, and the
        // turn by -a keeps it facing inwards for the other points.
        tip.set_local_position(glm::vec3(std::cos(a), 0.0f, std::sin(a)) * (radius * 0.86f));
        // The cone's tip (+y) turned to point at the ring's centre.
        tip.set_local_rotation(glm::angleAxis(-a, glm::vec3(0.0f, 1.0f, 0.0f)) *
                               glm::angleAxis(std::numbers::pi_v<float> * 0.5f, glm::vec3(0.0f, 0.0f, 1.0f)));
        tip.set_local_scale(glm::vec3(size * 0.6f, size, size * 0.6f));
        look(tip, point, crown_colour);
    }
    auto& b = beacon.add<GoalBeacon>();
    b.spinner = crown;
    b.spin = 45.0f;
    beacon.hide();
    return beacon;
}

SceneObject& add_pad_beacon(Engine& e, SceneObject& pad, glm::vec3 size) {
    static const auto column = std::make_shared<const MeshData>(make_cylinder(1.0f, 1.0f, 24));
    static const auto arrow = std::make_shared<const MeshData>(make_cone(1.0f, 1.0f, 4));
    SceneObject& beacon = e.create("goal_beacon", &pad);
    // The narrower side decides: a 10 by 20 pad gives 3.5.
    const float r = std::clamp(std::min(size.x, size.z) * 0.35f, 1.2f, 6.0f);
    SceneObject& light = e.create("beacon_column", &beacon);
    light.set_local_position({0.0f, column_height * 0.5f, 0.0f});
    light.set_local_scale({r, column_height, r});
    look(light, column, column_colour);
    SceneObject& hover = e.create("beacon_hover", &beacon);
    // Carries the height, since the bob resets the position of the spinner below it. With r = 3.5
    // the arrow hovers at 10.5 and swings 1.05 either way.
    hover.set_local_position({0.0f, std::max(6.0f, r * 3.0f), 0.0f});
    SceneObject& spin = e.create("beacon_spin", &hover);
    SceneObject& head = e.create("beacon_arrow", &spin);
    head.set_local_euler_angles({180.0f, 0.0f, 0.0f});  // the tip points down at the pad
    head.set_local_scale({r * 0.9f, r * 1.4f, r * 0.9f});
    look(head, arrow, arrow_colour);
    auto& b = beacon.add<GoalBeacon>();
    b.spinner = spin;
    b.spin = 90.0f;
    b.bob = std::max(0.6f, r * 0.3f);
    beacon.hide();
    return beacon;
}

}  // namespace nq
