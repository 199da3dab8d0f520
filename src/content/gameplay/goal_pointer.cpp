/*
 * Each frame this finds the checkpoint to head for and shows it as a marker drawn over it or as an
 * arrow on an oval round the screen's middle, with the distance as text. on_frame picks the goal
 * and the view and plays the cue if the last goal has died, then either hides both widgets or
 * hands over to point, which projects the goal and chooses between them. The last goal is kept as
 * a handle with a flag beside it, so the cue test must run before they are overwritten. Widget
 * offsets are in the interface's reference pixels, while projected points are shares of the
 * screen.
 */
#include "content/gameplay/goal_pointer.h"

#include "content/gameplay/checkpoint_guide.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicles/chase_camera.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nq {

namespace {

void place_widget(const ObjectHandle& h, glm::vec2 at) {
    if (SceneObject* o = h.get())
        if (Widget* w = o->get<Widget>()) w->offset = at;
}

// Assigns only when the words differ, so a label whose distance still rounds to the same text is
// left alone from frame to frame.
void write(const Ref<TextLabel>& label, const std::string& text) {
    if (TextLabel* t = label.get(); t && t->text != text) t->text = text;
}

}  // namespace

std::string distance_text(float metres) {
    char buf[32];
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0 and
    // never reaches lround.
    if (!(metres >= 0.0f)) metres = 0.0f;
    // The limit is 999.5 because rounding would give "1000 m" from there on: 999.4 reads "999 m",
    // 999.5 reads "1.0 km".
    if (metres < 999.5f)
        std::snprintf(buf, sizeof buf, "%d m", static_cast<int>(std::lround(metres)));
    else
        std::snprintf(buf, sizeof buf, "%.1f km", static_cast<double>(metres) / 1000.0);
    return buf;
}

// The first shown level in list order that has a next checkpoint wins; a shown level with none
// left does not end the search.
SceneObject* GoalPointer::current_goal() const {
    for (const ObjectHandle& h : levels) {
        const SceneObject* level = h.get();
        if (!level || !level->shown()) continue;
        if (SceneObject* next = next_checkpoint(*level)) return next;
    }
    return nullptr;
}

bool GoalPointer::through_player_view(const Camera* view) const {
    if (!view) return false;
    for (const ObjectHandle& h : views)
        if (h.get() == &view->object()) return true;
    return false;
}

glm::vec3 GoalPointer::aim_at(const SceneObject& goal) const {
    return goal.position() + glm::vec3(0.0f, aim_height, 0.0f);
}

// Measures from what an enabled chase camera follows, so the camera's own distance from it does
// not count. Without such a camera or a living target, the view's own position serves.
glm::vec3 GoalPointer::player_position(const Camera& view) const {
    if (const ChaseCamera* chase = view.object().get<ChaseCamera>(); chase && chase->enabled())
        if (const SceneObject* t = chase->target.get()) return t->position();
    return view.object().position();
}

void GoalPointer::on_frame(float) {
    SceneObject* goal = current_goal();
    const Camera* view = view_camera(engine());
    // A goal gone since the last frame was taken (a checkpoint is destroyed when it is passed).
    if (goal && had_goal_ && !goal_.alive() && view) play_cue(*view, *goal);
    goal_ = goal ? ObjectHandle(goal) : ObjectHandle();
    had_goal_ = goal != nullptr;

    // True only with a goal and a non-null view, since through_player_view refuses null; point
    // relies on this when it takes both by reference.
    const bool show = goal && through_player_view(view);
    SceneObject* m = marker.get();
    SceneObject* a = arrow.get();
    if (!show) {
        if (m) m->hide();
        if (a) a->hide();
        return;
    }
    point(*view, *goal);
}

