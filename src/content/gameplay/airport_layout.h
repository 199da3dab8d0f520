#pragma once
// What the gameplay builders share beyond the island's own places (those come with the world):
// where the cockpit sets stand, and which camera wins when several are shown. World units are
// metres, y is up; a yaw of 0 faces +z (north), 90 faces +x (east).
#include <glm/vec3.hpp>

namespace nq::airport {

// Cockpit sets stand far off the island, where no outside camera looks.
inline constexpr glm::vec3 cockpit_set{6000.0f, 0.0f, 6000.0f};
inline constexpr glm::vec3 level1_cockpit_set{6000.0f, 0.0f, 6100.0f};

// Camera priorities: the shown camera with the highest one renders.
inline constexpr int overview_camera_priority = 0;
inline constexpr int vehicle_camera_priority = 10;    // robot, tanker and pickup cameras
inline constexpr int intro_camera_priority = 12;      // level intros and the landing cut scenes
inline constexpr int cut_scene_camera_priority = 15;  // the level-1 cut scene
inline constexpr int cockpit_camera_priority = 20;    // while the start-up sequence is pending
inline constexpr int player_camera_priority = 30;     // the plane the player flies or taxis

}  // namespace nq::airport
