/*
 * Each frame this works out how the player stands in the shown level, notes it in the session, and
 * watches whether the plane has flown past the next ring. on_frame finds the goal and passes it to
 * count_goals first, because a change of goal clears the ring memory that watch_ring and
 * show_prompt go on to use. The ring test compares the plane's position with that of the frame
 * before, so the stored position counts only while flying goes on without a break.
 */
#include "content/gameplay/goal_watch.h"

#include "content/gameplay/checkpoint_guide.h"
#include "content/gameplay/controls_card.h"
#include "content/gameplay/takeoff_speed.h"
#include "platform/core/scene_object.h"
#include "platform/vehicles/flight_controller.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <cstdio>

namespace nq {

namespace {

// A ring flown through carries its torus; a pad driven onto carries its mark on the ground.
bool is_ring(const SceneObject& goal) { return goal.find_child("ring_model") != nullptr; }

// Counts direct children only, and skips destroyed ones that are still in the list.
int goals_left(const SceneObject& level) {
    int n = 0;
    for (const SceneObject* c : level.children())
        if (c->tag() == "checkpoint" && c->shown() && !c->destroyed()) ++n;
    return n;
}

}  // namespace

const SceneObject* GoalWatch::flying_plane() const {
    for (const ObjectHandle& h : flying)
        if (const SceneObject* o = h.get(); o && o->shown()) return o;
    return nullptr;
}

void GoalWatch::on_frame(float dt) {
    SceneObject* goal = nullptr;
    for (const ObjectHandle& h : levels) {
        const SceneObject* level = h.get();
        if (!level || !level->shown()) continue;
        if (SceneObject* next = next_checkpoint(*level); next && !next->destroyed()) {
            goal = next;
            break;
        }
    }
    count_goals(goal);

    const ControlsCard* card = activities.get();
    const Activity doing = card ? card->activity() : Activity::none;
    const SceneObject* plane = flying_plane();
    FlightController* fc = plane ? plane->get<FlightController>() : nullptr;
    switch (doing) {
    case Activity::walk: now_.doing = PlayerDoing::walking; break;
    case Activity::taxi: now_.doing = PlayerDoing::taxiing; break;
    case Activity::drive: now_.doing = PlayerDoing::driving; break;
    case Activity::fly:
        now_.doing = fc && fc->snapshot().on_ground ? PlayerDoing::on_runway : PlayerDoing::flying;
        break;
    case Activity::none: break;  // a cut scene or the level decided: what was in hand still holds
    }
    now_.takeoff_kmh = fc ? takeoff_speed_shown(*fc) : 0;
    session::note_standing(now_);

    // Anything but flying toward a ring drops the stored position, so the first frame back in the
    // air is not measured as one long jump.
    if (plane && goal && is_ring(*goal) && now_.doing == PlayerDoing::flying)
        watch_ring(*plane, *goal, dt);
    else
        have_last_ = false;
    // Uses the card's activity and not the noted one, so the notice goes away during a cut scene
    // while missed_ itself is kept.
    show_prompt(missed_ && goal && doing == Activity::fly);
}

void GoalWatch::count_goals(SceneObject* goal) {
    if (goal != goal_.get()) {
        goal_ = goal ? ObjectHandle(goal) : ObjectHandle();
        seen_ahead_ = false;
        missed_ = false;
    }
    // Without a goal the numbers last noted stay as they were.
    if (!goal) return;
    const SceneObject* level = goal->parent();
    // The level pointer is only compared, never followed, so it may outlive the level it came
    // from.
    if (level != goal_level_) {
        goal_level_ = level;
        most_goals_ = 0;
    }
    const int left = level ? goals_left(*level) : 1;
    // In a level of five, two taken leaves 3: the most seen stays 5, and the next goal is 5 - 3 +
    // 1 = 3.
    most_goals_ = std::max(most_goals_, left);
    now_.goals = most_goals_;
    now_.next_goal = most_goals_ - left + 1;
    now_.rings = is_ring(*goal);
}

void GoalWatch::watch_ring(const SceneObject& plane, const SceneObject& goal, float dt) {
    const glm::vec3 at = plane.position();
    const glm::vec3 moved = at - last_plane_;
    // Read before the flag is set below; position and flag are stored ahead of the early return so
    // that the next frame has something to compare with.
    const bool had_last = have_last_;
    last_plane_ = at;
    have_last_ = true;
    // Paused, or the first frame of flight: no way of going to judge by.
    if (!had_last || !(dt > 0.0f) || glm::length(moved) < 1e-3f) return;
    const glm::vec3 heading = glm::normalize(moved);
    const glm::vec3 to_ring = goal.position() - at;
    const float ahead = glm::dot(to_ring, heading);
    // The lower bound on the length avoids dividing by zero at the ring's centre, and the clamp
    // keeps rounding from pushing acos outside its range.
    const float off = glm::degrees(std::acos(std::clamp(ahead / std::max(glm::length(to_ring), 1e-3f), -1.0f, 1.0f)));
    if (ahead > 0.0f && off < 90.0f) seen_ahead_ = true;
    // The distance is taken along the heading, so turning away counts as well: a ring once ahead,
    // 100 m off and now 100 degrees from the heading, gives about -17 m and is missed at the
    // default 8. seen_ahead_ stays set, so passing the same ring again raises the notice again.
    if (missed_ && off < back_on_course)
        missed_ = false;  // turned back toward it
    else if (seen_ahead_ && ahead < -missed_by)
        missed_ = true;
}

void GoalWatch::show_prompt(bool on) {
    SceneObject* p = prompt.get();
    if (!p) return;
    // The text is rebuilt only when the ring number changes; the number starts at 0, which no goal
    // has, so the first notice is always written.
    if (on && now_.next_goal != prompt_number_) {
        prompt_number_ = now_.next_goal;
        char buf[48];
        std::snprintf(buf, sizeof buf, "MISSED RING %d \u2014 TURN BACK", prompt_number_);
        if (TextLabel* t = prompt_text.get()) t->text = buf;
    }
    if (p->shown_self() != on) p->set_shown(on);
}

}  // namespace nq