void GoalPointer::point(const Camera& view, const SceneObject& goal) {
    const UiSystem* ui = engine().find_system<UiSystem>();
    const glm::vec2 screen = ui ? ui->screen() : ui_reference_size;
    const ScreenPoint p = project_to_screen(view, aim_at(goal), screen.x / screen.y);
    const std::string text = distance_text(glm::distance(player_position(view), goal.position()));
    SceneObject* m = marker.get();
    SceneObject* a = arrow.get();
    // With the default shares the marker needs x between 0.04 and 0.96 and y between 0.06 and
    // 0.94; outside that the arrow takes over though the goal may still be visible.
    const bool clear_of_edges = p.on_screen() && p.at.x >= edge_share.x && p.at.x <= 1.0f - edge_share.x &&
        p.at.y >= edge_share.y && p.at.y <= 1.0f - edge_share.y;
    if (clear_of_edges) {
        if (a) a->hide();
        if (m) m->show();
        place_widget(marker, p.at * screen);
        write(marker_distance, text);
        return;
    }
    if (m) m->hide();
    if (a) a->show();
    // Toward the goal as the view sees it; a goal behind gets the arrow on the side to turn to,
    // tipped a little down, and says how far round it lies.
    glm::vec2 dir{p.in_view.x, -p.in_view.y};
    // Screen y grows downward, so the view's y was negated above and 0.25 here tips the arrow
    // down. A goal exactly behind, with x at 0, goes to the right.
    if (!p.in_front) dir = {p.in_view.x < 0.0f ? -1.0f : 1.0f, 0.25f};
    show_turn(p);
    const float len = glm::length(dir);
    dir = len > 1e-4f ? dir / len : glm::vec2(0.0f, 1.0f);
    const glm::vec2 centre = screen * 0.5f;
    const glm::vec2 radii{oval_across, dir.y < 0.0f ? oval_up : oval_down};
    // The distance goes toward the screen's middle: under the arrow in the upper half, over it below.
    const float label_offset = dir.y > 0.0f ? -label_below : label_below;
    glm::vec2 at = centre + dir * radii;
    // Pulls the arrow inward by a twentieth of the oval at a time until nothing is crowded. It
    // gives up at about a third of the oval and keeps the last place tried, even if that one is
    // still crowded.
    for (float reach = 0.95f; reach > 0.3f && crowds_a_control(at, label_offset); reach -= 0.05f)
        at = centre + dir * radii * reach;
    place_widget(arrow, at);
    place_widget(arrow_head, dir * rim);
    // The angle is 0 for straight up and grows clockwise: a direction of (1, 0) gives atan2(1, 0),
    // a quarter turn to the right.
    if (SceneObject* h = arrow_head.get())
        if (Image* img = h->get<Image>()) img->angle = std::atan2(dir.x, -dir.y);
    if (SceneObject* l = arrow_distance.object().get())
        if (Widget* w = l->get<Widget>()) w->offset = {0.0f, label_offset};
    if (SceneObject* l = arrow_turn.object().get())
        if (Widget* w = l->get<Widget>()) w->offset = {0.0f, -label_offset};
    write(arrow_distance, text);
}

void GoalPointer::show_turn(const ScreenPoint& p) {
    SceneObject* l = arrow_turn.object().get();
    if (!l) return;
    l->set_shown(!p.in_front);
    if (p.in_front) return;
    // Degrees round from the view's heading, in steps of ten so the text changes seldom.
    const float across = std::atan2(std::abs(p.in_view.x), p.in_view.z);
    // A goal 137 degrees round to the left becomes 13.7, rounds to 14 and reads "TURN LEFT 140°".
    // From 175 degrees on it rounds to 180, where left and right no longer matter and side is 0.
    const int degrees = std::clamp(static_cast<int>(std::lround(glm::degrees(across) / 10.0f)) * 10, 90, 180);
    const int side = degrees >= 180 ? 0 : p.in_view.x < 0.0f ? -1 : 1;
    if (degrees == turn_degrees_ && side == turn_side_) return;
    turn_degrees_ = degrees;
    turn_side_ = side;
    char buf[32];
    if (side == 0)
        std::snprintf(buf, sizeof buf, "TURN BACK 180\u00b0");
    else
        std::snprintf(buf, sizeof buf, "TURN %s %d\u00b0", side < 0 ? "LEFT" : "RIGHT", degrees);
    if (TextLabel* t = arrow_turn.get()) t->text = buf;
}

// Tests the boxes of the arrow, its distance and, if shown, the turn label against each shown
// control. The turn label's own shown state is read here, so show_turn must have run first in the
// same frame, as point does.
bool GoalPointer::crowds_a_control(glm::vec2 at, float label_offset) const {
    constexpr float spare = 8.0f;  // reference pixels kept between them
    const auto overlaps = [](const Widget::Rect& r, glm::vec2 centre, glm::vec2 half) {
        return centre.x + half.x > r.min.x && centre.x - half.x < r.max.x && centre.y + half.y > r.min.y &&
            centre.y - half.y < r.max.y;
    };
    const auto half_size = [](const SceneObject* o) {
        const Widget* w = o ? o->get<Widget>() : nullptr;
        return w ? w->size * 0.5f : glm::vec2(0.0f);
    };
    const glm::vec2 arrow_half = half_size(arrow.get()) + spare;
    const glm::vec2 label_half = half_size(arrow_distance.object().get()) + spare;
    const SceneObject* turn = arrow_turn.object().get();
    const bool turn_shown = turn && turn->shown_self();
    const glm::vec2 turn_half = half_size(turn) + spare;
    for (const ObjectHandle& h : keep_clear) {
        const SceneObject* o = h.get();
        if (!o || !o->shown()) continue;
        const Widget::Rect r = widget_rect(*o);
        if (overlaps(r, at, arrow_half) || overlaps(r, at + glm::vec2(0.0f, label_offset), label_half)) return true;
        if (turn_shown && overlaps(r, at - glm::vec2(0.0f, label_offset), turn_half)) return true;
    }
    return false;
}

// The pan is the sine of the goal's bearing: 30 degrees to the right gives 0.5, straight ahead or
// straight behind gives 0. Height is left out, and of the projection only the direction in the
// view is used.
void GoalPointer::play_cue(const Camera& view, const SceneObject& next) {
    SoundSource* s = cue.get();
    if (!s) return;
    const ScreenPoint p = project_to_screen(view, aim_at(next), 16.0f / 9.0f);
    const float across = std::sqrt(p.in_view.x * p.in_view.x + p.in_view.z * p.in_view.z);
    s->pan = across > 1e-3f ? std::clamp(p.in_view.x / across, -1.0f, 1.0f) : 0.0f;
    s->play();
}

}  // namespace nq
