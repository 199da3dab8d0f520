/*
 * Refreshes the speed, height and lift-off readouts in three passes each frame. Both measured
 * speeds come from a Track, which turns an object's change of position between frames into metres
 * a second. The altitude bar is only read here and steers all three passes: while it is shown the
 * ground speed bar stays hidden, and the other two have something to show only then.
 */
#include "content/gameplay/live_readouts.h"

#include "content/gameplay/controls_card.h"
#include "content/gameplay/takeoff_speed.h"
#include "platform/core/ground.h"
#include "platform/core/scene_object.h"
#include "platform/vehicles/flight_controller.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace nq {

namespace {

constexpr float kmh_per_ms = 3.6f;

SceneObject* first_shown(const std::vector<ObjectHandle>& list, int* index = nullptr) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (SceneObject* o = list[i].get(); o && o->shown()) {
            if (index) *index = static_cast<int>(i);
            return o;
        }
    return nullptr;
}

bool shown(const ObjectHandle& h) { return h.alive() && h.get()->shown(); }

void set_shown(const ObjectHandle& h, bool on) {
    if (SceneObject* o = h.get(); o && o->shown_self() != on) o->set_shown(on);
}

// Writes a whole number into the label when it differs from what it shows.
void write_number(const Ref<TextLabel>& label, int value, int& shown_value) {
    if (value == shown_value) return;
    TextLabel* t = label.get();
    if (!t) return;
    // Remembered only once the label is found, so a number that had nowhere to go is tried again
    // next frame.
    shown_value = value;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    t->text = buf;
}

}  // namespace

// The position is stored even when the answer is false, so a new mover has a starting point for
// the next frame. Moving 0.5 m in 0.02 s gives 25 m/s.
bool LiveReadouts::Track::speed(const SceneObject& now, float dt, bool level_only, float& out) {
    const glm::vec3 p = now.position();
    const bool same = who.get() == &now;
    glm::vec3 moved = p - at;
    at = p;
    if (!same) who = ObjectHandle(const_cast<SceneObject*>(&now));
    if (!same || !(dt > 0.0f)) return false;
    if (level_only) moved.y = 0.0f;
    out = glm::length(moved) / dt;
    return true;
}

void LiveReadouts::on_frame(float dt) {
    keep_ground_speed(dt);
    keep_flown_by_the_game(dt);
    keep_takeoff_mark();
}

void LiveReadouts::keep_ground_speed(float dt) {
    const ControlsCard* card = activities.get();
    const Activity doing = card ? card->activity() : Activity::none;
    SceneObject* mover = doing == Activity::taxi ? first_shown(taxiing)
        : doing == Activity::drive               ? first_shown(vehicles)
                                                 : nullptr;
    const bool on = mover && !shown(altitude_bar);
    set_shown(ground_speed_bar, on);
    if (!on) {
        // Forgetting the mover makes the next run start from a fresh position; otherwise the
        // distance covered meanwhile would count as one frame's travel.
        ground_.who = ObjectHandle();
        return;
    }
    float speed = 0.0f;
    if (ground_.speed(*mover, dt, true, speed))
        write_number(ground_speed, static_cast<int>(std::lround(speed * kmh_per_ms)), ground_shown_);
}

void LiveReadouts::keep_flown_by_the_game(float dt) {
    if (!shown(altitude_bar)) return;
    int index = 0;
    SceneObject* plane = first_shown(landing_planes, &index);
    // A landing plane wins over a fly-away one. The index found also picks the flying plane whose
    // controller supplies gear height, floor and airspeed unit.
    if (!plane) plane = first_shown(fly_away_planes, &index);
    if (!plane) {
        flown_.who = ObjectHandle();
        // -1 lies below the clamped altitude, so the next height is written even if it equals the
        // last one written here.
        altitude_shown_ = airspeed_shown_ = -1;  // the flight controller writes them meanwhile
        return;
    }
    const SceneObject* fly =
        index < static_cast<int>(flying.size()) ? flying[static_cast<std::size_t>(index)].get() : nullptr;
    const FlightController* fc = fly ? fly->get<FlightController>() : nullptr;
    const float gear = fc ? fc->params.gear_height : 0.0f;
    const float floor = fc ? fc->surface_floor : -std::numeric_limits<float>::infinity();
    const glm::vec3 at = plane->position();
    const float ground = std::max(ground_height_at(engine(), at.x, at.z), floor);
    // With the plane at 12.4, gear 1.5 and ground 3 this shows 8 (7.9 rounded); below the ground
    // it shows 0.
    write_number(altitude, std::max(0, static_cast<int>(std::lround(at.y - gear - ground))), altitude_shown_);
    float speed = 0.0f;
    // speed() is called first so that the track advances even without a controller.
    if (flown_.speed(*plane, dt, false, speed) && fc)
        write_number(airspeed, static_cast<int>(std::lround(speed * fc->airspeed_unit)), airspeed_shown_);
}

void LiveReadouts::keep_takeoff_mark() {
    SceneObject* fly = first_shown(flying);
    FlightController* fc = fly ? fly->get<FlightController>() : nullptr;
    const bool on = fc && fc->enabled() && fc->snapshot().on_ground && shown(altitude_bar);
    set_shown(takeoff_mark, on);
    if (!on) return;
    const int mark = takeoff_speed_shown(*fc);
    if (mark != takeoff_shown_) {
        takeoff_shown_ = mark;
        char buf[32];
        std::snprintf(buf, sizeof buf, "LIFT-OFF %d", mark);
        if (TextLabel* t = takeoff_text.get()) t->text = buf;
    }
    // The colour is set each frame because the speed can cross the mark while the text stays the
    // same.
    if (TextLabel* t = takeoff_text.get())
        t->color =
            fc->snapshot().speed * fc->airspeed_unit >= static_cast<float>(mark) ? takeoff_reached : takeoff_below;
}

}  // namespace nq
