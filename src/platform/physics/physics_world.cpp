#include "platform/physics/physics_world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace nq {

ShapeDesc ShapeDesc::box(glm::vec3 half_extents) {
    ShapeDesc s;
    s.type = Type::box;
    s.half_extents = half_extents;
    return s;
}

ShapeDesc ShapeDesc::sphere(float radius) {
    ShapeDesc s;
    s.type = Type::sphere;
    s.radius = radius;
    return s;
}

ShapeDesc ShapeDesc::capsule(float radius, float height) {
    ShapeDesc s;
    s.type = Type::capsule;
    s.radius = radius;
    s.height = height;
    return s;
}

ShapeDesc ShapeDesc::cylinder(float radius, float height) {
    ShapeDesc s;
    s.type = Type::cylinder;
    s.radius = radius;
    s.height = height;
    return s;
}

ShapeDesc ShapeDesc::mesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    ShapeDesc s;
    s.type = Type::mesh;
    s.vertices = std::move(vertices);
    s.indices = std::move(indices);
    return s;
}

namespace {

btVector3 to_bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 to_glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btTransform to_bt(glm::vec3 position, glm::quat rotation) {
    const glm::quat q = glm::normalize(rotation);  // a zero quaternion becomes the identity
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), to_bt(position));
}

// Broadphase groups: two static bodies never meet, everything else may. Bullet's default filter
// would also keep kinematic bodies away from static ones, which is exactly the plane-into-hangar
// case the game needs.
constexpr int group_static = 1 << 0;
constexpr int group_moving = 1 << 1;

// Holds the triangles a mesh shape reads (Bullet keeps pointers into these arrays) and the shape
// with its tree of bounds. Never changed once built: bodies of the same triangles share one.
// Triangles laid out as a regular grid of heights become a heightfield instead, which needs no
// tree: the same triangles, found from the grid.
struct MeshData {
    std::vector<int> indices;
    std::vector<btScalar> vertices;
    std::vector<float> heights;  // a heightfield's samples, row by row along x
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btCollisionShape> grid;   // the heightfield, centred on its own bounds
    std::unique_ptr<btCollisionShape> shape;  // declared last: destroyed before what it reads
    std::uint64_t hash = 0;
    std::uint64_t last_used = 0;  // MeshCache::clock when a body last took it
};

// A hash of the bytes, eight at a time (FNV-1a over words, with a final mix).
std::uint64_t hash_bytes(std::uint64_t h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h ^ (h >> 29);
}

// A mesh that is a grid of (cols + 1) x (rows + 1) points, row by row along +x with rows along
// +z, each cell split from its (i, j) corner to its (i + 1, j + 1) one in the order a
// heightfield gives its triangles, and every point within a rounding error of the regular
// lattice over its bounds.
struct GridLayout {
    int cols = 0, rows = 0;
    glm::vec3 lo{0.0f}, hi{0.0f};
};

std::optional<GridLayout> grid_layout(const ShapeDesc& s) {
    const std::vector<glm::vec3>& v = s.vertices;
    if (v.size() < 4) return std::nullopt;
    std::size_t stride = 1;
    while (stride < v.size() && v[stride].z == v[0].z) ++stride;
    if (stride < 2 || v.size() % stride != 0 || v.size() / stride < 2) return std::nullopt;
    GridLayout g;
    g.cols = static_cast<int>(stride - 1);
    g.rows = static_cast<int>(v.size() / stride - 1);
    const std::size_t cells = static_cast<std::size_t>(g.cols) * static_cast<std::size_t>(g.rows);
    if (s.indices.size() != cells * 6) return std::nullopt;
    const float x0 = v.front().x, x1 = v[stride - 1].x, z0 = v.front().z, z1 = v.back().z;
    if (!(x1 > x0) || !(z1 > z0)) return std::nullopt;
    float y_lo = v.front().y, y_hi = y_lo;
    const float dx = (x1 - x0) / static_cast<float>(g.cols), dz = (z1 - z0) / static_cast<float>(g.rows);
    // Off the lattice by no more than a few float roundings of the coordinates.
    const float tolerance = 4e-6f * std::max({std::abs(x0), std::abs(x1), std::abs(z0), std::abs(z1), 1.0f});
    for (int j = 0; j <= g.rows; ++j)
        for (int i = 0; i <= g.cols; ++i) {
            const glm::vec3 p = v[static_cast<std::size_t>(j) * stride + static_cast<std::size_t>(i)];
            if (std::abs(p.x - (x0 + dx * static_cast<float>(i))) > tolerance ||
                std::abs(p.z - (z0 + dz * static_cast<float>(j))) > tolerance || !std::isfinite(p.y))
                return std::nullopt;
            y_lo = std::min(y_lo, p.y);
            y_hi = std::max(y_hi, p.y);
        }
    std::size_t k = 0;
    for (int j = 0; j < g.rows; ++j)
        for (int i = 0; i < g.cols; ++i) {
            const auto a = static_cast<std::uint32_t>(j * static_cast<int>(stride) + i);
            const auto b = a + static_cast<std::uint32_t>(stride);
            const std::uint32_t expected[6] = {a, b, b + 1, a, b + 1, a + 1};
            for (std::uint32_t e : expected)
                if (s.indices[k++] != e) return std::nullopt;
        }
    g.lo = {x0, y_lo, z0};
    g.hi = {x1, y_hi, z1};
    return g;
}

