#pragma once
// Where things stand on the airport island, shared by the gameplay builders. World units are
// metres, y is up; the runway runs along z through the origin, the terminal side lies at +x.
// A yaw of 0 faces +z (north), 90 faces +x (east).
#include <glm/vec3.hpp>

namespace nq::airport {

inline constexpr float runway_length = 1800.0f;
inline constexpr float runway_width = 45.0f;
inline constexpr float runway_south = -runway_length * 0.5f;   // threshold of take-offs to the north
inline constexpr float runway_north = runway_length * 0.5f;
inline constexpr float taxiway_x = 120.0f;                     // the parallel taxiway
inline constexpr float island_radius = 1600.0f;

inline constexpr glm::vec3 apron{260.0f, 0.0f, -200.0f};
inline constexpr glm::vec3 terminal{400.0f, 0.0f, -240.0f};
inline constexpr glm::vec3 tower{340.0f, 0.0f, 140.0f};
inline constexpr glm::vec3 hangar{330.0f, 0.0f, 330.0f};        // its door faces the taxiway (west)
inline constexpr glm::vec3 hangar_door{270.0f, 0.0f, 330.0f};
inline constexpr glm::vec3 cargo_hall{360.0f, 0.0f, -520.0f};
inline constexpr glm::vec3 fuel_depot{430.0f, 0.0f, 40.0f};

inline constexpr glm::vec3 level1_stand{230.0f, 0.0f, -110.0f};     // where the first plane is boarded
inline constexpr glm::vec3 robot_start{370.0f, 0.0f, -170.0f};      // by the terminal doors
inline constexpr glm::vec3 parking_point{230.0f, 0.0f, -300.0f};    // the parking levels' goal
inline constexpr glm::vec3 refuel_stand{230.0f, 0.0f, 60.0f};       // the plane that needs fuel
inline constexpr glm::vec3 cargo_stand{230.0f, 0.0f, -450.0f};      // the plane that takes the cargo

// Cockpit sets stand far off the island, where no outside camera looks.
inline constexpr glm::vec3 cockpit_set{6000.0f, 0.0f, 6000.0f};
inline constexpr glm::vec3 level1_cockpit_set{6000.0f, 0.0f, 6100.0f};

// Camera priorities: the shown camera with the highest one renders.
inline constexpr int overview_camera_priority = 0;
inline constexpr int vehicle_camera_priority = 10;     // robot, tanker and pickup cameras
inline constexpr int intro_camera_priority = 12;       // level intros and the landing cut scenes
inline constexpr int cut_scene_camera_priority = 15;   // the level-1 cut scene
inline constexpr int cockpit_camera_priority = 20;     // while the start-up sequence is pending
inline constexpr int player_camera_priority = 30;      // the plane the player flies or taxis

}  // namespace nq::airport
