#pragma once
// What a controller last wrote onto its object's world pose, so that it can tell its own moves from
// a placement by someone else (the session copying a start pose, a cut scene, a test).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace nq {

class SceneObject;

class PoseWatch {
public:
    // True when the object's world pose is not the one last recorded; always true before the first record.
    bool moved_elsewhere(const SceneObject& obj) const;
    // Remembers the object's world pose as it reads back now.
    void record(const SceneObject& obj);
    void forget() { recorded_ = false; }

private:
    bool recorded_ = false;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace nq
