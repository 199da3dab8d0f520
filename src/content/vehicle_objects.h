#pragma once
// The player's vehicles and their on-screen controls, put in place by a scene builder: a flyable
// plane, a taxiing plane, the fuel tanker, the pickup, the robot's walk, their chase cameras, and the
// joystick, throttle bar and hold buttons that drive them. Objects are made shown and carry no model:
// the caller parents the meshes under them, hides what starts hidden and wires the session's fields.
#include "content/planes/plane_record.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "platform/vehicles/ground_vehicle_model.h"
#include "platform/vehicles/player_controls.h"

#include <string>

namespace nq {

class RobotMover;

struct FlightControlWidgets {
    ObjectHandle joystick;      // "AirpalneJoyStick", bottom left
    ObjectHandle throttle_bar;  // "AirplaneBar", a vertical scroll bar, bottom right
    Ref<TextLabel> airspeed;    // the airspeed readout beside the altitude, when the screen has one
};
// Under `canvas` (an object carrying a Canvas, or a widget inside one).
FlightControlWidgets make_flight_controls(Engine& engine, SceneObject& canvas);

struct DriveControlWidgets {
    ObjectHandle canvas;       // carries the Canvas
    DirectionButtons buttons;  // left and right at the bottom left, brake and accelerate at the bottom right
};
// A canvas of four hold buttons: "AirPlaneDriveCanvas" for the taxiing planes, "VehicleCanvas" (made with
// its canvas disabled, as the session enables it) for the tanker and the pickup.
DriveControlWidgets make_drive_canvas(Engine& engine, const std::string& name, bool canvas_enabled = true,
                                      SceneObject* parent = nullptr);

// The robot's four buttons (forward, back, turn left, turn right) at the bottom left of `canvas`.
DirectionButtons make_robot_buttons(Engine& engine, SceneObject& canvas);

// A plane that flies (FlightController and its engine sound).
SceneObject& make_flying_plane(Engine& engine, const std::string& name, const PlaneRecord& plane,
                               const FlightControlWidgets& controls, SceneObject* parent = nullptr);
// A plane that taxis (the three components CarUserControl, CarController, CarEngineSound), its origin at
// the flying plane's gear height so that the same model serves both.
SceneObject& make_taxiing_plane(Engine& engine, const std::string& name, const PlaneRecord& plane,
                                const DirectionButtons& buttons, SceneObject* parent = nullptr);
// The fuel tanker or the pickup (VehicleController and its engine sound).
SceneObject& make_ground_vehicle(Engine& engine, const std::string& name, GroundVehicleKind kind,
                                 const DirectionButtons& buttons, SceneObject* parent = nullptr);
// Lets the player walk an existing robot figure from its buttons and the keys.
RobotMover& add_robot_walk(SceneObject& robot, const DirectionButtons& buttons);

struct CameraRig {
    ObjectHandle parent;  // the rig's holder, the object the session shows and hides
    ObjectHandle camera;  // carries the Camera and the ChaseCamera
};
// A chase camera after `target`. `follow_on`: whether the ChaseCamera starts enabled (the flight
// cameras start disabled: the session enables them when it hands over the plane).
CameraRig make_chase_camera(Engine& engine, const std::string& name, SceneObject& target, bool follow_on,
                            int priority = 10);

}  // namespace nq
