#pragma once
// The airport island, built into a scene: the ground and the sea, the runway with its markings and
// lights, taxiways, aprons with marked parking bays, the hangar, terminal, control tower (with its
// "radar"), fuel depot, cargo area, fire station, trees, hills and a mountain range, the sky, sun
// and fog. "map01" is the airport half (west), "map02" the hills and mountains half (east).
//
// Static scenery is merged per material into a few meshes per half (the ground, the paving, the
// buildings, the lamps) and repeated things share one mesh, so the busiest view stays within a
// few dozen draws. Tags: buildings, trees, hills and mountains are "hurdle"; the sea is "water";
// the ground and the paving are untagged. Every solid building part is an empty object tagged
// "hurdle" at the middle of its box, listed in `buildings` for the colliders.
#include "content/world/airport_config.h"
#include "platform/core/handle.h"
#include "platform/vehicles/ground_query.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace nq {

class Engine;
class WorldGround;

// A solid box of a building, in the world: a collider's shape.
struct WorldBox {
    std::string name;
    glm::vec3 centre{0.0f};
    glm::vec3 half_extents{0.0f};
    float yaw_degrees = 0.0f;  // about y
    ObjectHandle object;       // the "hurdle" object standing at the box's middle, turned by yaw
};

// A place to put something: a marker object (copy_pose_from works) at wheel or foot height.
struct WorldMarker {
    std::string name;
    glm::vec3 position{0.0f};
    float heading_degrees = 0.0f;  // yaw: 0 faces +z, 90 faces +x
    ObjectHandle object;
};

struct WorldTree {
    glm::vec3 position{0.0f};  // foot of the trunk
    float trunk_radius = 0.3f;
    float height = 10.0f;
    ObjectHandle object;
};

struct AirportWorld {
    AirportConfig config;
    ObjectHandle map01, map02;   // the two halves; everything but the sea and the sky is under one
    ObjectHandle sea;            // tagged "water"; its material's texture offset and tiling scroll the waves
    ObjectHandle environment;    // the sky, sun and fog (SceneEnvironment)
    ObjectHandle control_tower;  // its child "radar" turns about its own y axis
    ObjectHandle radar;
    ObjectHandle hangar;  // the hangar's floor middle, facing out of its door

    // The runway, along z: take-off from runway_start toward runway_end (heading 0).
    glm::vec3 runway_start{0.0f}, runway_end{0.0f};
    float runway_heading_degrees = 0.0f;
    float runway_length = 0.0f, runway_width = 0.0f;
    glm::vec4 runway_rect{0.0f};   // min x, min z, max x, max z
    glm::vec4 runway_strip{0.0f};  // kept clear of every hurdle
    glm::vec4 apron_rect{0.0f};
    std::vector<glm::vec4> paved;  // every paved rectangle, flat at y = 0

    std::vector<WorldMarker> parking;  // "parking_01".., nose toward the terminal
    WorldMarker runway_hold;           // the taxiway's holding point at the runway's start
    WorldMarker apron_centre;
    WorldMarker hangar_door;                // in the door, facing in
    WorldMarker hangar_stand;               // inside, where a plane stops, facing out
    WorldMarker fuel_depot;                 // where a tanker fills up, facing the apron
    std::vector<WorldMarker> cargo_points;  // in front of the cargo shed's doors

    std::vector<WorldBox> buildings;
    std::vector<ObjectHandle> hurdles;  // every object tagged "hurdle"
    std::vector<WorldTree> trees;
    float sea_level = 0.0f;
    static constexpr float deep_sea_bed = -30.0f;  // m: the sea's floor out past the island's grids

    // Height of what a wheel or a foot stands on at (x, z): the paving, the ground, a hill.
    float ground_height(float x, float z) const;
    GroundQuery ground_query() const;
    const WorldMarker* marker(const std::string& name) const;

    std::shared_ptr<const WorldGround> ground;
};

// Reads assets/world/airport.json (a broken file logs one line naming the file and the field, and
// the built-in layout is built instead) and builds the island into the engine's current scene.
AirportWorld build_airport_world(Engine& engine);
AirportWorld build_airport_world(Engine& engine, const AirportConfig& config);

}  // namespace nq
