#pragma once
// Rotation conventions shared by the whole game: y is up, an object's nose points along its local +z.
// Euler angles are degrees (x pitch, y yaw, z roll), applied roll first, then pitch, then yaw
// (q = yaw * pitch * roll), and read back in [0, 360).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace nq {

glm::quat quat_from_euler(const glm::vec3& degrees);
glm::vec3 euler_from_quat(const glm::quat& q);
// Rotation whose +z points along `direction`, keeping `up` as close as possible to world up.
glm::quat look_rotation(const glm::vec3& direction, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
// Moves `from` toward `to` by at most `max_distance`; arrives exactly when closer than that.
glm::vec3 move_towards(const glm::vec3& from, const glm::vec3& to, float max_distance);

}  // namespace nq
