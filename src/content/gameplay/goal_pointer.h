#pragma once
// Points the way to the current goal, the next checkpoint of the level in play: while it is on the
// screen a marker sits over it, else an arrow near the screen's edge turns toward it (to the side to
// turn to when it lies behind, with how far round), each with how far away it is. Both show only through the player's own
// cameras. When a checkpoint is taken and another follows, a short cue plays from the side where
// the next one lies.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace nq {

class GoalPointer final : public Behaviour {
public:
    std::vector<ObjectHandle> levels;  // objects holding checkpoints; the shown ones are in play
    std::vector<ObjectHandle> views;   // the player's cameras
    ObjectHandle marker;               // over the goal on the screen
    Ref<TextLabel> marker_distance;
    ObjectHandle arrow;                    // near the edge, toward the goal
    ObjectHandle arrow_head;               // an Image of Shape::pointer on the arrow's rim
    Ref<TextLabel> arrow_distance;         // on the arrow's inner side
    Ref<TextLabel> arrow_turn;             // on its other side while the goal lies behind: "TURN LEFT 140°"
    Ref<SoundSource> cue;                  // a checkpoint taken, panned toward the next
    std::vector<ObjectHandle> keep_clear;  // the badges and controls the arrow and its distance stay off

    // The arrow runs round an oval inside the screen (reference pixels from the screen's centre),
    // drawn in toward the centre where a shown badge or control of keep_clear stands in its way.
    float oval_across = 440.0f;
    float oval_up = 220.0f, oval_down = 190.0f;
    float rim = 46.0f;                   // the head sits this far out from the arrow's centre
    float label_below = 60.0f;           // the distance this far under it, or over it in the screen's lower half
    glm::vec2 edge_share{0.04f, 0.06f};  // a goal this close to the screen's edge gets the arrow
    float aim_height = 1.5f;             // metres above a pad's ground the marker points at

    // What the pointer shows now, for tests and the autopilot's checks.
    const SceneObject* goal() const { return goal_.get(); }

private:
    void on_frame(float dt) override;
    void point(const Camera& view, const SceneObject& goal);
    void show_turn(const ScreenPoint& p);
    bool crowds_a_control(glm::vec2 at, float label_offset) const;
    glm::vec3 aim_at(const SceneObject& goal) const;
    glm::vec3 player_position(const Camera& view) const;
    void play_cue(const Camera& view, const SceneObject& next);
    SceneObject* current_goal() const;
    bool through_player_view(const Camera* view) const;

    ObjectHandle goal_;  // the goal of the last frame
    bool had_goal_ = false;
    int turn_degrees_ = 0, turn_side_ = 2;  // what the turn label says now
};

// "240 m" below a kilometre, "1.2 km" from there on.
std::string distance_text(float metres);

}  // namespace nq