std::shared_ptr<MeshData> build_mesh(const ShapeDesc& s, std::uint64_t hash) {
    auto mesh = std::make_shared<MeshData>();
    mesh->hash = hash;
    mesh->indices.assign(s.indices.begin(), s.indices.end());
    mesh->vertices.reserve(s.vertices.size() * 3);
    for (glm::vec3 v : s.vertices) mesh->vertices.insert(mesh->vertices.end(), {v.x, v.y, v.z});
    if (const std::optional<GridLayout> g = grid_layout(s)) {
        mesh->heights.reserve(s.vertices.size());
        for (glm::vec3 v : s.vertices) mesh->heights.push_back(v.y);
        // Bullet centres a heightfield on its bounds and spaces its points one unit apart before
        // scaling; the compound puts that centre back where the grid's is.
        const float y_lo = g->lo.y, y_hi = std::max(g->hi.y, g->lo.y + 1e-3f);
        auto field = std::make_unique<btHeightfieldTerrainShape>(g->cols + 1, g->rows + 1, mesh->heights.data(), 1.0f,
                                                                 y_lo, y_hi, 1, PHY_FLOAT, true);
        field->setLocalScaling(btVector3((g->hi.x - g->lo.x) / static_cast<float>(g->cols), 1.0f,
                                         (g->hi.z - g->lo.z) / static_cast<float>(g->rows)));
        auto placed = std::make_unique<btCompoundShape>(false, 1);
        btTransform centre = btTransform::getIdentity();
        centre.setOrigin(btVector3((g->lo.x + g->hi.x) * 0.5f, (y_lo + y_hi) * 0.5f, (g->lo.z + g->hi.z) * 0.5f));
        placed->addChildShape(centre, field.get());
        mesh->grid = std::move(field);
        mesh->shape = std::move(placed);
        return mesh;
    }
    mesh->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(s.vertices.size()), mesh->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    mesh->shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
    return mesh;
}

// Mesh shapes by their triangles. Building a shape's tree is the dear part of adding a mesh body,
// and a level loaded again (or the next level on the same island) adds the same ground: it takes
// the shape built before. Shapes no body uses are kept, the most recently used first, up to a
// bound.
struct MeshCache {
    static constexpr std::size_t max_unused = 32;
    std::vector<std::shared_ptr<MeshData>> meshes;
    std::uint64_t clock = 0;

    std::shared_ptr<MeshData> get(const ShapeDesc& s) {
        std::uint64_t h = 14695981039346656037ull;
        h = hash_bytes(h, s.vertices.data(), s.vertices.size() * sizeof(glm::vec3));
        h = hash_bytes(h, s.indices.data(), s.indices.size() * sizeof(std::uint32_t));
        ++clock;
        for (auto& m : meshes)
            if (m->hash == h && same(*m, s)) {
                m->last_used = clock;
                return m;
            }
        trim();
        meshes.push_back(build_mesh(s, h));
        meshes.back()->last_used = clock;
        return meshes.back();
    }

    static bool same(const MeshData& m, const ShapeDesc& s) {
        if (m.indices.size() != s.indices.size() || m.vertices.size() != s.vertices.size() * 3) return false;
        for (std::size_t i = 0; i < s.indices.size(); ++i)
            if (m.indices[i] != static_cast<int>(s.indices[i])) return false;
        for (std::size_t i = 0; i < s.vertices.size(); ++i)
            if (m.vertices[3 * i] != s.vertices[i].x || m.vertices[3 * i + 1] != s.vertices[i].y ||
                m.vertices[3 * i + 2] != s.vertices[i].z)
                return false;
        return true;
    }

