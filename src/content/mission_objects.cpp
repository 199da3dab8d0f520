/*
 * Builds a level's pieces in one common pattern: take or create a scene object, add the collider,
 * body, animator or agent it needs, then add the behaviour, fill in its fields and return a
 * reference for further tuning. The add_ functions create their objects through placed; the make_
 * functions dress an object the caller already has, except make_cloud_field, which creates its
 * own. Box and capsule offsets decide whether an object's origin means its foot, its top or its
 * middle, so they must agree with how the models are built. Cloud fields given no height map share
 * one picture, read by read_ppm and kept in a static.
 */
#include "content/mission_objects.h"

#include "content/data_folder.h"
#include "mission/mission_common.h"
#include "platform/core/components.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

#include <glm/gtc/quaternion.hpp>

#include <cctype>
#include <fstream>
#include <iterator>

namespace nq {

namespace {

// A null parent is allowed and is what the add_ functions default to. Tag, turn and collider are
// left to the caller.
SceneObject& placed(Engine& e, const std::string& name, glm::vec3 position, SceneObject* parent) {
    SceneObject& o = e.create(name, parent);
    o.set_position(position);
    return o;
}

// An Animator found by get_in_children is used as it is, with its play_track untouched. Only a
// figure without one gets a new one, on the figure itself, with play_track off.
Animator& animator_of(SceneObject& figure) {
    if (auto* a = figure.get_in_children<Animator>()) return *a;
    auto& a = figure.add<Animator>();
    a.play_track = false;
    return a;
}

}  // namespace

// With the default radius of 8 the trigger disc has radius 0.93 · 8 = 7.44 and is 2 m deep. The
// quarter turn about x carries the cylinder's y axis onto the object's z, so the yaw set on the
// object aims the ring and its trigger together.
SceneObject& add_checkpoint_ring(Engine& e, glm::vec3 centre, float yaw_degrees, float radius, SceneObject* parent) {
    SceneObject& ring = placed(e, "checkpoint ring", centre, parent);
    ring.set_tag(std::string(mission::checkpoint_tag));
    ring.set_euler_angles({0.0f, yaw_degrees, 0.0f});
    // The whole drawn opening, out to the inner edge of the ring's tube: a disc along the ring's axis,
    // with some depth so that a fast pass is caught by the sweep too. Any part of a plane's body that
    // enters it counts, so what the player sees pass through the opening is what counts.
    ring.add<Collider>()
        .set_cylinder(ring_opening(radius), ring_trigger_depth)
        .set_turn(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)))
        .set_trigger();
    return ring;
}

// The box is raised by half its height so that the origin lies on its bottom face: a size.y of 4
// puts the middle at 2 and fills 0 to 4.
SceneObject& add_checkpoint_pad(Engine& e, glm::vec3 ground_centre, glm::vec3 size, SceneObject* parent) {
    SceneObject& pad = placed(e, "checkpoint", ground_centre, parent);
    pad.set_tag(std::string(mission::checkpoint_tag));
    pad.add<Collider>().set_box(size, {0.0f, size.y * 0.5f, 0.0f}).set_trigger();
    return pad;
}

// The box hangs below the origin: a depth of 20 puts its middle at -10 and its top face at 0. The
// y of size_xz is the extent along z.
SceneObject& add_water(Engine& e, glm::vec3 centre, glm::vec2 size_xz, float depth, SceneObject* parent) {
    SceneObject& water = placed(e, "water", centre, parent);
    water.set_tag(std::string(mission::water_tag));
    water.add<Collider>().set_box({size_xz.x, depth, size_xz.y}, {0.0f, -depth * 0.5f, 0.0f}).set_trigger();
    return water;
}

// Unlike the checkpoint and water volumes this collider is not made a trigger; it carries the
// obstacle flag instead. The yaw is set on the object, so the box turns with it.
SceneObject& add_hurdle(Engine& e, glm::vec3 ground_centre, glm::vec3 size, float yaw_degrees, SceneObject* parent) {
    SceneObject& hurdle = placed(e, "hurdle", ground_centre, parent);
    hurdle.set_tag(std::string(mission::hurdle_tag));
    hurdle.set_euler_angles({0.0f, yaw_degrees, 0.0f});
    hurdle.add<Collider>().set_box(size, {0.0f, size.y * 0.5f, 0.0f}).obstacle = true;
    return hurdle;
}

// The thickness goes downwards from the origin, so changing size.y never moves the surface that
// things stand on. No RigidBody is added, and the object's name depends on walkable too.
SceneObject& add_ground(Engine& e, glm::vec3 top_centre, glm::vec3 size, bool walkable, SceneObject* parent) {
    SceneObject& ground = placed(e, walkable ? "apron" : "ground", top_centre, parent);
    ground.add<Collider>().set_box(size, {0.0f, -size.y * 0.5f, 0.0f});
    if (walkable) ground.add<NavSurface>();
    return ground;
}

