#pragma once
// The level's navigation: builds the navigation mesh from the walkable surfaces (NavSurface) and
// the static obstacles on them when a scene has been built, then steps the crowd of NavAgents
// after the frame steps and moves each agent's object to where it walked.
#include "platform/core/engine.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"

#include <memory>
#include <vector>

namespace nq {

class NavAgent;
class NavCrowd;

class NavSystem final : public EngineSystem {
public:
    NavSystem();
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    // Tuning for the mesh; without an area of its own the build covers the walkable surfaces.
    // Crew on an apron need no finer grid than half a unit: an airport apron of 400 x 300 builds
    // in about 20 ms on this machine's threads and 120 ms on one core (0.3 takes 2.5 times that).
    NavBuildSettings settings = default_settings();
    static NavBuildSettings default_settings() {
        NavBuildSettings s;
        s.cell_size = 0.5f;
        s.cell_height = 0.25f;
        return s;
    }
    int max_agents = 128;

    // Builds the mesh from the shown scene now (a scene load does this); false when there is no
    // walkable surface. Agents are put back on the new mesh where they stand.
    bool build(Engine& engine);
    // The mesh of the scene now loaded; nullptr when it has no walkable ground.
    const NavMesh* mesh() const { return in_use_ && built_ ? built_->mesh.get() : nullptr; }
    double last_build_ms() const { return last_build_ms_; }
    // The last build found the same ground, obstacles and settings as a mesh already built (a
    // level loaded again, also after a scene without navigation such as the level end, or ground
    // prepared beforehand by any NavSystem of the program) and took that mesh instead of building
    // it anew.
    bool last_build_reused() const { return last_reused_; }
    int agent_count() const;

    // Engine hooks.
    void on_scene_loaded(Engine& engine) override;
    void on_late_frame(Engine& engine) override;
    void on_object_destroyed(SceneObject& obj) override;

    // Called by the agents.
    void agent_changed(NavAgent& agent);
    glm::vec3 velocity_of(const NavAgent& agent) const;

    // A mesh with what it was built from: the geometry and the settings, area filled in.
    struct Built {
        NavGeometry geometry;
        NavBuildSettings settings;
        std::unique_ptr<const NavMesh> mesh;
    };

private:
    void add_to_crowd(NavAgent& agent);
    void remove_from_crowd(NavAgent& agent);

    std::shared_ptr<const Built> built_;  // the last mesh taken, kept through scenes without navigation
    bool in_use_ = false;                 // built_ is the loaded scene's
    std::unique_ptr<NavCrowd> crowd_;     // declared after the mesh it walks on: destroyed first
    std::vector<Ref<NavAgent>> agents_;   // active agents, in order of activation
    double last_build_ms_ = 0.0;
    bool last_reused_ = false;
    // The crowd steps at most 30 times a second (its steering is most of a walker's cost); in the
    // frames between, the walkers are carried on along their velocity. Seconds not yet stepped:
    float crowd_pending_dt_ = 0.0f;
    static constexpr float crowd_step = 1.0f / 30.0f;
};

}  // namespace nq