    // Drops the least recently used shapes that no body holds, beyond max_unused of them.
    void trim() {
        std::size_t unused = 0;
        for (auto& m : meshes) unused += m.use_count() == 1 ? 1 : 0;
        while (unused > max_unused) {
            auto oldest = meshes.end();
            for (auto it = meshes.begin(); it != meshes.end(); ++it)
                if (it->use_count() == 1 && (oldest == meshes.end() || (*it)->last_used < (*oldest)->last_used))
                    oldest = it;
            meshes.erase(oldest);
            --unused;
        }
    }
};

struct Body {
    BodyId id = 0;
    BodyKind kind = BodyKind::static_body;
    bool trigger = false;
    bool enabled = true;
    bool has_mesh = false;
    bool touched = false;  // placed or (re)entered the world since the last step
    float mass = 1.0f;
    std::uint64_t user = 0;
    std::vector<std::shared_ptr<MeshData>> meshes;          // shared with other bodies and the cache
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the body's own shapes
    std::vector<btCollisionShape*> parts;                   // one per ShapeDesc: own or a mesh's
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;                   // declared last: destroyed before the shapes it uses
    btTransform swept_from = btTransform::getIdentity();  // where this step's sweep starts
    bool in_movers = false;

    bool moving() const { return kind != BodyKind::static_body; }
    bool awake() const { return moving() && rigid->isActive(); }
    // Moving solid bodies are swept along their motion each step.
    bool sweeps() const { return enabled && moving() && !trigger; }
};

Body& body_of(const btCollisionObject* object) { return *static_cast<Body*>(object->getUserPointer()); }
Body& body_of(const btBroadphaseProxy* proxy) {
    return body_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// A pair of bodies in contact, keyed by both ids so that sorted vectors can be compared.
struct Pair {
    std::uint64_t key = 0;
    ContactEvent event;
};

Pair make_pair(const Body& x, const Body& y) {
    const Body& lo = x.id < y.id ? x : y;
    const Body& hi = x.id < y.id ? y : x;
    Pair p;
    p.key = (std::uint64_t{lo.id} << 32) | hi.id;
    p.event.trigger = lo.trigger || hi.trigger;
    const bool hi_first = p.event.trigger && !lo.trigger;
    p.event.a = hi_first ? hi.id : lo.id;
    p.event.b = hi_first ? lo.id : hi.id;
    return p;
}

bool by_key(const Pair& l, const Pair& r) { return l.key < r.key; }

bool contains(const std::vector<Pair>& sorted, std::uint64_t key) {
    const auto it =
        std::lower_bound(sorted.begin(), sorted.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != sorted.end() && it->key == key;
}

void sort_unique(std::vector<Pair>& pairs) {
    std::sort(pairs.begin(), pairs.end(), by_key);
    pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const Pair& l, const Pair& r) { return l.key == r.key; }),
                pairs.end());
}

// Bullet's narrow phase inside the step feeds its solver only, which needs the solid pairs with a
// dynamic body; the contact report measures pairs itself after the step.
void solver_near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const Body& a = body_of(pair.m_pProxy0);
    const Body& b = body_of(pair.m_pProxy1);
    if (a.trigger || b.trigger) return;
    if (a.kind != BodyKind::dynamic && b.kind != BodyKind::dynamic) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The signed distance between two bodies (negative when they overlap), when within the threshold.
struct DistanceCallback final : btCollisionWorld::ContactResultCallback {
    explicit DistanceCallback(btScalar threshold) { m_closestDistanceThreshold = threshold; }
    btScalar closest = BT_LARGE_FLOAT;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        closest = std::min(closest, point.getDistance());
        return 0;
    }
};

