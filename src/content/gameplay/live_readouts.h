#pragma once
// Keeps the speed and height readouts telling the truth wherever the player is: SPD on the ground
// for a taxiing plane, the tanker and the pickup; ALT and SPD live while the game flies the plane
// itself after the last ring (the landing roll-out, the fly-away); and, until the plane lifts off,
// the speed it lifts off at beside SPD. Texts change only when the shown number does.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace nq {

class ControlsCard;

class LiveReadouts final : public Behaviour {
public:
    std::vector<ObjectHandle> flying;    // the flyable planes, by plane index
    std::vector<ObjectHandle> taxiing;   // the taxiable planes, by plane index
    std::vector<ObjectHandle> vehicles;  // the tanker and the pickup
    // The planes the game flies itself once the level is won, each list by plane index.
    std::vector<ObjectHandle> landing_planes, fly_away_planes;
    Ref<ControlsCard> activities;

    ObjectHandle altitude_bar;  // shown by the session where a level reads altitude
    Ref<TextLabel> altitude, airspeed;
    ObjectHandle ground_speed_bar;  // SPD on the ground, where the altitude bar is not shown
    Ref<TextLabel> ground_speed;
    ObjectHandle takeoff_mark;  // beside SPD until the plane is airborne
    Ref<TextLabel> takeoff_text;
    glm::vec4 takeoff_below{1.0f, 0.78f, 0.18f, 1.0f}, takeoff_reached{0.35f, 0.95f, 0.45f, 1.0f};

private:
    void on_frame(float dt) override;
    void keep_ground_speed(float dt);
    void keep_flown_by_the_game(float dt);
    void keep_takeoff_mark();

    // A mover followed from frame to frame, for its speed.
    struct Track {
        ObjectHandle who;
        glm::vec3 at{0.0f};
        // m/s over the last frame; false when there is nothing to judge by (a new mover, a pause).
        bool speed(const SceneObject& now, float dt, bool level_only, float& out);
    };
    Track ground_, flown_;
    int ground_shown_ = -1, altitude_shown_ = -1, airspeed_shown_ = -1, takeoff_shown_ = -1;
};

}  // namespace nq
