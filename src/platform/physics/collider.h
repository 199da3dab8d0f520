#pragma once
// A collision shape on a scene object. The colliders of an object belong to the nearest rigid body
// on it or above it (together they make one compound body); colliders with no rigid body above
// them are static scenery. A trigger reports what enters it and stops nothing.
#include "platform/core/behaviour.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace nq {

// Triangles in the collider's object space, for terrain and runways: three indices per triangle.
struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

class Collider final : public Behaviour {
public:
    enum class Shape : std::uint8_t {
        box,       // size: full extents along the object's axes
        sphere,    // radius
        capsule,   // radius, height (total, caps included) along the object's y
        cylinder,  // radius, height along the object's y
        mesh,      // triangles (static scenery and kinematic bodies only)
    };

    Shape shape = Shape::box;
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    std::shared_ptr<const TriangleMesh> mesh;
    glm::vec3 center{0.0f};  // offset of the shape in the object's own space
    // The shape's own turn in the object's space, about its centre (a cylinder lying along z: 90° about
    // x). Meshes ignore it. With a turn, keep the object's scale uniform.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    bool trigger = false;
    // A solid obstacle standing on the ground (a hurdle): ground-height queries look through it
    // unless they ask for obstacles.
    bool obstacle = false;

    Collider& set_box(glm::vec3 full_size, glm::vec3 offset = glm::vec3(0.0f));
    Collider& set_capsule(float r, float total_height, glm::vec3 offset = glm::vec3(0.0f));
    Collider& set_cylinder(float r, float total_height, glm::vec3 offset = glm::vec3(0.0f));
    Collider& set_mesh(std::shared_ptr<const TriangleMesh> triangles);
    Collider& set_trigger(bool on = true);
    Collider& set_turn(glm::quat shape_turn);

    // The shape is read when its body is made; call this after changing it (or the object's
    // scale, or its place under its rigid body) while the object is shown.
    void refresh();

private:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace nq