// Collects every static body the cast shape meets along its path, not only the first. Bodies it
// was in contact with before or after the step are skipped: the sweep has nothing to add there.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const Body& self, const std::vector<Pair>& before, const std::vector<Pair>& after,
                  std::vector<Pair>& out)
        : self(self), before(before), after(after), out(out) {}
    const Body& self;
    const std::vector<Pair>& before;
    const std::vector<Pair>& after;
    std::vector<Pair>& out;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body& other = body_of(proxy);
        if (&other == &self || other.kind != BodyKind::static_body) return false;
        if (!other.trigger && self.kind != BodyKind::kinematic) return false;
        const std::uint64_t key = make_pair(self, other).key;
        return !contains(before, key) && !contains(after, key);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        out.push_back(make_pair(self, body_of(result.m_hitCollisionObject)));
        return m_closestHitFraction;  // left at 1, so bodies farther along are still tested
    }
};

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, BodyId ignore, bool hit_triggers, bool static_only)
        : ClosestRayResultCallback(from, to), ignore(ignore), hit_triggers(hit_triggers), static_only(static_only) {}
    BodyId ignore;
    bool hit_triggers;
    bool static_only;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body& body = body_of(proxy);
        return body.id != ignore && (hit_triggers || !body.trigger) && (!static_only || !body.moving());
    }
};

[[noreturn]] void invalid(const std::string& what) { throw std::invalid_argument("physics body: " + what); }

bool positive(float v) { return std::isfinite(v) && v > 0.0f; }
bool positive(glm::vec3 v) { return positive(v.x) && positive(v.y) && positive(v.z); }

void validate(const BodyDesc& desc) {
    if (desc.shapes.empty()) invalid("no shape");
    if (!positive(desc.scale)) invalid("scale must be positive");
    if (desc.kind == BodyKind::dynamic && !positive(desc.mass)) invalid("a dynamic body needs a positive mass");
    for (const ShapeDesc& s : desc.shapes) {
        switch (s.type) {
        case ShapeDesc::Type::box:
            if (!positive(s.half_extents)) invalid("box half extents must be positive");
            break;
        case ShapeDesc::Type::sphere:
            if (!positive(s.radius)) invalid("sphere radius must be positive");
            break;
        case ShapeDesc::Type::capsule:
        case ShapeDesc::Type::cylinder:
            if (!positive(s.radius) || !positive(s.height)) invalid("radius and height must be positive");
            break;
        case ShapeDesc::Type::mesh:
            if (desc.kind == BodyKind::dynamic) invalid("a mesh cannot be dynamic");
            if (s.indices.empty() || s.indices.size() % 3 != 0) invalid("mesh indices must come in threes");
            for (std::uint32_t i : s.indices)
                if (i >= s.vertices.size()) invalid("mesh index out of range");
            break;
        }
    }
}

// Adds the Bullet shape of `s` to the body's parts. A mesh comes from the cache unless the body
// is to be scaled (scaling a shape changes it for every body that holds it).
void make_shape(const ShapeDesc& s, Body& body, MeshCache& cache, bool scaled) {
    std::unique_ptr<btCollisionShape> own;
    switch (s.type) {
    case ShapeDesc::Type::box: own = std::make_unique<btBoxShape>(to_bt(s.half_extents)); break;
    case ShapeDesc::Type::sphere: own = std::make_unique<btSphereShape>(s.radius); break;
    case ShapeDesc::Type::capsule:  // Bullet's height is the distance between the cap centres
        own = std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2.0f * s.radius));
        break;
    case ShapeDesc::Type::cylinder:
        own = std::make_unique<btCylinderShape>(btVector3(s.radius, 0.5f * s.height, s.radius));
        break;
    case ShapeDesc::Type::mesh: {
        std::shared_ptr<MeshData> mesh = scaled ? build_mesh(s, 0) : cache.get(s);
        body.parts.push_back(mesh->shape.get());
        body.meshes.push_back(std::move(mesh));
        body.has_mesh = true;
        return;
    }
    }
    if (!own) invalid("unknown shape type");
    body.parts.push_back(own.get());
    body.shapes.push_back(std::move(own));
}

// Sets Bullet's flags, mass and activation for the body's kind. The body must be out of the world.
void configure_kind(Body& body) {
    btRigidBody& r = *body.rigid;
    int flags = r.getCollisionFlags() &
        ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const btVector3 zero(0, 0, 0);
    switch (body.kind) {
    case BodyKind::dynamic: {
        btVector3 inertia = zero;
        r.getCollisionShape()->calculateLocalInertia(body.mass, inertia);
        r.setMassProps(body.mass, inertia);
        r.setCollisionFlags(flags);
        r.updateInertiaTensor();
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0);
        break;
    }
    case BodyKind::kinematic:
        r.setMassProps(0, zero);  // sets the static flag, replaced below
        r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.forceActivationState(DISABLE_DEACTIVATION);
        break;
    case BodyKind::static_body:
        r.setMassProps(0, zero);
        r.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        r.forceActivationState(ACTIVE_TAG);  // adding it to the world puts it to sleep
        break;
    }
    r.setLinearVelocity(zero);
    r.setAngularVelocity(zero);
    r.setInterpolationLinearVelocity(zero);
    r.setInterpolationAngularVelocity(zero);
    r.setInterpolationWorldTransform(r.getWorldTransform());
    r.clearForces();
}

