#pragma once
// The look of a scene's world: sun, ambient light, fog and sky. A scene sets it on one object it
// builds (SceneEnvironment); whatever draws the scene reads it from there.
#include "platform/core/component.h"

#include <glm/vec3.hpp>

namespace nq {

struct DirectionalLight {
    glm::vec3 direction{-0.35f, -0.8f, -0.45f};  // the way the light travels; need not be unit length
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float shadow_range = 60.0f;  // world units around the camera that get sun shadows (top quality)
};

// Linear fog by distance from the camera; no fog when end <= start.
struct Fog {
    glm::vec3 color{0.72f, 0.82f, 0.92f};
    float start = 150.0f;  // world units
    float end = 1500.0f;
};

// The sky behind everything: zenith straight up, horizon at eye level and below.
struct SkyGradient {
    glm::vec3 zenith{0.23f, 0.47f, 0.82f};
    glm::vec3 horizon{0.72f, 0.82f, 0.92f};
};

struct Environment {
    DirectionalLight light;
    glm::vec3 ambient{0.42f, 0.46f, 0.52f};
    Fog fog;
    SkyGradient sky;
};

class SceneEnvironment final : public Component {
public:
    Environment value;
};

}  // namespace nq
