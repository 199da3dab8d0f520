#pragma once
// The cloud field: laid out once from a placement map (green: a cloud may stand here, blue: how
// wide it is), every cloud a child of the generator, which then drifts toward negative z.
#include "platform/core/behaviour.h"
#include "platform/core/texture.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace nq {

class CloudsGenerator final : public Behaviour {
public:
    float Density = 2.0f;                      // base spacing of clouds, world units
    std::vector<ObjectHandle> CloudTemplates;  // cloud shapes to copy (kept hidden by the scene)
    glm::vec3 StartPos{0.0f};                  // near corner of the area (x, z used)
    glm::vec3 EndPos{100.0f, 0.0f, 100.0f};    // far corner
    std::shared_ptr<const Texture> HeightMap;

    static constexpr float cloud_height = 150.0f;  // world y of every cloud
    static constexpr float drift_speed = 10.0f;    // world units per second toward -z

private:
    void on_setup() override;
    void on_frame(float dt) override;
    int Generate();
};

}  // namespace nq