// Bullet's pools of contact manifolds and pair algorithms, sized to what the game's levels use:
// no level has more than a handful of pairs measured at once, and its bodies touch by kinematic
// contact tests that hand their algorithm back at once (the default pools of 4096 each held
// about 4 MB). A world that needs more takes the rest from the heap, as Bullet does past a pool.
btDefaultCollisionConstructionInfo pool_sizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{pool_sizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    MeshCache mesh_cache;  // declared before the bodies: outlives the shapes they hold
    std::unordered_map<BodyId, std::unique_ptr<Body>> bodies;
    BodyId next_id = 1;
    std::vector<Body*> movers;   // bodies that sweep()
    std::vector<Body*> touched;  // bodies with Body::touched set
    // Contacts standing at the end of the last step, sorted by key; and this step's, being built.
    std::vector<Pair> previous, current, swept;
    std::vector<ContactEvent> events;

    Impl() {
        // Room for the contacts of a busy step from the start: the first ones allocate nothing.
        for (auto* list : {&previous, &current, &swept}) list->reserve(64);
        events.reserve(64);
        dispatcher.setNearCallback(&solver_near_callback);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Static bodies are placed only through set_pose, which refreshes their bounds itself.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (auto& [id, body] : bodies)
            if (body->enabled) world.removeRigidBody(body->rigid.get());
    }

    Body* find(BodyId id) const {
        const auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : it->second.get();
    }

    void enter_world(Body& body) {
        const bool is_static = body.kind == BodyKind::static_body;
        world.addRigidBody(body.rigid.get(), is_static ? group_static : group_moving,
                           is_static ? group_moving : group_static | group_moving);
        // Where it was before it left counts for nothing: no sweep, no kinematic velocity from it.
        body.rigid->setInterpolationWorldTransform(body.rigid->getWorldTransform());
        body.swept_from = body.rigid->getWorldTransform();
        touch(body);
        if (body.sweeps() && !body.in_movers) {
            movers.push_back(&body);
            body.in_movers = true;
        }
    }

    // Out of Bullet's world, and every contact it stood in forgotten, so that coming back is new.
    void leave_world(Body& body) {
        world.removeRigidBody(body.rigid.get());
        forget(body);
        const BodyId id = body.id;
        std::erase_if(previous, [id](const Pair& p) { return p.event.a == id || p.event.b == id; });
    }

    void forget(Body& body) {
        if (body.in_movers) {
            std::erase(movers, &body);
            body.in_movers = false;
        }
        if (body.touched) {
            std::erase(touched, &body);
            body.touched = false;
        }
    }

    void touch(Body& body) {
        if (body.touched) return;
        body.touched = true;
        touched.push_back(&body);
    }

    // Every broadphase pair is measured at the poses the step ended with, unless neither body has
    // moved (both static or asleep): then it keeps its state. Triggers are entered while the two
    // overlap. Solids touch from touch_slop on and until they are separation_distance apart; the
    // gap keeps a body resting or skimming on another from colliding anew at every jitter.
    void collect_contacts() {
        current.clear();
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            auto* oa = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* ob = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            const Body& a = body_of(oa);
            const Body& b = body_of(ob);
            const Pair pair = make_pair(a, b);
            const bool was = contains(previous, pair.key);
            if (!a.touched && !b.touched && !a.awake() && !b.awake()) {
                if (was) current.push_back(pair);
                continue;
            }
            const btScalar reach = pair.event.trigger ? 0.0f : PhysicsWorld::separation_distance;
            DistanceCallback distance(reach);
            world.contactPairTest(oa, ob, distance);
            const btScalar limit = pair.event.trigger ? 0.0f : (was ? reach : PhysicsWorld::touch_slop);
            if (distance.closest <= limit) current.push_back(pair);
        }
        std::sort(current.begin(), current.end(), by_key);
    }

    void collect_sweeps() {
        swept.clear();
        for (Body* body : movers) {
            const btTransform& to = body->rigid->getWorldTransform();
            const btTransform from = body->swept_from;
            body->swept_from = to;
            if (from == to) continue;
            SweepCallback callback(*body, previous, current, swept);
            if (body->compound) {
                for (int i = 0; i < body->compound->getNumChildShapes(); ++i) {
                    const btCollisionShape* child = body->compound->getChildShape(i);
                    if (!child->isConvex()) continue;
                    const btTransform& local = body->compound->getChildTransform(i);
                    world.convexSweepTest(static_cast<const btConvexShape*>(child), from * local, to * local, callback);
                }
            } else if (body->rigid->getCollisionShape()->isConvex()) {
                world.convexSweepTest(static_cast<const btConvexShape*>(body->rigid->getCollisionShape()), from, to,
                                      callback);
            }
        }
        sort_unique(swept);
    }

    // Swept pairs are new by construction (the sweep skips pairs in either list); a swept-through
    // body is not in contact any more, so it does not carry over to the next step.
    void report_new_contacts() {
        events.clear();
        for (const Pair& p : current)
            if (!contains(previous, p.key)) events.push_back(p.event);
        for (const Pair& p : swept) events.push_back(p.event);
        previous.swap(current);
        current.clear();
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::add(const BodyDesc& desc) {
    validate(desc);
    auto body = std::make_unique<Body>();
    body->id = impl_->next_id++;
    body->kind = desc.kind;
    body->trigger = desc.trigger;
    body->mass = desc.mass;
    body->user = desc.user;

    const bool scaled = desc.scale != glm::vec3(1.0f);
    for (const ShapeDesc& s : desc.shapes) make_shape(s, *body, impl_->mesh_cache, scaled);
    btCollisionShape* shape = body->parts.front();
    const ShapeDesc& first = desc.shapes.front();
    if (desc.shapes.size() > 1 || first.offset != glm::vec3(0.0f) || first.rotation != glm::quat(1, 0, 0, 0)) {
        body->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(desc.shapes.size()));
        for (std::size_t i = 0; i < desc.shapes.size(); ++i)
            body->compound->addChildShape(to_bt(desc.shapes[i].offset, desc.shapes[i].rotation), body->parts[i]);
        shape = body->compound.get();
    }
    if (desc.scale != glm::vec3(1.0f)) shape->setLocalScaling(to_bt(desc.scale));

    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    info.m_startWorldTransform = to_bt(desc.position, desc.rotation);
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    body->rigid = std::make_unique<btRigidBody>(info);
    body->rigid->setUserPointer(body.get());
    configure_kind(*body);

    Body& placed = *body;
    impl_->bodies.emplace(placed.id, std::move(body));
    impl_->enter_world(placed);
    return placed.id;
}

