/*
 * Feeds the game random input and notes each broken promise as a line of text. One step makes at
 * most one new choice: a running drag or a spell in the background is carried on first, and
 * otherwise a roll picks a tap, a drag, a key, a trip to the background or nothing. The game then
 * advances one frame and check looks at the coins and at whether a control still takes input.
 * Random choices all draw from one seeded generator, so adding or reordering a draw changes the
 * run a seed gives.
 */
#include "content/monkey.h"

#include "session/saved_state.h"

#include <algorithm>

namespace nq {

namespace {
constexpr int drag_id = 3;   // the monkey's dragging finger; taps use finger 0
const Key keys[] = {Key::left, Key::right, Key::up, Key::down, Key::w, Key::a, Key::s, Key::d,
                    Key::space, Key::shift, Key::ctrl, Key::q, Key::e, Key::escape, Key::enter, Key::p};
}  // namespace

Monkey::Monkey(GameApp& game, std::uint64_t seed) : game_(game), rng_(seed) {}

glm::vec2 Monkey::random_point() {
    std::uniform_real_distribution<float> x(0.0f, game_.ui().viewport().x);
    std::uniform_real_distribution<float> y(0.0f, game_.ui().viewport().y);
    return {x(rng_), y(rng_)};
}

void Monkey::tap_shown_control() {
    std::vector<const Widget*> targets;
    // A widget counts as a target if a hit at its own centre finds something; one that is covered
    // by another control still counts, and the tap then lands on the upper one.
    for (const Widget* w : game_.ui().draw_order())
        if (game_.ui().hit(w->rect.centre()) != nullptr) targets.push_back(w);
    if (targets.empty()) return tap_anywhere();
    const Widget* w = targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(rng_)];
    // Widget rectangles are in interface units; the pointer wants them scaled.
    const glm::vec2 p = w->rect.centre() * game_.ui().scale();
    game_.engine().input().push_pointer({0, PointerPhase::down, p});
    game_.engine().input().push_pointer({0, PointerPhase::up, p});
}

void Monkey::tap_anywhere() {
    const glm::vec2 p = random_point();
    game_.engine().input().push_pointer({0, PointerPhase::down, p});
    game_.engine().input().push_pointer({0, PointerPhase::up, p});
}

void Monkey::drag() {
    drag_pos_ = random_point();
    std::uniform_real_distribution<float> d(-12.0f, 12.0f);
    drag_dir_ = {d(rng_), d(rng_)};
    drag_frames_ = std::uniform_int_distribution<int>(5, 90)(rng_);
    game_.engine().input().push_pointer({drag_id, PointerPhase::down, drag_pos_});
}

void Monkey::key() {
    const Key k = keys[std::uniform_int_distribution<std::size_t>(0, std::size(keys) - 1)(rng_)];
    // Toggles the key: a press stays held until the same key is drawn again, so several keys can
    // be down together.
    const bool down = !game_.engine().input().key_down(k);
    game_.engine().input().push_key({k, down});
}

void Monkey::step() {
    Engine& e = game_.engine();
    ++events_;
    if (drag_frames_ > 0) {
        drag_pos_ += drag_dir_;
        // The count drops before it is tested, so a drag of 5 frames sends four moves and then the
        // up that ends it.
        e.input().push_pointer({drag_id, --drag_frames_ > 0 ? PointerPhase::move : PointerPhase::up, drag_pos_});
    } else if (background_frames_ > 0) {
        if (--background_frames_ == 0) e.set_background(false);
    } else {
        // Of 100 rolls, 45 tap a control, 12 tap anywhere, 10 drag, 13 toggle a key, 1 goes to the
        // background and 19 do nothing.
        const int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
        if (roll < 45) tap_shown_control();
        else if (roll < 57) tap_anywhere();
        else if (roll < 67) drag();
        else if (roll < 80) key();
        else if (roll < 81) {
            e.set_background(true);
            game_.store().flush();
            background_frames_ = std::uniform_int_distribution<int>(1, 30)(rng_);
        }
        // else: a quiet frame
    }
    // Read before the frame, because the frame itself may pause or resume the game.
    const double before = e.time();
    const float scale = e.time_scale();
    game_.step(1);
    if (scale == 0.0f && e.time() != before && !e.load_pending()) violation("game time ran while paused");
    check();
}

void Monkey::check() {
    Engine& e = game_.engine();
    const int cash = e.prefs().get_int(saved::TotalCash.name, saved::TotalCash.def);
    if (cash < 0) violation("negative coin balance " + std::to_string(cash));
    bool any = false;
    for (const Widget* w : game_.ui().draw_order())
        if (game_.ui().hit(w->rect.centre()) != nullptr) { any = true; break; }
    if (any || e.in_background() || e.time_scale() == 0.0f) last_input_time_ = e.time();
    if (e.time() - last_input_time_ > max_seconds_without_input) {
        violation("no screen took input for " + std::to_string(static_cast<int>(e.time() - last_input_time_)) + " s in " +
                  e.scene_name());
        // Restarts the wait, so a stuck screen is reported once per 30 s and not on each frame.
        last_input_time_ = e.time();
    }
}

void Monkey::violation(const std::string& what) {
    char clock[32];
    std::snprintf(clock, sizeof clock, "%.2f", game_.engine().time());
    violations_.push_back(std::string(clock) + " " + what);
}

}  // namespace nq
