#pragma once
// Heading, pitch and bank of a vehicle's orientation, in the world's convention: y up, the nose on
// local +z, the left side on local +x. Headings turn about world +y: heading h points the nose along
// (sin h, 0, cos h), so a right turn lowers the heading.
#include <glm/gtc/quaternion.hpp>

namespace nq {

struct Attitude {
    float heading = 0.0f;  // rad
    float pitch = 0.0f;    // rad, + nose above the horizon
    float bank = 0.0f;     // rad, + right side down
};

Attitude attitude_of(const glm::quat& orientation);
glm::quat orientation_from(float heading, float pitch, float bank = 0.0f);
glm::vec3 heading_direction(float heading);  // horizontal unit vector the heading points along
float wrap_angle(float radians);             // into [-pi, pi]

}  // namespace nq
