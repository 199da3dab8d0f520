/*
 * Assembles vehicles, their on-screen controls and their chase cameras from engine components. The
 * control builders return handles, which the vehicle builders store in the controllers, so a scene
 * makes the controls first. The cameras come last, because the framing depends on which controller
 * the target carries. Nothing is kept here between calls: the created objects and the returned
 * handles hold all the state.
 */
#include "content/vehicle_objects.h"

#include "content/planes/plane_model.h"
#include "menu/flying_settings.h"
#include "session/saved_state.h"
#include "mission/character_animation.h"

#include "platform/core/components.h"
#include "platform/ui/widgets.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/car_engine_sound.h"
#include "platform/vehicles/car_user_control.h"
#include "platform/vehicles/chase_camera.h"
#include "platform/vehicles/flight_controller.h"
#include "platform/vehicles/flight_model.h"
#include "platform/vehicles/robot_mover.h"
#include "platform/vehicles/vehicle_controller.h"

namespace nq {
namespace {

// White at 55% opacity, so the view shows through the controls.
const glm::vec4 kControlColour{1.0f, 1.0f, 1.0f, 0.55f};

// A widget anchored to a corner of its parent: `anchor` and `pivot` both at that corner.
SceneObject& corner_widget(Engine& engine, const std::string& name, SceneObject& parent, glm::vec2 corner,
                           glm::vec2 offset, glm::vec2 size, Shape shape) {
    SceneObject& o = engine.create(name, &parent);
    Widget& w = o.add<Widget>();
    // With both points at the corner, the offset is the gap to the parent's edges. At corner {1,
    // 1} an offset of {-60, -50} leaves 60 units free on the right and 50 below, so right-hand and
    // bottom offsets are negative.
    w.anchor = corner;
    w.pivot = corner;
    w.offset = offset;
    w.size = size;
    Image& img = o.add<Image>();
    img.shape = shape;
    img.color = kControlColour;
    return o;
}

// The fixed size of 130 by 130 is what the offsets in the two button layouts below are spaced for;
// a change here means moving those too.
ObjectHandle hold_button(Engine& engine, const std::string& name, SceneObject& parent, glm::vec2 corner,
                         glm::vec2 offset, Shape shape, const std::string& operation) {
    SceneObject& o = corner_widget(engine, name, parent, corner, offset, {130.0f, 130.0f}, shape);
    Button& b = o.add<Button>();
    b.operation = operation;
    b.focusable = false;  // held while the keys and the stick drive: the arrows never land on it
    return o;
}

SoundSource& engine_loop(SceneObject& vehicle, const char* clip) {
    SoundSource& s = vehicle.add<SoundSource>();
    s.clip = clip;
    s.loop = true;
    return s;
}

// Flying and taxiing planes both choose their clip here, so one plane sounds the same on the
// ground and in the air.
const char* plane_engine_clip(const PlaneRecord& plane) {
    return airframe_is_jet(plane.airframe) ? "engine_jet" : "engine_prop";
}

}  // namespace

// The airspeed readout is left empty in the result: a caller whose screen has one fills it in
// before passing the widgets to make_flying_plane.
FlightControlWidgets make_flight_controls(Engine& engine, SceneObject& canvas) {
    FlightControlWidgets out;
    SceneObject& stick =
        corner_widget(engine, "AirpalneJoyStick", canvas, {0.0f, 1.0f}, {50.0f, -50.0f}, {240.0f, 240.0f}, Shape::ring);
    stick.add<Joystick>();
    out.joystick = stick;
    SceneObject& bar =
        corner_widget(engine, "AirplaneBar", canvas, {1.0f, 1.0f}, {-60.0f, -50.0f}, {80.0f, 300.0f}, Shape::rounded);
    bar.add<ScrollBar>().vertical = true;
    out.throttle_bar = bar;
    return out;
}

DriveControlWidgets make_drive_canvas(Engine& engine, const std::string& name, bool canvas_enabled,
                                      SceneObject* parent) {
    DriveControlWidgets out;
    SceneObject& root = engine.create(name, parent);
    // Only the Canvas component is switched off. The buttons under it are made either way, so the
    // returned handles can be wired up before the canvas is enabled.
    root.add<Canvas>().set_enabled(canvas_enabled);
    out.canvas = root;
    const glm::vec2 bottom_left{0.0f, 1.0f}, bottom_right{1.0f, 1.0f};
    // Left covers 40 to 170 from the left edge and right starts at 200, a gap of 30. The pair on
    // the other side mirrors this, with accelerate nearest the edge.
    out.buttons.left = hold_button(engine, "LeftButton", root, bottom_left, {40.0f, -50.0f}, Shape::arrow_left, "left");
    out.buttons.right =
        hold_button(engine, "RightButton", root, bottom_left, {200.0f, -50.0f}, Shape::arrow_right, "right");
    out.buttons.back =
        hold_button(engine, "BrakeButton", root, bottom_right, {-200.0f, -50.0f}, Shape::triangle_down, "brake");
    out.buttons.forward =
        hold_button(engine, "AccelerateButton", root, bottom_right, {-40.0f, -50.0f}, Shape::triangle_up, "accelerate");
    return out;
}

DirectionButtons make_robot_buttons(Engine& engine, SceneObject& canvas) {
    const glm::vec2 corner{0.0f, 1.0f};
    DirectionButtons b;
    // The four form a cross with gaps of 10: left covers 40 to 170 across, forward and back 180 to
    // 310, right 320 to 450. Upwards, back covers 40 to 170, the turn buttons 180 to 310 and
    // forward 320 to 450.
    b.forward = hold_button(engine, "RobotForward", canvas, corner, {180.0f, -320.0f}, Shape::triangle_up, "walk");
    b.back = hold_button(engine, "RobotBack", canvas, corner, {180.0f, -40.0f}, Shape::triangle_down, "back");
    b.left = hold_button(engine, "RobotLeft", canvas, corner, {40.0f, -180.0f}, Shape::triangle_left, "turn left");
    b.right = hold_button(engine, "RobotRight", canvas, corner, {320.0f, -180.0f}, Shape::triangle_right, "turn right");
    return b;
}

SceneObject& make_flying_plane(Engine& engine, const std::string& name, const PlaneRecord& record,
                               const FlightControlWidgets& controls, SceneObject* parent) {
    SceneObject& plane = engine.create(name, parent);
    engine_loop(plane, plane_engine_clip(record));
    FlightController& fc = plane.add<FlightController>();
    fc.params = flight_params(record.flight);
    fc.joystick = controls.joystick;
    fc.throttle_bar = controls.throttle_bar;
    // The altitude readout is given by name but the airspeed one by reference, so a label with
    // another name would not match this.
    fc.altitude_readout = "t_altitude";
    fc.airspeed_readout = controls.airspeed;
    // The player's flying settings, as the settings' FLYING card keeps them.
    if (engine.has_prefs()) {
        // Only a stored 1 inverts the pitch; any other value leaves it normal. Both settings are
        // copied once, as the plane is made, and without preferences the controller keeps its own
        // defaults.
        fc.controls.invert_pitch = saved::read(engine.prefs(), saved::InvertPitch) == 1;
        fc.controls.sensitivity = stored_sensitivity(saved::read(engine.prefs(), saved::ControlSensitivity));
    }
    return plane;
}

// The record supplies just the engine clip and the gear height. The other driving parameters stay
// at CarController's defaults, so planes do not differ in them here.
SceneObject& make_taxiing_plane(Engine& engine, const std::string& name, const PlaneRecord& record,
                                const DirectionButtons& buttons, SceneObject* parent) {
    SceneObject& plane = engine.create(name, parent);
    engine_loop(plane, plane_engine_clip(record));
    // Input first, so the driving steps on this frame's input.
    plane.add<CarUserControl>().buttons = buttons;
    CarController& car = plane.add<CarController>();
    car.params.ride_height = record.flight.gear_height;
    plane.add<CarEngineSound>();
    return plane;
}

SceneObject& make_ground_vehicle(Engine& engine, const std::string& name, GroundVehicleKind kind,
                                 const DirectionButtons& buttons, SceneObject* parent) {
    SceneObject& vehicle = engine.create(name, parent);
    engine_loop(vehicle, "truck_engine");
    // Unlike a taxiing plane, the buttons go straight into the controller, with no separate input
    // component. The kind changes the parameters alone; the engine clip is shared.
    VehicleController& vc = vehicle.add<VehicleController>();
    vc.params = ground_vehicle_params(kind);
    vc.buttons = buttons;
    return vehicle;
}

RobotMover& add_robot_walk(SceneObject& robot, const DirectionButtons& buttons) {
    // An Animator already on the figure keeps its settings; play_track is turned off only on one
    // added here.
    if (!robot.get<Animator>()) robot.add<Animator>().play_track = false;
    RobotMover& mover = robot.add<RobotMover>();
    mover.buttons = buttons;
    // The walk cycle switches where the player's controls start and stop the robot.
    Ref<CharacterAnimation> walk_cycle(&robot.add<CharacterAnimation>());
    // The mover stores this function, which may outlive the CharacterAnimation. It therefore holds
    // a Ref and not a bare pointer, and does nothing once get() returns null.
    mover.walk_switch = [walk_cycle](bool on) {
        if (CharacterAnimation* c = walk_cycle.get()) on ? c->startWalk() : c->EndWalk();
    };
    return mover;
}

CameraRig make_chase_camera(Engine& engine, const std::string& name, SceneObject& target, bool follow_on,
                            int priority) {
    CameraRig rig;
    // The holder has no parent and the vehicle is only the chase target, so the camera does not
    // hang under the vehicle in the object tree.
    SceneObject& holder = engine.create(name + "Parent");
    SceneObject& cam = engine.create(name, &holder);
    cam.add<Camera>().priority = priority;
    ChaseCamera& chase = cam.add<ChaseCamera>();
    chase.target = target;
    // Tested once, here: a flying plane must already have its FlightController, or it gets the
    // ground framing. A taxiing plane has none and is framed like a truck.
    if (!target.get<FlightController>()) {  // ground vehicles: closer and lower
        chase.offset = {0.0f, 4.0f, -12.0f};
        chase.look_ahead = 8.0f;
    }
    // This switches the following only; the Camera beside it is left as it was added.
    chase.set_enabled(follow_on);
    rig.parent = holder;
    rig.camera = cam;
    return rig;
}

}  // namespace nq
