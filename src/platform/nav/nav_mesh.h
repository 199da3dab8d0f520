#pragma once
// The walkable surface of a level as a navigation mesh: built once when the level is assembled,
// then asked for the nearest walkable point and for paths around buildings and parked vehicles.
#include "platform/nav/nav_geometry.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nq {

struct NavBox {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// Lengths in world units (metres), angles in degrees.
struct NavBuildSettings {
    float cell_size = 0.3f;        // horizontal voxel size; smaller is finer and slower
    float cell_height = 0.2f;      // vertical voxel size
    float agent_height = 2.0f;     // headroom an agent needs
    float agent_radius = 0.6f;     // the mesh keeps this far from walls and obstacles
    float agent_max_climb = 0.9f;  // highest step an agent walks up
    float agent_max_slope = 45.0f;
    float max_edge_length = 12.0f;  // longest polygon edge along walls
    float min_region_area = 8.0f;   // square metres; smaller unconnected patches are dropped
    int tile_size = 128;            // cells per tile side; the mesh is built tile by tile
    int threads = 0;                // tiles built at once; 0: the machine's cores, at most 8; 1: calling thread only
    std::optional<NavBox> area;     // build only inside this box (e.g. the aprons of a large island)
};

// How a path query ended.
enum class PathStatus : std::uint8_t {
    complete,  // the path ends at the destination (snapped onto the mesh)
    partial,   // the destination cannot be reached; the path ends at the closest reachable point
    no_start,  // no walkable surface near the start; no points
    no_end,    // no walkable surface near the destination; no points
};

struct NavPath {
    std::vector<glm::vec3> points;  // corners from start to end, both included, all on the mesh
    PathStatus status = PathStatus::no_start;
};

class NavMesh {
public:
    // Builds the mesh, or returns null and says why in *error (empty or malformed input,
    // bad settings, no walkable surface).
    static std::unique_ptr<NavMesh> build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                          std::string* error = nullptr);
    // Ground triangles only, no obstacles.
    static std::unique_ptr<NavMesh> build(const std::vector<glm::vec3>& verts, const std::vector<std::uint32_t>& tris,
                                          const NavBuildSettings& settings, std::string* error = nullptr);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The closest point of the mesh inside the box of these half extents around p.
    std::optional<glm::vec3> nearest_point(glm::vec3 p, glm::vec3 half_extents = {2.0f, 4.0f, 2.0f}) const;
    // Straight-line corners of the shortest walk; from and to are snapped within half_extents.
    NavPath find_path(glm::vec3 from, glm::vec3 to, glm::vec3 half_extents = {2.0f, 4.0f, 2.0f}) const;

    const NavBuildSettings& settings() const;
    int tile_count() const;
    int polygon_count() const;

    struct Impl;

private:
    explicit NavMesh(std::unique_ptr<Impl> impl);
    friend class NavCrowd;

    std::unique_ptr<Impl> impl_;
};

}  // namespace nq
