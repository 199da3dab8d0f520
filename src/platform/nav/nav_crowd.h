#pragma once
// The walking agents of one navigation mesh (ground crew, path-finding walkers): each is given a
// destination and walks there over the mesh, steering around the others. Stepped once a frame.
#include <glm/vec3.hpp>

#include <memory>

namespace nq {

class NavMesh;

using AgentId = int;
inline constexpr AgentId invalid_agent = -1;

// Lengths in world units, speeds in units per second.
struct AgentParams {
    float radius = 0.5f;  // keep at or below the mesh's agent_radius, or it brushes walls
    float height = 2.0f;
    float max_speed = 3.5f;
    float max_acceleration = 8.0f;
    // Steer around other agents ahead of time and keep a distance from them; without it the agent
    // walks straight and is only pushed apart on contact.
    bool avoid_others = true;
    float separation_weight = 2.0f;  // how hard it keeps its distance (with avoid_others)
};

class NavCrowd {
public:
    // The mesh must outlive the crowd.
    explicit NavCrowd(const NavMesh& mesh, int max_agents = 64);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Places an agent on the mesh point nearest pos. invalid_agent when the crowd is full or no
    // walkable surface lies within snap_extents of pos.
    AgentId add(glm::vec3 pos, const AgentParams& params);
    void remove(AgentId id);
    bool contains(AgentId id) const;
    int size() const;

    // Walk to the mesh point nearest target (searched within snap_extents); an unreachable target
    // is walked towards as far as the mesh allows. Returns false, and the agent stops, when no
    // walkable surface is near target. Repeating the last target costs nothing and does not re-plan.
    bool set_destination(AgentId id, glm::vec3 target);
    // Puts the agent at the mesh point nearest pos at once, keeping its destination. False (and
    // nothing moves) when no walkable surface is near pos.
    bool teleport(AgentId id, glm::vec3 pos);

    void update(float dt);  // seconds of game time

    // Zero for an unknown id.
    glm::vec3 position(AgentId id) const;
    glm::vec3 velocity(AgentId id) const;

    glm::vec3 snap_extents{4.0f, 4.0f, 4.0f};  // half extents of the search for the nearest mesh point

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nq
