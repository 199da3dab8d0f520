#pragma once
// Watches the way to the level's goals as the player plays it: which goal comes next and how many
// there are, what is in hand (walking, taxiing, driving, a plane on its wheels or in the air), and
// whether the next ring has been flown past. A ring that falls behind the plane after lying ahead of
// it is said under the clock ("MISSED RING 3 — TURN BACK") until the plane turns back toward it or
// it is taken. What it sees is noted for the level end, which names what was left.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"
#include "session/level_outcome.h"

#include <glm/vec3.hpp>

#include <vector>

namespace nq {

class ControlsCard;

class GoalWatch final : public Behaviour {
public:
    std::vector<ObjectHandle> levels;  // objects holding checkpoints; the shown ones are in play
    std::vector<ObjectHandle> flying;  // the flyable planes, by plane index
    Ref<ControlsCard> activities;      // knows what is in the player's hands
    ObjectHandle prompt;               // the missed-ring notice
    Ref<TextLabel> prompt_text;

    float missed_by = 8.0f;        // m: a ring this far behind the plane's path has been flown past
    float back_on_course = 60.0f;  // degrees: a missed ring this close to ahead is being flown at again

    // The standing as last noted, for tests.
    const LevelStanding& now() const { return now_; }
    bool missed() const { return missed_; }

private:
    void on_frame(float dt) override;
    void count_goals(SceneObject* goal);
    void watch_ring(const SceneObject& plane, const SceneObject& goal, float dt);
    void show_prompt(bool on);
    const SceneObject* flying_plane() const;

    LevelStanding now_;
    ObjectHandle goal_;  // the goal of the last frame
    const SceneObject* goal_level_ = nullptr;
    int most_goals_ = 0;  // the most goals the level has shown at once: its count
    glm::vec3 last_plane_{0.0f};
    bool have_last_ = false;
    bool seen_ahead_ = false;  // the ring has lain ahead of the plane since it became the goal
    bool missed_ = false;
    int prompt_number_ = 0;  // the ring number the notice says
};

}  // namespace nq
