// The mission objects on what the player moves: Player on every flyable plane, levelComplete on
// every taxiable plane and on the tanker and the pickup, BodyCollided on their wings and tanks, and
// RobotControl on the robot. The player's vehicles are kinematic bodies: their controllers own the
// pose, physics only reports what they touch.
#include "content/gameplay/gameplay_scene.h"
#include "content/mission_objects.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/car_engine_sound.h"
#include "platform/vehicles/car_user_control.h"
#include "platform/vehicles/vehicle_controller.h"

#include <string>

namespace nq {

namespace {

ParticleEffect& effect(Engine& e, SceneObject& vehicle, const char* name, ParticleKind kind) {
    if (SceneObject* o = vehicle.find_child(name))
        if (auto* fx = o->get<ParticleEffect>()) return *fx;
    auto& fx = e.create(name, &vehicle).add<ParticleEffect>();
    fx.kind = kind;
    return fx;
}

// A kinematic body with a hull box centred `centre` above the object's origin.
void kinematic_hull(SceneObject& vehicle, glm::vec3 size, glm::vec3 centre) {
    if (!vehicle.get<RigidBody>()) vehicle.add<RigidBody>().kinematic = true;
    vehicle.add<Collider>().set_box(size, centre);
}

// The fields levelComplete reads, the same objects for every vehicle that carries one.
void finish_objects(levelComplete& lc, const GameplayScene& s) {
    const GameplayLevels& l = s.levels;
    lc.standPlane = l.stand_plane;
    lc.truckAnimFrwd = l.truck_forward;
    lc.truckAnimBack = l.truck_back;
    lc.charLand = l.crew;
    lc.l7Truck = l.cargo_truck;
    lc.driveCanvas = s.hud.vehicle_controls;
    lc.l7CutScene = l.cargo_cut_scene;
    lc.t_checkpoint = s.hud.checkpoint_text;
    lc.m_checkpoint = s.hud.chime;
}

// A ground vehicle's finish and crash detection; `load` is the box of what it carries, over its hull.
void ground_vehicle(Engine& e, SceneObject& v, glm::vec3 hull, glm::vec3 load_at, glm::vec3 load, ObjectHandle camera,
                    const GameplayScene& s) {
    kinematic_hull(v, hull, {0.0f, hull.y * 0.5f, 0.0f});
    ParticleEffect& blast = effect(e, v, "blastParticle", ParticleKind::explosion);
    auto& lc = v.add<levelComplete>();
    finish_objects(lc, s);
    lc.camera_parent = camera;
    lc.driveCamera = camera;
    lc.blastParticle = &blast;
    lc.blastSound = s.hud.blast;
    lc.starParticle = &effect(e, v, "starParticle", ParticleKind::sparkle);
    // The tanker's and the pickup's controller is one component with the three parts.
    Component* controller = v.get<VehicleController>();
    lc.engineSound = lc.carDrive = lc.userControl = controller;
    // The load it carries counts as a part of its own.
    SceneObject& part = e.create("load_body", &v);
    part.set_local_position(load_at);
    BodyCollided& tank = make_body_collided(part, load);
    tank.blastParticle = &blast;
    tank.blastSound = s.hud.blast;
}

}  // namespace

void wire_gameplay_mission(Engine& engine, const GameplayScene& s) {
    const GameplayPlanes& p = s.planes;
    const GameplayHud& h = s.hud;
    for (std::size_t i = 0; i < p.fly.size(); ++i) {
        SceneObject& fly = *p.fly[i].get();
        ParticleEffect& blast = effect(engine, fly, "blastParticle", ParticleKind::explosion);
        Player& player = make_player(fly, plane_hull(p.records[i]));
        player.air_camera = p.fly_camera_rig[i];
        player.flyCutScene = p.fly_away_cut_scene;
        player.landCutScene = p.land_cut_scene;
        player.t_checkpoint = h.checkpoint_text;
        player.blastParticle = &blast;
        player.blastSound = h.blast;
        player.m_checkpoint = h.chime;
        player.starParticle = &effect(engine, fly, "starParticle", ParticleKind::sparkle);
        BodyCollided& wing = make_body_collided(*p.fly_wing[i].get(), plane_wing(p.records[i]));
        wing.blastParticle = &blast;
        wing.blastSound = h.blast;
        const PlanePart tail_part = plane_tail(p.records[i]);
        SceneObject& tail_object = engine.create("tail_body", &fly);
        tail_object.set_local_position(tail_part.centre);
        BodyCollided& tail = make_body_collided(tail_object, tail_part.size);
        tail.blastParticle = &blast;
        tail.blastSound = h.blast;

        SceneObject& drive = *p.drive[i].get();
        kinematic_hull(drive, plane_hull(p.records[i]), glm::vec3(0.0f));
        ParticleEffect& drive_blast = effect(engine, drive, "blastParticle", ParticleKind::explosion);
        auto& lc = drive.add<levelComplete>();
        finish_objects(lc, s);
        lc.camera_parent = p.drive_camera_rig[i];
        lc.driveCamera = p.drive_camera[i];
        lc.blastParticle = &drive_blast;
        lc.blastSound = h.blast;
        lc.starParticle = &effect(engine, drive, "starParticle", ParticleKind::sparkle);
        lc.engineSound = drive.get<CarEngineSound>();
        lc.carDrive = drive.get<CarController>();
        lc.userControl = drive.get<CarUserControl>();
        BodyCollided& drive_wing = make_body_collided(*p.drive_wing[i].get(), plane_wing(p.records[i]));
        drive_wing.blastParticle = &drive_blast;
        drive_wing.blastSound = h.blast;
    }
    ground_vehicle(engine, *s.levels.tanker.get(), {2.5f, 3.0f, 8.5f}, {0.0f, 2.0f, -1.2f}, {2.3f, 2.2f, 5.0f},
                   s.levels.vehicle_cam, s);
    ground_vehicle(engine, *s.levels.pickup.get(), {2.0f, 1.8f, 5.0f}, {0.0f, 1.3f, -1.3f}, {1.8f, 0.9f, 2.2f},
                   s.levels.level7_vehicle_cam, s);

    RobotControl& robot = make_robot_control(*s.levels.robot.get());
    robot.l1Cam1Anim = s.cutscenes.cam1;
}

}  // namespace nq
