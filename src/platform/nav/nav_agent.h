#pragma once
// A walker steered over the level's navigation mesh: given a destination, it walks there around
// obstacles and, with avoidance, around the other agents. The navigation system moves its object.
#include "platform/core/behaviour.h"
#include "platform/nav/nav_crowd.h"

#include <glm/vec3.hpp>

namespace nq {

class NavAgent final : public Behaviour {
public:
    float speed = 3.5f;         // world units per second
    float acceleration = 8.0f;  // world units per second squared
    float radius = 0.5f;
    float height = 2.0f;
    bool avoidance = true;  // steer around other agents ahead of time

    NavAgent() = default;
    NavAgent(const NavAgent& o);  // a copy has the settings, not the agent

    // Walk to the walkable point nearest p. Repeating the same destination every frame is free.
    void set_destination(glm::vec3 p);
    bool has_destination() const { return has_destination_; }
    glm::vec3 destination() const { return destination_; }
    // On the mesh: in the crowd (false before the level's mesh exists or off the walkable surface).
    bool on_mesh() const { return agent_ != invalid_agent; }
    glm::vec3 velocity() const;

private:
    friend class NavSystem;
    void on_enable() override;
    void on_disable() override;

    glm::vec3 destination_{0.0f};
    bool has_destination_ = false;
    bool destination_sent_ = false;
    AgentId agent_ = invalid_agent;
    AgentParams sent_params_;  // what the crowd's agent was made with
    glm::vec3 written_{0.0f};  // where the system last put the object
};

}  // namespace nq
