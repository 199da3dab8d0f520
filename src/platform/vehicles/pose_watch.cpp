#include "platform/vehicles/pose_watch.h"

#include "platform/core/scene_object.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace nq {
namespace {

constexpr float kPositionSlack = 1e-3f;  // m: below this a difference is rounding, not a move
constexpr float kRotationSlack = 1e-6f;  // 1 - |cos(half angle)|: about 0.16 degrees

}  // namespace

bool PoseWatch::moved_elsewhere(const SceneObject& obj) const {
    if (!recorded_) return true;
    if (glm::distance(obj.position(), position_) > kPositionSlack) return true;
    return 1.0f - std::abs(glm::dot(obj.rotation(), rotation_)) > kRotationSlack;
}

void PoseWatch::record(const SceneObject& obj) {
    recorded_ = true;
    position_ = obj.position();
    rotation_ = obj.rotation();
}

}  // namespace nq
