#pragma once
// Putting the mission objects into a level: the trigger volumes and obstacles the aircraft and
// vehicles meet, and the behaviours on the objects a scene builder has made (planes, vehicles,
// crew, props). Models and materials stay the builder's; these add what plays.
#include "mission/body_collided.h"
#include "mission/char_load.h"
#include "mission/char_walk.h"
#include "mission/clouds_generator.h"
#include "mission/level_complete.h"
#include "mission/path_follower.h"
#include "mission/path_follower2.h"
#include "mission/plane_move.h"
#include "mission/player.h"
#include "mission/robot_control.h"
#include "mission/robot_walk.h"
#include "mission/rotation_object.h"
#include "mission/rotator.h"
#include "mission/truck_anim.h"
#include "mission/water_movement.h"
#include "platform/core/engine.h"
#include "platform/core/texture.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace nq {

// Level objects. Positions are world units; a parent keeps them with a level's root.

// A ring flown through: a trigger tagged "checkpoint" filling the ring's drawn opening, its axis the
// object's +z, turned yaw_degrees about world up. A ring of radius r is drawn as a tube of
// ring_tube_share · r around the circle of radius r; the opening is what lies inside the tube.
inline constexpr float ring_tube_share = 0.07f;
inline constexpr float ring_trigger_depth = 2.0f;  // m along the ring's axis
constexpr float ring_opening(float radius) { return (1.0f - ring_tube_share) * radius; }
SceneObject& add_checkpoint_ring(Engine& e, glm::vec3 centre, float yaw_degrees, float radius = 8.0f,
                                 SceneObject* parent = nullptr);
// A checkpoint on the ground (a parking spot, the robot's goal): a trigger box standing on it.
SceneObject& add_checkpoint_pad(Engine& e, glm::vec3 ground_centre, glm::vec3 size, SceneObject* parent = nullptr);
// Water: a trigger tagged "water" whose top is the surface at centre.y.
SceneObject& add_water(Engine& e, glm::vec3 centre, glm::vec2 size_xz, float depth = 20.0f,
                       SceneObject* parent = nullptr);
// A solid obstacle tagged "hurdle" standing on the ground at ground_centre.
SceneObject& add_hurdle(Engine& e, glm::vec3 ground_centre, glm::vec3 size, float yaw_degrees = 0.0f,
                        SceneObject* parent = nullptr);
// Solid static ground whose top is at top_centre.y; walkable ground is marked for the crew.
SceneObject& add_ground(Engine& e, glm::vec3 top_centre, glm::vec3 size, bool walkable, SceneObject* parent = nullptr);
// Waypoint markers "<name> 0", "<name> 1", ... (empty objects), in order.
std::vector<ObjectHandle> add_waypoints(Engine& e, const std::string& name, const std::vector<glm::vec3>& points,
                                        SceneObject* parent = nullptr);

// Behaviours on the builder's objects.

// The flyable aircraft: a kinematic body (its flight model moves it) with a hull box, and Player.
Player& make_player(SceneObject& airplane, glm::vec3 hull_size);
// A vehicle the player drives: a dynamic body with a hull box, and levelComplete.
levelComplete& make_level_complete(SceneObject& vehicle, glm::vec3 hull_size, float mass = 1500.0f);
// A further body that crashes on hurdles and water (its hull box joins the body above it, if any).
BodyCollided& make_body_collided(SceneObject& body, glm::vec3 hull_size);
// The robot pilot: a kinematic capsule that hands over at its checkpoint.
RobotControl& make_robot_control(SceneObject& robot, float radius = 0.4f, float height = 1.8f);
// Waypoint walkers. Figures get an Animator for their walk cycle if they have none.
RobotWalk& make_robot_walk(SceneObject& figure, std::vector<ObjectHandle> path);
TruckAnim& make_truck_anim(SceneObject& truck, std::vector<ObjectHandle> path, std::vector<ObjectHandle> wheels,
                           bool spin_forward);
CharLoad& make_char_load(SceneObject& figure, std::vector<ObjectHandle> path, float speed);
CharWalk& make_char_walk(SceneObject& figure, std::vector<ObjectHandle> path, float speed);
pathFollower& make_path_follower(SceneObject& mover, std::vector<ObjectHandle> path);
// Walks over the navigation mesh with an agent of this speed.
pathFollower2& make_path_follower2(SceneObject& walker, std::vector<ObjectHandle> path, float speed = 2.0f);
PlaneMove& make_plane_move(SceneObject& plane, ObjectHandle target, float speed);

// Ambient motion.

struct CloudFieldSettings {
    glm::vec3 start{0.0f};
    glm::vec3 end{100.0f, 0.0f, 100.0f};
    float density = 2.0f;
    std::vector<ObjectHandle> templates;        // none: three plain hidden cloud shapes are made
    std::shared_ptr<const Texture> height_map;  // none: the game's map from assets/clouds
};
// The generator "Clouds"; it lays the field out at its set-up step.
CloudsGenerator& make_cloud_field(Engine& e, const CloudFieldSettings& settings, SceneObject* parent = nullptr);
// The sea: a plane of water with a scrolling texture over a water trigger of the same size.
water_movement& add_sea(Engine& e, glm::vec3 centre, glm::vec2 size_xz, SceneObject* parent = nullptr);
Rotator& make_rotator(SceneObject& prop, AnimationCurve curve, float speed);
RotationObject& make_spinner(SceneObject& prop, glm::vec3 degrees_per_frame);

// The cloud placement map shipped with the game (made by scripts/make-cloud-heightmap).
std::filesystem::path cloud_height_map_path();
// A binary PPM (P6, 8 bits a channel) as an opaque texture; null, with the reason in *error,
// when the file is missing or malformed.
std::shared_ptr<Texture> read_ppm(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace nq
