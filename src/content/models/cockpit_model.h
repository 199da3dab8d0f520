#pragma once
// The cockpit interior, seen from the pilot's seat: an instrument panel with lit dials, the glare
// shield, the yoke and throttles, the window frame with the nose beyond. Frame: the pilot's eyes
// at (0, cockpit_eye_height, 0) looking along +z. The child "cockpit_camera" (hidden until the
// scene shows it, priority 10) looks out from the seat over the panel.
#include <string>

namespace nq {

class Engine;
class SceneObject;

inline constexpr float cockpit_eye_height = 1.15f;

SceneObject& make_cockpit_interior(Engine& engine, SceneObject* parent = nullptr, std::string name = "cockpit");

}  // namespace nq
