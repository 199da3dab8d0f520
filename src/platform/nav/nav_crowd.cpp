#include "platform/nav/nav_crowd.h"

#include "platform/nav/nav_mesh_impl.h"

#include <glm/geometric.hpp>

#include <DetourCrowd.h>

#include <algorithm>
#include <new>
#include <unordered_map>

namespace nq {

namespace {

// A target that moved less than this is the same target: no new plan.
constexpr float same_target_distance = 0.01f;

dtCrowdAgentParams to_detour(const AgentParams& a) {
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.max_acceleration;
    p.maxSpeed = a.max_speed;
    p.collisionQueryRange = a.radius * 12.0f;
    p.pathOptimizationRange = a.radius * 30.0f;
    p.separationWeight = a.avoid_others ? a.separation_weight : 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.avoid_others) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

}  // namespace

struct NavCrowd::Impl {
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };
    struct Agent {
        int index = -1;  // slot in the Detour crowd; changes on teleport
        bool has_request = false;
        bool target_ok = false;     // the last request found walkable surface
        glm::vec3 requested{0.0f};  // the target as the caller gave it
        dtPolyRef target_ref = 0;
        glm::vec3 target{0.0f};  // snapped onto the mesh
    };

    explicit Impl(const NavMesh::Impl& m) : mesh(m) {}

    Agent* find(AgentId id) {
        const auto it = agents.find(id);
        return it == agents.end() ? nullptr : &it->second;
    }
    const dtCrowdAgent* agent(AgentId id) const {
        const auto it = agents.find(id);
        return it == agents.end() ? nullptr : crowd->getAgent(it->second.index);
    }
    dtPolyRef snap(glm::vec3 p, glm::vec3 extents, glm::vec3& out) const { return mesh.nearest(p, extents, out); }

    const NavMesh::Impl& mesh;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    std::unordered_map<AgentId, Agent> agents;
    int max_agents = 0;
    AgentId next_id = 0;  // ids are never reused, so a stale id cannot reach a newer agent
};

NavCrowd::NavCrowd(const NavMesh& mesh, int max_agents) : impl_(std::make_unique<Impl>(*mesh.impl_)) {
    impl_->max_agents = std::max(max_agents, 1);
    impl_->crowd.reset(dtAllocCrowd());
    const float max_radius = std::max(mesh.settings().agent_radius, 0.1f);
    // Detour's crowd only reads the mesh; its API just takes a non-const pointer.
    if (!impl_->crowd || !impl_->crowd->init(impl_->max_agents, max_radius, impl_->mesh.mesh.get())) {
        throw std::bad_alloc();
    }
    impl_->crowd->getEditableFilter(0)->setIncludeFlags(nav_walk_flag);
    // Velocity sampling of medium quality: walkers on an open apron meet little, and the finer
    // sampling cost more per frame than the rest of a walker's step.
    dtObstacleAvoidanceParams avoid = *impl_->crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    impl_->crowd->setObstacleAvoidanceParams(0, &avoid);
}

NavCrowd::~NavCrowd() = default;

AgentId NavCrowd::add(glm::vec3 pos, const AgentParams& params) {
    glm::vec3 at(0.0f);
    if (!impl_->snap(pos, snap_extents, at)) return invalid_agent;
    const dtCrowdAgentParams p = to_detour(params);
    const int index = impl_->crowd->addAgent(&at.x, &p);
    if (index < 0) return invalid_agent;
    const AgentId id = impl_->next_id++;
    impl_->agents[id].index = index;
    return id;
}

void NavCrowd::remove(AgentId id) {
    const auto it = impl_->agents.find(id);
    if (it == impl_->agents.end()) return;
    impl_->crowd->removeAgent(it->second.index);
    impl_->agents.erase(it);
}

bool NavCrowd::contains(AgentId id) const { return impl_->agents.count(id) != 0; }
int NavCrowd::size() const { return static_cast<int>(impl_->agents.size()); }

bool NavCrowd::set_destination(AgentId id, glm::vec3 target) {
    Impl::Agent* a = impl_->find(id);
    if (!a) return false;
    if (a->has_request && glm::distance(a->requested, target) < same_target_distance) {
        if (!a->target_ok) return false;
        // A failed plan is retried; a plan under way or done is left alone.
        if (impl_->crowd->getAgent(a->index)->targetState != DT_CROWDAGENT_TARGET_FAILED) return true;
    }
    a->has_request = true;
    a->requested = target;
    a->target_ref = impl_->snap(target, snap_extents, a->target);
    a->target_ok = a->target_ref != 0 && impl_->crowd->requestMoveTarget(a->index, a->target_ref, &a->target.x);
    if (!a->target_ok) impl_->crowd->resetMoveTarget(a->index);
    return a->target_ok;
}

bool NavCrowd::teleport(AgentId id, glm::vec3 pos) {
    Impl::Agent* a = impl_->find(id);
    if (!a) return false;
    glm::vec3 at(0.0f);
    if (!impl_->snap(pos, snap_extents, at)) return false;
    // Detour's crowd has no teleport: re-adding resets the agent's corridor at the new place.
    const dtCrowdAgentParams p = impl_->crowd->getAgent(a->index)->params;
    impl_->crowd->removeAgent(a->index);
    a->index = impl_->crowd->addAgent(&at.x, &p);  // the slot just freed is free again
    if (a->target_ok) impl_->crowd->requestMoveTarget(a->index, a->target_ref, &a->target.x);
    return true;
}

void NavCrowd::update(float dt) { impl_->crowd->update(dt, nullptr); }

glm::vec3 NavCrowd::position(AgentId id) const {
    const dtCrowdAgent* ag = impl_->agent(id);
    return ag ? glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]) : glm::vec3(0.0f);
}

glm::vec3 NavCrowd::velocity(AgentId id) const {
    const dtCrowdAgent* ag = impl_->agent(id);
    return ag ? glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : glm::vec3(0.0f);
}

}  // namespace nq
