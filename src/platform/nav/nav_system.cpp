/*
 * Turns the shown scene into navigation data and then moves the walkers over it. build() sorts
 * colliders into walkable triangles and obstacle prisms, takes an equal mesh if one is at hand or
 * builds a new one, then puts a fresh crowd on it. Each late frame sends teleports, changed
 * parameters and destinations into the crowd, steps it when enough time has gathered, and writes
 * the positions back to the objects. The link between the two sides is written_, the last position
 * this system gave or took, which tells its own moves from the scene's.
 */
#include "platform/nav/nav_system.h"

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>

namespace nq {

namespace {

constexpr float teleport_distance = 1e-3f;  // an object moved further than this by the scene jumps there

// Starts inside out, so the first point added sets both corners and an untouched box reports
// empty.
struct Bounds {
    glm::vec3 lo{std::numeric_limits<float>::max()};
    glm::vec3 hi{std::numeric_limits<float>::lowest()};
    bool empty() const { return lo.x > hi.x; }
    void add(glm::vec3 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Boxes that merely touch count as overlapping; height plays no part.
    bool overlaps_xz(const Bounds& b) const {
        return lo.x <= b.hi.x && b.lo.x <= hi.x && lo.z <= b.hi.z && b.lo.z <= hi.z;
    }
};

glm::vec3 transform(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// The search starts at the object itself and passes over disabled rigid bodies, the same rule by
// which the physics system picks a collider's owner. Whatever it finds may move, so it must not
// carve the mesh.
bool under_rigid_body(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (const auto* rb = p->get<RigidBody>(); rb && rb->enabled()) return true;
    return false;
}

// Convex hull of points in the (x, z) plane, counter-clockwise (monotone chain).
std::vector<glm::vec2> hull(std::vector<glm::vec2> pts) {
    std::sort(pts.begin(), pts.end(), [](glm::vec2 a, glm::vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Room for both chains. Duplicate points, such as the top and bottom corners of an upright
    // box, give a cross product of zero and are popped.
    std::vector<glm::vec2> h(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0.0f) --k;
        h[k++] = pts[i];
    }
    // The way back builds the other chain; t keeps it from popping points of the first one.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0.0f) --k;
        h[k++] = pts[i - 1];
    }
    // The last point repeats the first and is dropped: the four corners of a square leave k at 5
    // and a hull of 4.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

// The walkable triangles of a surface collider, in world space.
void add_surface(const Collider& c, NavGeometry& g, Bounds& bounds) {
    const glm::mat4 m = c.object().world_matrix();
    // Indices count from the collider's own first vertex, while g.verts already holds those of
    // earlier colliders.
    const auto base = static_cast<std::uint32_t>(g.verts.size());
    if (c.shape == Collider::Shape::mesh) {
        if (!c.mesh) return;
        const auto n = static_cast<std::uint32_t>(c.mesh->vertices.size());
        for (const glm::vec3& v : c.mesh->vertices) {
            g.verts.push_back(transform(m, v + c.center));
            bounds.add(g.verts.back());
        }
        for (std::uint32_t i : c.mesh->indices) {
            if (i >= n) return;  // a malformed mesh: its remaining triangles are left out
            g.tris.push_back(base + i);
        }
        g.tris.resize(g.tris.size() - g.tris.size() % 3);
    } else if (c.shape == Collider::Shape::box) {
        const glm::vec3 h = c.size * 0.5f;
        // The top face, counter-clockwise seen from above.
        const glm::vec3 corners[] = {{-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}};
        for (const glm::vec3& k : corners) {
            g.verts.push_back(transform(m, k + c.center));
            bounds.add(g.verts.back());
        }
        // Two triangles sharing the first corner; both keep the upward winding of the corner list.
        g.tris.insert(g.tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// A solid static collider as a prism standing on the ground.
bool make_obstacle(const Collider& c, NavObstacle& out, Bounds& bounds) {
    const glm::mat4 m = c.object().world_matrix();
    std::vector<glm::vec2> footprint;
    auto add = [&](glm::vec3 local) {
        const glm::vec3 w = transform(m, local + c.center);
        bounds.add(w);
        footprint.push_back({w.x, w.z});
    };
    switch (c.shape) {
    case Collider::Shape::box: {
        const glm::vec3 h = c.size * 0.5f;
        // Each bit of i picks the sign of one axis: i = 5 gives +x, -y, +z. All eight corners are
        // needed because a tilted box may have any of them on its outline.
        for (int i = 0; i < 8; ++i) add({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
        break;
    }
    case Collider::Shape::sphere:
    case Collider::Shape::capsule:
    case Collider::Shape::cylinder: {
        const float r = c.radius;
        // A capsule lower than its two caps still reaches its radius up and down: radius 0.5 with
        // height 0.6 gives 0.5, not 0.3.
        const float hy = c.shape == Collider::Shape::sphere ? r : std::max(c.height * 0.5f, r);
        for (int i = 0; i < 8; ++i) {
            // Steps of 45 degrees. With r = 1 the corners lie at about 1.082, which puts the
            // middle of each side at distance 1, just touching the circle.
            const float a = static_cast<float>(i) * 0.785398163f;
            // An octagon around the circle, so the prism covers it.
            const float rr = r / 0.923879533f;
            add({rr * std::cos(a), -hy, rr * std::sin(a)});
            add({rr * std::cos(a), hy, rr * std::sin(a)});
        }
        break;
    }
    case Collider::Shape::mesh: return false;
    }
    out.footprint = hull(std::move(footprint));
    out.bottom = bounds.lo.y;
    out.top = bounds.hi.y;
    return out.footprint.size() >= 3 && out.top > out.bottom;
}

AgentParams params_of(const NavAgent& a) {
    AgentParams p;
    p.radius = a.radius;
    p.height = a.height;
    p.max_speed = a.speed;
    p.max_acceleration = a.acceleration;
    p.avoid_others = a.avoidance;
    return p;
}

// Exact comparison is enough, since both sides are plain copies of the agent's fields. A parameter
// added to params_of() must be added here too, or changing it in play goes unnoticed.
bool same_params(const AgentParams& a, const AgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.max_speed == b.max_speed &&
        a.max_acceleration == b.max_acceleration && a.avoid_others == b.avoid_others;
}

// Order matters: the same triangles or obstacles gathered in another order count as different
// ground and lead to a new build.
bool same_geometry(const NavGeometry& a, const NavGeometry& b) {
    if (a.verts != b.verts || a.tris != b.tris || a.obstacles.size() != b.obstacles.size()) return false;
    for (std::size_t i = 0; i < a.obstacles.size(); ++i) {
        const NavObstacle& x = a.obstacles[i];
        const NavObstacle& y = b.obstacles[i];
        if (x.footprint != y.footprint || x.bottom != y.bottom || x.top != y.top) return false;
    }
    return true;
}

// Settings that give the same mesh (the number of threads that build it does not change it).
bool same_settings(const NavBuildSettings& a, const NavBuildSettings& b) {
    const bool same_area = a.area.has_value() == b.area.has_value() &&
        (!a.area || (a.area->min == b.area->min && a.area->max == b.area->max));
    return same_area && a.cell_size == b.cell_size && a.cell_height == b.cell_height &&
        a.agent_height == b.agent_height && a.agent_radius == b.agent_radius &&
        a.agent_max_climb == b.agent_max_climb && a.agent_max_slope == b.agent_max_slope &&
        a.max_edge_length == b.max_edge_length && a.min_region_area == b.min_region_area && a.tile_size == b.tile_size;
}

// The last mesh built by any NavSystem of the program, so that ground prepared before its scene
// (the flight scene's, behind the menu's loading screen) is not built again when it loads.
std::mutex built_mutex;
// Read and replaced only under built_mutex. The Built itself is const, so a copied pointer can be
// compared after the lock is released.
std::shared_ptr<const NavSystem::Built> last_built;

// Null matches nothing. The settings passed in must have their area filled in, as the stored ones
// do.
bool built_from(const NavSystem::Built* b, const NavGeometry& g, const NavBuildSettings& s) {
    return b && same_settings(s, b->settings) && same_geometry(g, b->geometry);
}

}  // namespace

// Defined here, where NavCrowd is complete; the header only declares it, and the unique_ptr needs
// the full type to destroy it.
NavSystem::NavSystem() = default;
NavSystem::~NavSystem() = default;

int NavSystem::agent_count() const { return crowd_ ? crowd_->size() : 0; }

bool NavSystem::build(Engine& engine) {
    const auto t0 = std::chrono::steady_clock::now();
    // These ids belong to the crowd about to go. Left in place, they would make add_to_crowd()
    // take the agents for already added.
    for (auto& r : agents_)
        if (NavAgent* a = r.get()) a->agent_ = invalid_agent;
    crowd_.reset();
    crowd_pending_dt_ = 0.0f;
    last_reused_ = false;
    // built_ itself is kept, so a later scene on the same ground can still take it.
    in_use_ = false;

    NavGeometry geometry;
    Bounds walkable;
    std::vector<Bounds> surfaces;
    struct Candidate {
        NavObstacle prism;
        Bounds bounds;
    };
    // Obstacles wait here until every surface is known, as an obstacle may come before its ground
    // in the object list.
    std::vector<Candidate> candidates;
    for (SceneObject* o : engine.objects()) {
        if (!o->shown()) continue;
        const bool surface = o->get<NavSurface>() != nullptr;
        for (const Collider* c : o->get_all<Collider>()) {
            if (!c->enabled() || c->trigger) continue;
            if (surface) {
                Bounds b;
                add_surface(*c, geometry, b);
                if (b.empty()) continue;
                walkable.add(b.lo);
                walkable.add(b.hi);
                surfaces.push_back(b);
            } else if (!under_rigid_body(*o)) {
                Candidate k;
                if (make_obstacle(*c, k.prism, k.bounds)) candidates.push_back(std::move(k));
            }
        }
    }
    // Only obstacles standing on walkable ground matter to the mesh. A slab under the ground (the
    // island beneath the apron) whose top is within a step of it leaves the ground walkable.
    for (Candidate& k : candidates) {
        // Only the bounding boxes seen from above are compared, and one overlapping surface is
        // enough; heights are left to the mesh build.
        const bool on_ground =
            std::any_of(surfaces.begin(), surfaces.end(), [&](const Bounds& s) { return s.overlaps_xz(k.bounds); });
        if (on_ground) geometry.obstacles.push_back(std::move(k.prism));
    }

    bool ok = false;
    if (!geometry.tris.empty()) {
        // A copy, so that the area worked out for this scene does not stick in the public settings
        // and limit the next one.
        NavBuildSettings s = settings;
        if (!s.area) {
            // One unit of margin all round, plus headroom above: with an agent height of 2 the box
            // ends 3 units over the highest ground.
            s.area = NavBox{walkable.lo - glm::vec3(1.0f, 1.0f, 1.0f),
                            walkable.hi + glm::vec3(1.0f, s.agent_height + 1.0f, 1.0f)};
        }
        // A level loaded again stands on the same ground: its mesh is the one already built.
        last_reused_ = built_from(built_.get(), geometry, s);
        if (!last_reused_) {
            std::shared_ptr<const Built> prepared;
            {
                // The lock covers just the pointer copy; the long geometry comparison runs outside
                // it.
                std::lock_guard lock(built_mutex);
                prepared = last_built;
            }
            last_reused_ = built_from(prepared.get(), geometry, s);
            if (last_reused_) built_ = std::move(prepared);
        }
        if (!last_reused_) {
            built_.reset();
            std::string error;
            std::unique_ptr<NavMesh> mesh = NavMesh::build(geometry, s, &error);
            if (mesh) {
                auto b = std::make_shared<Built>();
                // Moved only now that the mesh is built from it; the comparisons above needed it
                // whole.
                b->geometry = std::move(geometry);
                b->settings = s;
                b->mesh = std::move(mesh);
                built_ = b;
                std::lock_guard lock(built_mutex);
                last_built = std::move(b);
            } else {
                engine.log_warning("navigation: no mesh: " + error);
            }
        }
        if (built_) {
            crowd_ = std::make_unique<NavCrowd>(*built_->mesh, max_agents);
            in_use_ = true;
            ok = true;
        }
    }
    // Taken on failure too; putting the agents back is not part of the time.
    last_build_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (ok)
        for (auto& r : agents_)
            if (NavAgent* a = r.get()) add_to_crowd(*a);
    return ok;
}

void NavSystem::on_scene_loaded(Engine& engine) { build(engine); }

// Does nothing without a crowd or for an agent already in it. The id may stay invalid, in which
// case on_late_frame() tries again every frame.
void NavSystem::add_to_crowd(NavAgent& a) {
    if (!crowd_ || a.agent_ != invalid_agent) return;
    const glm::vec3 p = a.object().position();
    a.sent_params_ = params_of(a);
    a.agent_ = crowd_->add(p, a.sent_params_);
    // Keeps the first frame from taking the starting position for a teleport.
    a.written_ = p;
    // A new crowd entry knows no destination, so a standing one has to be sent again.
    a.destination_sent_ = false;
}

void NavSystem::remove_from_crowd(NavAgent& a) {
    if (crowd_ && a.agent_ != invalid_agent) crowd_->remove(a.agent_);
    a.agent_ = invalid_agent;
}

// Can be called repeatedly in the same state: an agent is listed once, and stays listed even while
// the crowd has no place for it.
void NavSystem::agent_changed(NavAgent& a) {
    const bool active = a.active() && !a.object().destroyed();
    auto it = std::find_if(agents_.begin(), agents_.end(), [&](const Ref<NavAgent>& r) { return r.get() == &a; });
    if (active) {
        if (it == agents_.end()) agents_.push_back(Ref<NavAgent>(&a));
        add_to_crowd(a);
    } else {
        remove_from_crowd(a);
        if (it != agents_.end()) agents_.erase(it);
    }
}

glm::vec3 NavSystem::velocity_of(const NavAgent& a) const {
    return crowd_ && a.agent_ != invalid_agent ? crowd_->velocity(a.agent_) : glm::vec3(0.0f);
}

void NavSystem::on_object_destroyed(SceneObject& obj) {
    for (NavAgent* a : obj.get_all<NavAgent>()) {
        remove_from_crowd(*a);
        std::erase_if(agents_, [&](const Ref<NavAgent>& r) { return r.get() == a || !r.alive(); });
    }
}

void NavSystem::on_late_frame(Engine& engine) {
    if (!crowd_) return;
    // Must come first: the loops below dereference every reference without a check.
    std::erase_if(agents_, [](const Ref<NavAgent>& r) { return !r.alive(); });
    for (auto& r : agents_) {
        NavAgent& a = *r.get();
        if (a.agent_ == invalid_agent) {
            add_to_crowd(a);  // off the mesh until now
            if (a.agent_ == invalid_agent) continue;
        }
        if (!same_params(params_of(a), a.sent_params_)) {
            // Settings changed by the scene: the agent is made again where it stands.
            remove_from_crowd(a);
            add_to_crowd(a);
            if (a.agent_ == invalid_agent) continue;
        }
        const glm::vec3 at = a.object().position();
        // Compared with what was last written, not with the crowd's position, which differs
        // between steps because walkers are carried ahead.
        if (glm::length(at - a.written_) > teleport_distance) {
            crowd_->teleport(a.agent_, at);
            a.written_ = at;
        }
        if (a.has_destination_ && !a.destination_sent_) {
            crowd_->set_destination(a.agent_, a.destination_);
            a.destination_sent_ = true;
        }
    }
    const float dt = engine.delta_time();
    if (dt > 0.0f) crowd_pending_dt_ += dt;
    // A little under the step, so that frames of exactly half of it step every second frame.
    const bool step = crowd_pending_dt_ >= crowd_step * 0.99f;
    if (step) {
        // All the gathered time goes into one step and nothing is carried over. At 60 frames a
        // second two frames make 0.0333, above the limit of 0.033; a single frame of 0.1 makes one
        // step of 0.1.
        crowd_->update(crowd_pending_dt_);
        crowd_pending_dt_ = 0.0f;
    }
    for (auto& r : agents_) {
        NavAgent& a = *r.get();
        if (a.agent_ == invalid_agent) continue;
        glm::vec3 at = crowd_->position(a.agent_);
        // The offset is always taken from the last stepped position, so it does not add up over
        // frames, and with a delta of zero the walker stays put.
        if (!step && crowd_pending_dt_ > 0.0f) {
            glm::vec3 v = crowd_->velocity(a.agent_);
            v.y = 0.0f;  // along the ground; the next step puts it back on the mesh
            at += v * crowd_pending_dt_;
        }
        a.object().set_position(at);
        // Read back rather than copied from at, so that rounding inside the object's transform
        // cannot pass for a move by the scene.
        a.written_ = a.object().position();
    }
}

}  // namespace nq