// The handles come back in the order of the points, which is the order a path is given in; no
// points give an empty list.
std::vector<ObjectHandle> add_waypoints(Engine& e, const std::string& name, const std::vector<glm::vec3>& points,
                                        SceneObject* parent) {
    std::vector<ObjectHandle> out;
    out.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        out.emplace_back(&placed(e, name + " " + std::to_string(i), points[i], parent));
    return out;
}

// The hull box is centred on the airplane's origin, so the model's origin must be at the middle of
// the hull, not at its wheels.
Player& make_player(SceneObject& airplane, glm::vec3 hull_size) {
    // A body that the builder has already added is kept unchanged, so its kinematic flag must have
    // been set there.
    if (!airplane.get<RigidBody>()) airplane.add<RigidBody>().kinematic = true;
    airplane.add<Collider>().set_box(hull_size);
    auto& p = airplane.add<Player>();
    p.airplane = ObjectHandle(&airplane);
    return p;
}

// Here the origin is the vehicle's underside, as the box is raised by half its height. The mass
// applies only when the body is created here; a vehicle that already has one keeps its own.
levelComplete& make_level_complete(SceneObject& vehicle, glm::vec3 hull_size, float mass) {
    if (!vehicle.get<RigidBody>()) vehicle.add<RigidBody>().mass = mass;
    vehicle.add<Collider>().set_box(hull_size, {0.0f, hull_size.y * 0.5f, 0.0f});
    return vehicle.add<levelComplete>();
}

// No RigidBody is added, so a body that needs one of its own must get it from the caller.
BodyCollided& make_body_collided(SceneObject& body, glm::vec3 hull_size) {
    body.add<Collider>().set_box(hull_size);
    return body.add<BodyCollided>();
}

// The capsule is raised by half its height to stand on the robot's origin: 1.8 m puts its middle
// at 0.9.
RobotControl& make_robot_control(SceneObject& robot, float radius, float height) {
    if (!robot.get<RigidBody>()) robot.add<RigidBody>().kinematic = true;
    robot.add<Collider>().set_capsule(radius, height, {0.0f, height * 0.5f, 0.0f});
    return robot.add<RobotControl>();
}

// Called only to make sure that an Animator exists before RobotWalk is added; is_walk is not set
// here, unlike for the other walkers.
RobotWalk& make_robot_walk(SceneObject& figure, std::vector<ObjectHandle> path) {
    animator_of(figure);
    auto& w = figure.add<RobotWalk>();
    w.path = std::move(path);
    return w;
}

TruckAnim& make_truck_anim(SceneObject& truck, std::vector<ObjectHandle> path, std::vector<ObjectHandle> wheels,
                           bool spin_forward) {
    auto& t = truck.add<TruckAnim>();
    t.path = std::move(path);
    t.wheels = std::move(wheels);
    t.isChk = spin_forward;
    return t;
}

// The walk flag is switched on before the behaviour is added, so the figure's animator has it from
// the start.
CharLoad& make_char_load(SceneObject& figure, std::vector<ObjectHandle> path, float speed) {
    animator_of(figure).set_bool("is_walk", true);
    auto& c = figure.add<CharLoad>();
    c.path = std::move(path);
    c.speed = speed;
    return c;
}

CharWalk& make_char_walk(SceneObject& figure, std::vector<ObjectHandle> path, float speed) {
    animator_of(figure).set_bool("is_walk", true);
    auto& c = figure.add<CharWalk>();
    c.path = std::move(path);
    c.speed = speed;
    return c;
}

// Takes no speed and adds no Animator; the follower's other fields keep their defaults.
pathFollower& make_path_follower(SceneObject& mover, std::vector<ObjectHandle> path) {
    auto& f = mover.add<pathFollower>();
    f.path = std::move(path);
    return f;
}

// The speed goes to the NavAgent and not to the follower, so later changes of pace belong on the
// agent.
pathFollower2& make_path_follower2(SceneObject& walker, std::vector<ObjectHandle> path, float speed) {
    animator_of(walker).set_bool("is_walk", true);
    walker.add<NavAgent>().speed = speed;
    auto& f = walker.add<pathFollower2>();
    f.path = std::move(path);
    return f;
}

PlaneMove& make_plane_move(SceneObject& plane, ObjectHandle target, float speed) {
    auto& m = plane.add<PlaneMove>();
    m.target = std::move(target);
    m.speed = speed;
    return m;
}

