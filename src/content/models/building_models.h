#pragma once
// The airport's buildings, added into a merged scenery mesh (one draw for all of them) at a
// transform: the footprint's middle on the ground, the front facing +z, metres. Each building
// also gives the solid boxes a collider needs, in the same local frame.
#include "content/models/mesh_kit.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace nq {

struct BoxPart {
    std::string name;
    glm::vec3 centre;  // local to the building
    glm::vec3 half_extents;
};

// A hangar with its door open on the front: a plane taxis in along -z.
struct HangarShape {
    float width = 64.0f;   // x
    float depth = 50.0f;   // z
    float height = 16.0f;  // eaves
    float door_width = 46.0f;
    float door_height = 13.0f;
};
void append_hangar(MeshData& into, const glm::mat4& at, const HangarShape& shape);
std::vector<BoxPart> hangar_boxes(const HangarShape& shape);

// The terminal: a long hall with a glass front, `size` its full extents.
void append_terminal(MeshData& into, const glm::mat4& at, glm::vec3 size);
std::vector<BoxPart> terminal_boxes(glm::vec3 size);

// The control tower without its radar; the radar sits at control_tower_radar_height(height).
void append_control_tower(MeshData& into, const glm::mat4& at, float height);
std::vector<BoxPart> control_tower_boxes(float height);
float control_tower_radar_height(float height);
// The radar antenna, turning about its own y axis.
SharedMesh radar_mesh();

// Three fuel tanks in a walled yard with a pump house.
void append_fuel_depot(MeshData& into, const glm::mat4& at);
std::vector<BoxPart> fuel_depot_boxes();

// A cargo shed with roller doors, and stacks of containers beside it.
void append_cargo_shed(MeshData& into, const glm::mat4& at, glm::vec3 size);
std::vector<BoxPart> cargo_shed_boxes(glm::vec3 size);
void append_container_stack(MeshData& into, const glm::mat4& at, int levels, int seed);
glm::vec3 container_half_extents();

// A fire station with two bays, a wind sock on its pole, a small office.
void append_fire_station(MeshData& into, const glm::mat4& at);
std::vector<BoxPart> fire_station_boxes();
void append_wind_sock(MeshData& into, const glm::mat4& at);

}  // namespace nq