void PhysicsWorld::remove(BodyId id) {
    Body* body = impl_->find(id);
    if (!body) return;
    if (body->enabled) impl_->leave_world(*body);
    impl_->forget(*body);
    impl_->bodies.erase(id);
}

bool PhysicsWorld::alive(BodyId id) const { return impl_->find(id) != nullptr; }

std::size_t PhysicsWorld::body_count() const { return impl_->bodies.size(); }

std::size_t PhysicsWorld::heightfield_count() const {
    std::vector<const MeshData*> seen;
    for (const auto& [id, body] : impl_->bodies)
        for (const auto& m : body->meshes)
            if (m->grid && std::find(seen.begin(), seen.end(), m.get()) == seen.end()) seen.push_back(m.get());
    return seen.size();
}

void PhysicsWorld::set_enabled(BodyId id, bool enabled) {
    Body* body = impl_->find(id);
    if (!body || body->enabled == enabled) return;
    body->enabled = enabled;
    if (enabled) {
        impl_->enter_world(*body);
        if (body->kind == BodyKind::dynamic) body->rigid->activate(true);
    } else {
        impl_->leave_world(*body);
    }
}

bool PhysicsWorld::enabled(BodyId id) const {
    const Body* body = impl_->find(id);
    return body && body->enabled;
}

void PhysicsWorld::set_kind(BodyId id, BodyKind kind) {
    Body* body = impl_->find(id);
    if (!body || body->kind == kind) return;
    if (kind == BodyKind::dynamic && body->has_mesh) invalid("a mesh cannot be dynamic");
    if (kind == BodyKind::dynamic && !positive(body->mass)) invalid("a dynamic body needs a positive mass");
    // Bullet files static and moving bodies apart when they are added, so the body goes out and
    // back in. The contacts it stands in are kept: a body made kinematic on the ground does not
    // collide with it anew.
    if (body->enabled) impl_->world.removeRigidBody(body->rigid.get());
    impl_->forget(*body);
    body->kind = kind;
    configure_kind(*body);
    if (body->enabled) impl_->enter_world(*body);
}

