#pragma once
// Figures that walk: the robot pilot of the first level, and the ground crew. Feet at y = 0, facing
// +z, about 1.8 m tall. Each carries an Animator (its "is_walk" switches the walk cycle) and a
// WalkRig that swings the children "leg_l", "leg_r", "arm_l", "arm_r" at the hips and shoulders.
#include <string>

namespace nq {

class Engine;
class SceneObject;

SceneObject& make_robot_pilot(Engine& engine, SceneObject* parent = nullptr, std::string name = "Robot");

// Ground crew in high-visibility vests; `variant` (any int, wrapped) picks one of three outfits.
inline constexpr int crew_variants = 3;
SceneObject& make_crew_figure(Engine& engine, int variant = 0, SceneObject* parent = nullptr,
                              std::string name = "crew");

}  // namespace nq