CloudsGenerator& make_cloud_field(Engine& e, const CloudFieldSettings& s, SceneObject* parent) {
    SceneObject& field = e.create("Clouds", parent);
    auto& gen = field.add<CloudsGenerator>();
    gen.Density = s.density;
    gen.StartPos = s.start;
    gen.EndPos = s.end;
    gen.CloudTemplates = s.templates;
    if (gen.CloudTemplates.empty()) {
        // Three plain shapes, kept out of sight: the field shows copies of them.
        SceneObject& shapes = e.create("cloud shapes", &field);
        shapes.hide();
        for (const char* name : {"cloud A", "cloud B", "cloud C"}) {
            SceneObject& c = e.create(name, &shapes);
            c.add<MeshRenderer>().material().color = {1.0f, 1.0f, 1.0f, 0.85f};
            gen.CloudTemplates.emplace_back(&c);
        }
    }
    gen.HeightMap = s.height_map;
    if (!gen.HeightMap) {
        // Read once for the run: every load of a level lays its field out from the same picture.
        static std::shared_ptr<const Texture> game_map;
        // The static is filled only by a successful read. After a failure it stays null, so this
        // field gets no map, and the next field without one tries the file again and logs again.
        if (!game_map) {
            std::string error;
            game_map = read_ppm(cloud_height_map_path(), &error);
            if (!game_map) e.log_warning("clouds: " + error);
        }
        gen.HeightMap = game_map;
    }
    return gen;
}

// The trigger and its water tag come from add_water, and renaming the object leaves that tag in
// place. The depth is fixed at 20.
water_movement& add_sea(Engine& e, glm::vec3 centre, glm::vec2 size_xz, SceneObject* parent) {
    SceneObject& sea = add_water(e, centre, size_xz, 20.0f, parent);
    sea.set_name("sea");
    Material& m = sea.add<MeshRenderer>().material();
    m.color = {0.16f, 0.42f, 0.62f, 1.0f};
    return sea.add<water_movement>();
}

Rotator& make_rotator(SceneObject& prop, AnimationCurve curve, float speed) {
    auto& r = prop.add<Rotator>();
    r.curve = std::move(curve);
    r.speed = speed;
    return r;
}

RotationObject& make_spinner(SceneObject& prop, glm::vec3 degrees_per_frame) {
    auto& r = prop.add<RotationObject>();
    r.xAngle = degrees_per_frame.x;
    r.yAngle = degrees_per_frame.y;
    r.zAngle = degrees_per_frame.z;
    return r;
}

std::filesystem::path cloud_height_map_path() { return data_file("clouds/heightmap.ppm"); }

// Loads the whole file into memory, then walks it with one cursor: header fields first, pixels
// after. Each failure leaves through fail, which accepts a null error pointer.
std::shared_ptr<Texture> read_ppm(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Texture> {
        if (error) *error = file.filename().string() + ": " + why;
        return nullptr;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be read");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Shared by token, number and the pixel loop; each header read moves it on, so the reads must
    // follow the order of the file.
    std::size_t at = 0;
    // Header: "P6", width, height, maxval, separated by white space and # comments.
    auto token = [&]() -> std::string {
        for (;;) {
            while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
            if (at < bytes.size() && bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n') ++at;
                // More white space or another comment may follow, so skipping starts over.
                continue;
            }
            break;
        }
        const std::size_t begin = at;
        while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
        // At the end of the data this is an empty string, which the P6 test and number both
        // reject.
        return bytes.substr(begin, at - begin);
    };
    auto number = [&](long max) -> long {
        const std::string t = token();
        // Six digits at most keep std::stol from overflowing, and the digits-only test rules out
        // signs. With a maximum of 8192, "8192" passes while "0" and "8193" give -1.
        if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos) return -1;
        const long v = std::stol(t);
        return v >= 1 && v <= max ? v : -1;
    };
    if (token() != "P6") return fail("not a binary PPM (P6)");
    // Declarators are initialised from left to right, so the three calls read width, height and
    // maxval in file order.
    const long w = number(8192), h = number(8192), maxval = number(255);
    if (w < 0 || h < 0 || maxval < 0) return fail("bad size or depth in the header");
    // Exactly one byte is skipped: a pixel byte may have the value of a space or newline, and
    // skipping more would shift the picture.
    ++at;  // the one white-space byte before the pixels
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // The first test guards the subtraction, which is unsigned: a file ending right after maxval
    // leaves the cursor one past the size, and the difference would wrap to a huge number.
    if (at > bytes.size() || bytes.size() - at < n * 3) return fail("fewer pixels than the header says");
    auto tex = std::make_shared<Texture>();
    tex->width = static_cast<int>(w);
    tex->height = static_cast<int>(h);
    tex->rgba.resize(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            const auto v = static_cast<unsigned char>(bytes[at + i * 3 + c]);
            // Stretches samples to the full range: with a maxval of 15, 15 becomes 255 and 7
            // becomes 119; with 255 they stay as they are.
            tex->rgba[i * 4 + c] = static_cast<std::uint8_t>(v * 255 / maxval);
        }
        tex->rgba[i * 4 + 3] = 255;
    }
    return tex;
}

}  // namespace nq