BodyKind PhysicsWorld::kind(BodyId id) const {
    const Body* body = impl_->find(id);
    return body ? body->kind : BodyKind::static_body;
}

void PhysicsWorld::set_pose(BodyId id, glm::vec3 position, glm::quat rotation) {
    Body* body = impl_->find(id);
    if (!body) return;
    if (body->kind != BodyKind::kinematic) {
        teleport(id, position, rotation);
        return;
    }
    // The interpolation transform keeps the previous pose: Bullet derives the kinematic velocity
    // from the two, and the sweep starts from swept_from.
    body->rigid->setWorldTransform(to_bt(position, rotation));
    if (body->enabled) impl_->world.updateSingleAabb(body->rigid.get());
}

void PhysicsWorld::teleport(BodyId id, glm::vec3 position, glm::quat rotation) {
    Body* body = impl_->find(id);
    if (!body) return;
    btRigidBody& r = *body->rigid;
    r.setWorldTransform(to_bt(position, rotation));
    r.setInterpolationWorldTransform(r.getWorldTransform());
    body->swept_from = r.getWorldTransform();
    if (body->kind == BodyKind::dynamic) r.activate(true);
    if (body->kind == BodyKind::kinematic) {
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (body->enabled) {
        impl_->world.updateSingleAabb(&r);
        impl_->touch(*body);
    }
}

Pose PhysicsWorld::pose(BodyId id) const {
    const Body* body = impl_->find(id);
    if (!body) return {};
    const btTransform& t = body->rigid->getWorldTransform();
    const btQuaternion q = t.getRotation();
    return {to_glm(t.getOrigin()), glm::quat(q.w(), q.x(), q.y(), q.z())};
}

namespace {
btRigidBody* dynamic_rigid(Body* body) {
    if (!body || body->kind != BodyKind::dynamic) return nullptr;
    body->rigid->activate(true);
    return body->rigid.get();
}
}  // namespace

void PhysicsWorld::set_velocity(BodyId id, glm::vec3 velocity) {
    if (btRigidBody* r = dynamic_rigid(impl_->find(id))) r->setLinearVelocity(to_bt(velocity));
}

glm::vec3 PhysicsWorld::velocity(BodyId id) const {
    const Body* body = impl_->find(id);
    return body ? to_glm(body->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::apply_impulse(BodyId id, glm::vec3 impulse, glm::vec3 offset) {
    if (btRigidBody* r = dynamic_rigid(impl_->find(id))) r->applyImpulse(to_bt(impulse), to_bt(offset));
}

void PhysicsWorld::set_gravity(glm::vec3 gravity) {
    impl_->world.setGravity(to_bt(gravity));  // disabled bodies take it when they come back
}

glm::vec3 PhysicsWorld::gravity() const { return to_glm(impl_->world.getGravity()); }

const std::vector<ContactEvent>& PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        w.events.clear();
        return w.events;
    }
    w.world.stepSimulation(dt, 0, dt);  // no sub-steps: exactly one step of dt

    // Bounds and broadphase pairs at the poses the step ended with.
    w.world.updateAabbs();
    w.world.computeOverlappingPairs();
    w.collect_contacts();
    w.collect_sweeps();
    w.report_new_contacts();

    for (Body* body : w.touched) body->touched = false;
    w.touched.clear();
    return w.events;
}

std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 from, glm::vec3 to, BodyId ignore, bool hit_triggers,
                                            bool static_only) const {
    if (from == to) return std::nullopt;
    const btVector3 a = to_bt(from), b = to_bt(to);
    RayCallback callback(a, b, ignore, hit_triggers, static_only);
    impl_->world.rayTest(a, b, callback);
    if (!callback.hasHit()) return std::nullopt;
    return RayHit{body_of(callback.m_collisionObject).id, to_glm(callback.m_hitPointWorld),
                  to_glm(callback.m_hitNormalWorld.normalized()), callback.m_closestHitFraction};
}

std::uint64_t PhysicsWorld::user(BodyId id) const {
    const Body* body = impl_->find(id);
    return body ? body->user : 0;
}

}  // namespace nq
