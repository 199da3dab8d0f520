/*
 * Models the airfield's service vehicles out of boxes, cylinders, struts and one lofted tank. Each
 * make_ function fetches a body mesh, built on first use and then shared, and passes it to
 * assemble, which puts it on a root object and adds the wheels as separate children so they can
 * turn. Wheel children are recognised later by their name prefix, so the names given in assemble
 * and the search in vehicle_wheels must agree. Bodies are modelled with the front toward +z and
 * the ground at y = 0, and small offsets lift lamps, glass and trim off the panels behind them.
 */
#include "content/models/vehicle_models.h"

#include "content/models/mesh_kit.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"

#include <array>
#include <map>

namespace nq {

namespace {

using glm::vec3;
using glm::vec4;

const vec4 tyre = hex_color(0x2a2c31);
const vec4 rim = hex_color(0xc8ccd2);
const vec4 chassis = hex_color(0x3a3e45);
const vec4 glass = hex_color(0x2e4a66);
const vec4 lamp = hex_color(0xfff3c4);
const vec4 tail_lamp = hex_color(0xd9312b);
const vec4 bumper = hex_color(0x2f3237);
const vec4 beacon = hex_color(0xffa51f);

// A tyre with a rim and five wheel nuts on both faces, so a turn of the wheel shows.
SharedMesh wheel_mesh(float radius) {
    static std::map<int, SharedMesh> cache;
    // Keys are whole centimetres, so 0.45 m becomes 45. The mesh itself uses the radius as passed,
    // so the first radius to reach a key decides the size for later ones that round to it.
    const int key = static_cast<int>(radius * 100.0f + 0.5f);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const float width = radius * 0.7f;
    MeshData m;
    // Cylinders stand along y; the 90 degree roll lays the axis along x, the direction of the
    // axle. The rim is 2 cm wider than the tyre in total and so shows 1 cm proud on each face
    // instead of lying in the same plane.
    append(m, make_cylinder(radius, width, 16), pose_matrix({}, {0, 0, 90}), tyre);
    append(m, make_cylinder(radius * 0.6f, width + 0.02f, 12), pose_matrix({}, {0, 0, 90}), rim);
    for (int i = 0; i < 5; ++i) {
        // The nuts sit 72 degrees apart at 0.35 of the radius, well inside the rim's 0.6. Their
        // boxes reach 4 cm beyond the tyre's face, 3 cm beyond the rim's.
        const float a = 6.2831853f * static_cast<float>(i) / 5.0f;
        for (float s : {1.0f, -1.0f})
            append(
                m, make_box({0.02f, radius * 0.07f, radius * 0.07f}),
                pose_matrix({s * (width * 0.5f + 0.02f), std::sin(a) * radius * 0.35f, std::cos(a) * radius * 0.35f}),
                chassis);
    }
    return cache[key] = share_mesh(std::move(m));
}

// A cab with its front at z_front: windscreen, side windows, lamps, bumper and a roof beacon.
void add_cab(MeshData& m, float z_front, float length, float half_width, float height, vec4 paint) {
    // Boxes take half sizes, so the cab's middle lies half its length behind the front.
    const float z = z_front - length * 0.5f;
    // Half height and centre are chosen so that the cab always runs from y = 0.6 up to `height`:
    // at 2.5 the centre is 1.55 and the half height 0.95. The height must be above 0.6. The floor
    // at 0.6 dips into the chassis, whose top is at 0.78, so no gap shows.
    append(m, make_box({half_width, height * 0.5f - 0.3f, length * 0.5f}), pose_matrix({0.0f, height * 0.5f + 0.3f, z}),
           paint);
    append(m, make_box({half_width - 0.08f, height * 0.19f, 0.03f}),
           pose_matrix({0.0f, height * 0.72f, z_front + 0.01f}), glass);
    // Window heights follow the cab's height, but the lamps stay at 0.95 m and the bumper at 0.62
    // m, level with the chassis, on every vehicle that uses this cab.
    for (float s : {1.0f, -1.0f}) {
        append(m, make_box({0.03f, height * 0.16f, length * 0.3f}),
               pose_matrix({s * (half_width + 0.005f), height * 0.72f, z + 0.1f}), glass);
        append(m, make_box({0.14f, 0.08f, 0.03f}), pose_matrix({s * (half_width - 0.25f), 0.95f, z_front + 0.02f}),
               lamp);
    }
    append(m, make_box({half_width + 0.05f, 0.14f, 0.12f}), pose_matrix({0.0f, 0.62f, z_front + 0.06f}), bumper);
    append(m, make_cylinder(0.1f, 0.12f, 10), pose_matrix({0.0f, height + 0.06f, z}), beacon);
}

void add_chassis(MeshData& m, float z_from, float z_to, float half_width) {
    // z_from must be the rear end and z_to the front, or the half length turns negative.
    append(m, make_box({half_width, 0.16f, (z_to - z_from) * 0.5f}), pose_matrix({0.0f, 0.62f, (z_from + z_to) * 0.5f}),
           chassis);
}

void add_tail_lamps(MeshData& m, float z_back, float half_width) {
    // z_back is the body's rearmost face; the lamps reach from 1 cm inside it to 5 cm behind it.
    for (float s : {1.0f, -1.0f})
        append(m, make_box({0.12f, 0.07f, 0.03f}), pose_matrix({s * (half_width - 0.2f), 0.85f, z_back - 0.02f}),
               tail_lamp);
}

SceneObject& assemble(Engine& engine, SharedMesh body, SceneObject* parent, std::string name, float radius,
                      float half_track, std::initializer_list<float> axles) {
    SceneObject& root = engine.create(std::move(name), parent);
    root.add<MeshRenderer>().mesh = std::move(body);
    // One mesh serves all the wheels of a vehicle, and any other vehicle with the same wheel size.
    const SharedMesh wheel = wheel_mesh(radius);
    int axle = 0;
    for (float z : axles) {
        // Axles must be listed from front to rear, as the name comes from the position in the list
        // and not from z. The tanker's three give f, m and r; a single axle counts as front. With
        // four or more, the middle axles would share their names.
        const char* row = axle == 0 ? "f" : (axle + 1 == static_cast<int>(axles.size()) ? "r" : "m");
        for (float s : {1.0f, -1.0f}) {
            SceneObject& w = engine.create(std::string("wheel_") + row + (s > 0 ? "l" : "r"), &root);
            // The hub sits one radius up, so the tyre touches y = 0. With the nose along +z and y
            // up, +x is the left side, hence "l" for positive s. The wheel's origin is its centre,
            // so turning it about local x rolls it in place.
            w.set_local_position({s * half_track, radius, z});
            w.add<MeshRenderer>().mesh = wheel;
        }
        ++axle;
    }
    return root;
}

struct Livery {
    std::uint32_t cab, box, stripe;
};
// Needs one entry for each of the truck_variants, which also sizes the cache of bodies.
constexpr Livery truck_liveries[] = {
    {0xf4f4f0, 0xf4f4f0, 0x2f6fb3}, {0xf2c12e, 0xeeeeea, 0x3a9d5d}, {0xd8483b, 0xf0efe9, 0xd8483b}};
constexpr int truck_variants = 3;

SharedMesh truck_body(int variant) {
    static std::array<SharedMesh, truck_variants> cache;
    // The variant is used as an index unchecked here; make_service_truck has wrapped it by then.
    SharedMesh& c = cache[static_cast<std::size_t>(variant)];
    if (c) return c;
    const Livery& l = truck_liveries[variant];
    MeshData m;
    add_chassis(m, -3.1f, 3.0f, 0.95f);
    add_cab(m, 3.2f, 1.7f, 1.15f, 2.5f, hex_color(l.cab));
    // The box spans z = -3.15 to 1.45, which leaves 5 cm to the cab's back at 1.5. The rear door
    // and the lamps below are placed from that same -3.15.
    append(m, make_box({1.2f, 1.2f, 2.3f}), pose_matrix({0.0f, 2.15f, -0.85f}), hex_color(l.box));
    for (float s : {1.0f, -1.0f})
        append(m, make_box({0.02f, 0.22f, 2.2f}), pose_matrix({s * 1.205f, 2.0f, -0.85f}), hex_color(l.stripe));
    append(m, make_box({1.1f, 1.0f, 0.03f}), pose_matrix({0.0f, 2.1f, -3.16f}), hex_color(0xc9cdd3));  // rear door
    add_tail_lamps(m, -3.15f, 1.2f);
    return c = share_mesh(std::move(m));
}

SharedMesh tanker_body() {
    static SharedMesh c;
    if (c) return c;
    const vec4 white = hex_color(0xf3f3ef), red = hex_color(0xd23b30), steel = hex_color(0x9aa0a8);
    MeshData m;
    add_chassis(m, -4.2f, 3.9f, 0.95f);
    add_cab(m, 4.3f, 1.8f, 1.2f, 2.6f, red);
    // The slightly smaller first and last rings give the tank rounded shoulders before its flat
    // ends. Rings have to run along +z.
    MeshData tank = make_loft(
        {{-4.0f, 0.9f, 0.75f, 0.0f}, {-3.8f, 1.15f, 1.0f, 0.0f}, {2.1f, 1.15f, 1.0f, 0.0f}, {2.3f, 0.9f, 0.75f, 0.0f}},
        20);
    // The tank is painted before it joins the body, because paint_quads relies on the triangle
    // order make_loft produces. Heights are therefore in the tank's own frame: -0.25 to 0.2
    // becomes 1.70 to 2.15 once it is raised by 1.95. The test on x keeps the stripe to the
    // flanks. Inside the lambda, c is a quad's centre and hides the cached mesh.
    paint_quads(tank, [=](vec3 c, vec3) { return c.y > -0.25f && c.y < 0.2f && std::abs(c.x) > 0.8f ? red : white; });
    append(m, tank, pose_matrix({0.0f, 1.95f, 0.0f}));
    for (float s : {1.0f, -1.0f}) {
        // The tank's top is at 1.95 + 1.0 = 2.95, where the posts start; they end at 3.2, the
        // height of the rails.
        append_strut(m, {s * 0.5f, 3.2f, -3.6f}, {s * 0.5f, 3.2f, 2.0f}, 0.025f, steel);
        for (float z : {-3.4f, -1.4f, 0.6f}) append_strut(m, {s * 0.5f, 2.95f, z}, {s * 0.5f, 3.2f, z}, 0.025f, steel);
    }
    append(m, make_box({0.45f, 0.03f, 2.6f}), pose_matrix({0.0f, 2.97f, -0.8f}), steel);              // walkway
    append(m, make_cylinder(0.35f, 0.6f, 14), pose_matrix({0.0f, 1.05f, -4.0f}, {0, 0, 90}), steel);  // hose reel
    // The hose's outer radius, 0.3 + 0.06, is 1 cm more than the drum's 0.35, so it shows as a
    // band around it.
    append(m, make_torus(0.3f, 0.06f, 14, 6), pose_matrix({0.0f, 1.05f, -4.0f}, {0, 0, 90}), hex_color(0x222326));
    add_tail_lamps(m, -4.25f, 1.1f);
    return c = share_mesh(std::move(m));
}

SharedMesh pickup_body() {
    static SharedMesh c;
    if (c) return c;
    const vec4 paint = hex_color(0x3f7fd0), trim = hex_color(0xe7e9ec);
    MeshData m;
    add_chassis(m, -2.5f, 2.5f, 0.8f);
    append(m, make_box({0.9f, 0.35f, 0.55f}), pose_matrix({0.0f, 1.05f, 2.05f}), paint);  // bonnet
    append(m, make_box({0.92f, 0.6f, 0.75f}), pose_matrix({0.0f, 1.3f, 0.75f}), paint);   // cab
    // The negative pitch leans the top of the windscreen back, over the cab's front face at z =
    // 1.5.
    append(m, make_box({0.86f, 0.2f, 0.03f}), pose_matrix({0.0f, 1.62f, 1.51f}, {-20.0f, 0, 0}), glass);
    for (float s : {1.0f, -1.0f}) {
        append(m, make_box({0.02f, 0.18f, 0.55f}), pose_matrix({s * 0.925f, 1.6f, 0.8f}), glass);
        append(m, make_box({0.12f, 0.07f, 0.03f}), pose_matrix({s * 0.6f, 1.1f, 2.61f}), lamp);
        append(m, make_box({0.06f, 0.3f, 1.15f}), pose_matrix({s * 0.86f, 1.05f, -1.25f}), paint);  // bed sides
    }
    append(m, make_box({0.92f, 0.06f, 1.2f}), pose_matrix({0.0f, 0.8f, -1.25f}), hex_color(0x3a3d42));  // bed floor
    append(m, make_box({0.92f, 0.3f, 0.05f}), pose_matrix({0.0f, 1.05f, -2.43f}), paint);               // tailgate
    append(m, make_box({0.95f, 0.1f, 0.1f}), pose_matrix({0.0f, 0.7f, 2.6f}), trim);
    append(m, make_box({0.95f, 0.1f, 0.1f}), pose_matrix({0.0f, 0.7f, -2.5f}), trim);
    add_tail_lamps(m, -2.48f, 0.95f);
    return c = share_mesh(std::move(m));
}

SharedMesh crate_mesh() {
    static SharedMesh c;
    if (c) return c;
    const vec4 wood = hex_color(0xc08a4a), slat = hex_color(0x8f6233);
    MeshData m;
    // The crate's origin is at the middle of its base, so make_pickup can place it by the height
    // it rests at. The slats are 1 cm larger on each side and stand out from the wood.
    append(m, make_box({0.35f, 0.3f, 0.35f}), pose_matrix({0.0f, 0.3f, 0.0f}), wood);
    for (float y : {0.08f, 0.52f}) append(m, make_box({0.36f, 0.04f, 0.36f}), pose_matrix({0.0f, y, 0.0f}), slat);
    return c = share_mesh(std::move(m));
}

SharedMesh stand_body() {
    static SharedMesh c;
    if (c) return c;
    const vec4 white = hex_color(0xf2f2ee), yellow = hex_color(0xf2c12e), grey = hex_color(0x8b9097);
    MeshData m;
    add_chassis(m, -3.0f, 2.8f, 0.95f);
    add_cab(m, 3.0f, 1.4f, 1.1f, 2.1f, white);
    // Stairs rise from the back to a platform over the cab that meets a plane's door.
    const int steps = 12;
    const float z0 = -2.9f, y0 = 1.0f, z1 = 1.1f, y1 = 3.2f;
    for (int i = 0; i < steps; ++i) {
        // Dividing by steps - 1 puts the first tread exactly at the foot and the last at the
        // platform: 11 rises of 0.2 m over a run of 4 m.
        const float t = static_cast<float>(i) / static_cast<float>(steps - 1);
        append(m, make_box({0.6f, 0.04f, 0.16f}), pose_matrix({0.0f, y0 + (y1 - y0) * t, z0 + (z1 - z0) * t}), grey);
    }
    for (float s : {1.0f, -1.0f}) {
        append_strut(m, {s * 0.64f, y0 - 0.1f, z0}, {s * 0.64f, y1 - 0.05f, z1}, 0.06f, yellow);  // stringer
        append_strut(m, {s * 0.68f, y0 + 0.9f, z0}, {s * 0.68f, y1 + 0.9f, z1}, 0.035f, yellow);  // hand rail
        for (int i = 0; i < 4; ++i) {
            const float t = static_cast<float>(i) / 3.0f;
            // Posts follow the same slope as the treads. Their 0.9 m length equals the hand rail's
            // height above that slope, so the two numbers must change together.
            const vec3 base{s * 0.66f, y0 + (y1 - y0) * t, z0 + (z1 - z0) * t};
            append_strut(m, base, base + vec3(0.0f, 0.9f, 0.0f), 0.03f, yellow);
        }
        append_strut(m, {s * 0.6f, 0.75f, -1.5f}, {s * 0.6f, 1.55f, -1.2f}, 0.07f, grey);  // support legs
        append_strut(m, {s * 0.6f, 0.75f, 1.0f}, {s * 0.6f, 3.05f, 1.2f}, 0.07f, grey);
        append_strut(m, {s * 0.68f, y1 + 0.9f, z1}, {s * 0.68f, y1 + 0.9f, z1 + 1.4f}, 0.035f, yellow);
    }
    // Its underside is at 3.14 m, clear of the beacon on the 2.1 m cab, which ends at 2.22. It
    // starts 5 cm behind the top of the stairs, so the last tread meets it.
    append(m, make_box({0.75f, 0.06f, 0.75f}), pose_matrix({0.0f, y1, z1 + 0.7f}), grey);  // platform
    add_tail_lamps(m, -3.05f, 1.0f);
    return c = share_mesh(std::move(m));
}

}  // namespace

SceneObject& make_service_truck(Engine& engine, int variant, SceneObject* parent, std::string name) {
    // Brings any variant into 0..2, negative ones included: -1 becomes 2.
    const int v = ((variant % truck_variants) + truck_variants) % truck_variants;
    return assemble(engine, truck_body(v), parent, std::move(name), 0.45f, 1.0f, {2.3f, -1.9f});
}

SceneObject& make_fuel_tanker(Engine& engine, SceneObject* parent, std::string name) {
    // The numbers are wheel radius, half the distance between left and right wheels, and the
    // axles' z positions.
    return assemble(engine, tanker_body(), parent, std::move(name), 0.5f, 1.0f, {3.3f, -1.7f, -3.0f});
}

SceneObject& make_pickup(Engine& engine, SceneObject* parent, std::string name) {
    SceneObject& root = assemble(engine, pickup_body(), parent, std::move(name), 0.4f, 0.85f, {1.7f, -1.6f});
    // The height of 0.83 lies between the bed floor's middle (0.8) and its top (0.86), so the
    // crates sink 3 cm in and no gap shows beneath them. Below, they are turned by -12, 5 and 22
    // degrees to look loosely loaded.
    const vec3 spots[] = {{0.4f, 0.83f, -0.7f}, {-0.38f, 0.83f, -0.9f}, {0.05f, 0.83f, -1.8f}};
    for (int i = 0; i < 3; ++i) {
        SceneObject& box = engine.create("cargo_" + std::to_string(i + 1), &root);
        box.set_local_position(spots[i]);
        box.set_local_euler_angles({0.0f, static_cast<float>(i) * 17.0f - 12.0f, 0.0f});
        box.add<MeshRenderer>().mesh = crate_mesh();
    }
    return root;
}

SceneObject& make_stand_vehicle(Engine& engine, SceneObject* parent, std::string name) {
    return assemble(engine, stand_body(), parent, std::move(name), 0.42f, 0.95f, {2.2f, -2.1f});
}

std::vector<SceneObject*> vehicle_wheels(const SceneObject& vehicle) {
    std::vector<SceneObject*> out;
    // Searching backwards from position 0 can match only at the start of the name, so the pickup's
    // "cargo_" children are passed over. Only direct children are looked at, and a renamed wheel
    // is no longer found. The pointers do not keep the wheels alive.
    for (SceneObject* c : vehicle.children())
        if (c->name().rfind("wheel_", 0) == 0) out.push_back(c);
    return out;
}

}  // namespace nq
