/*
 * Each frame works out what the player has in hand and which way of steering was just used, then
 * puts up the card for that pair if the saved preferences say it is still due. The line tables
 * reach the screen through controls_lines(), whose rows show() copies into the labels. showing_
 * and shown_for_ describe the card that is up, and hide() clears them together. Each shown card
 * also starts a timer routine carrying its own number from run_, so a timer left from an earlier
 * card cannot close a later one.
 */
#include "content/gameplay/controls_card.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_system.h"
#include "content/gameplay/takeoff_speed.h"
#include "session/game_manager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

namespace nq {

using saved::ControlScheme;

namespace {

// What each card says, after the README's controls table.
constexpr ControlsLine keyboard_walk[] = {
    {"\u2191 \u2193 or W S", "walk, back"},
    {"\u2190 \u2192 or A D", "turn"},
    {"Esc or P", "pause"},
};
// The longest cards, like this one, have six lines. show() drops lines that have no label pair, so
// a longer table needs more entries in inputs and actions.
constexpr ControlsLine keyboard_taxi[] = {
    {"\u2190 \u2192 or A D", "steer"},
    {"\u2191 or W", "accelerate"},
    {"\u2193 or S", "brake, then reverse"},
    {"Space", "wheel brakes"},
    {"C", "view"},
    {"Esc or P", "pause"},
};
constexpr ControlsLine keyboard_drive[] = {
    {"\u2190 \u2192 or A D", "steer"}, {"\u2191 or W", "accelerate"}, {"\u2193 or S", "brake, then reverse"},
    {"Space", "wheel brakes"},         {"Esc or P", "pause"},
};
constexpr ControlsLine keyboard_fly[] = {
    {"\u2190 \u2192 or A D", "bank"},       {"\u2191 \u2193 or W S", "nose up / down"}, {"Q E", "rudder"},
    {"Shift / Ctrl", "throttle up / down"}, {"Space, C", "wheel brakes, view"},         {"Esc or P", "pause"},
};
constexpr ControlsLine touch_walk[] = {
    {"\u25b2 \u25bc buttons", "walk, back"},
    {"\u25c0 \u25b6 buttons", "turn"},
    {"pause button", "pause"},
};
constexpr ControlsLine touch_taxi[] = {
    {"\u25c0 \u25b6 buttons", "steer"}, {"GO", "accelerate"},      {"GO, drag \u25c0 \u25b6", "steer with one finger"},
    {"BRAKE", "brake, then reverse"},   {"camera button", "view"}, {"pause button", "pause"},
};
constexpr ControlsLine touch_drive[] = {
    {"\u25c0 \u25b6 buttons", "steer"},
    {"GO", "accelerate"},
    {"BRAKE", "brake, then reverse"},
    {"pause button", "pause"},
};
constexpr ControlsLine touch_fly[] = {
    {"joystick \u2190 \u2192", "bank"},
    {"joystick \u2191 \u2193", "nose up / down"},
    {"throttle bar", "throttle: it stays put"},
    {"camera button", "view"},
    {"pause button", "pause"},
};
constexpr ControlsLine gamepad_walk[] = {
    {"left stick", "walk, turn"},
    {"Start", "pause"},
};
constexpr ControlsLine gamepad_taxi[] = {
    {"left stick", "steer, go, brake"},
    {"RT / LT", "accelerate, brake"},
    {"B", "wheel brakes"},
    {"Y", "view"},
    {"Start", "pause"},
};
constexpr ControlsLine gamepad_drive[] = {
    {"left stick", "steer, go, brake"},
    {"RT / LT", "accelerate, brake"},
    {"B", "wheel brakes"},
    {"Start", "pause"},
};
constexpr ControlsLine gamepad_fly[] = {
    {"left stick \u2190 \u2192", "bank"},
    {"left stick \u2191 \u2193", "nose up / down"},
    {"right stick", "rudder"},
    {"RT / LT", "throttle up / down"},
    {"B, Y", "wheel brakes, view"},
    {"Start", "pause"},
};

// The keys that steer, as opposed to those of the screens (pause, Enter, full screen).
constexpr Key steering_keys[] = {Key::left, Key::right, Key::up, Key::down,  Key::w,     Key::a,    Key::s,
                                 Key::d,    Key::q,     Key::e,  Key::space, Key::shift, Key::ctrl, Key::c};
constexpr PadButton playing_buttons[] = {PadButton::a, PadButton::b, PadButton::x, PadButton::y};
constexpr float pad_use = 0.5f;  // a stick pushed or a trigger pulled this far is the gamepad in use

// Handles that no longer yield an object are skipped, and an empty list gives false.
bool any_shown(const std::vector<ObjectHandle>& list) {
    for (const ObjectHandle& h : list)
        if (const SceneObject* o = h.get(); o && o->shown()) return true;
    return false;
}

bool canvas_on(const ObjectHandle& h) {
    const SceneObject* o = h.get();
    const Canvas* c = o ? o->get<Canvas>() : nullptr;
    return c && c->enabled() && o->shown();
}

// The text is copied into the label, so callers may pass a local buffer or a temporary.
void write(const Ref<TextLabel>& label, std::string_view text) {
    if (TextLabel* l = label.get()) l->text = std::string(text);
}

}  // namespace

// The spans point into the constant tables above, so they stay valid for the whole run. An
// activity without a card gives an empty span.
std::span<const ControlsLine> controls_lines(ControlScheme scheme, Activity activity) {
    using Lines = std::span<const ControlsLine>;
    // By scheme, then by activity from walk to fly.
    static const Lines cards[3][4] = {
        {keyboard_walk, keyboard_taxi, keyboard_drive, keyboard_fly},
        {touch_walk, touch_taxi, touch_drive, touch_fly},
        {gamepad_walk, gamepad_taxi, gamepad_drive, gamepad_fly},
    };
    const auto way = static_cast<std::size_t>(scheme);
    const auto doing = static_cast<std::size_t>(activity);
    // Activity::none is 0 and has no column; walk to fly are 1 to 4, so fly reads column 3. The
    // range test must come before the subtraction, because 0 - 1 in std::size_t wraps to a huge
    // index.
    if (way >= 3 || doing < 1 || doing > 4) return {};
    return cards[way][doing - 1];
}

// With nothing in hand the title is the scheme's name alone, without the separating dot.
std::string controls_title(ControlScheme scheme, Activity activity) {
    const char* way = scheme == ControlScheme::Keyboard ? "KEYBOARD"
        : scheme == ControlScheme::Touch                ? "TOUCH"
                                                        : "GAMEPAD";
    const char* doing = "";
    switch (activity) {
    case Activity::walk: doing = "WALKING"; break;
    case Activity::taxi: doing = "TAXIING"; break;
    case Activity::drive: doing = "DRIVING"; break;
    case Activity::fly: doing = "FLYING"; break;
    case Activity::none: return way;
    }
    return std::string(way) + " \u00b7 " + doing;
}

// Read afresh from the scene on each call, with nothing cached. The level's outcome is tested
// before the objects, so a plane still on show after a win counts as none.
Activity ControlsCard::activity() const {
    // Once the level is won or lost nothing is steered toward it any more.
    if (GameManager::LevelCompleted || GameManager::LevelFailReason != FailReason::none) return Activity::none;
    if (any_shown(flying)) return Activity::fly;
    if (any_shown(taxiing)) return Activity::taxi;
    if (canvas_on(vehicle_controls)) return Activity::drive;
    if (const SceneObject* r = robot.get(); r && r->shown()) return Activity::walk;
    return Activity::none;
}

std::optional<ControlScheme> ControlsCard::showing() const { return showing_; }

void ControlsCard::on_setup() { hide(); }

void ControlsCard::on_frame(float) {
    const Activity now = activity();
    // This runs ahead of the return below, so an outdated card also comes down when the new
    // activity is none or time is stopped.
    if (showing_ && now != shown_for_) hide();  // its lines no longer fit what is in hand
    // Paused, or behind a full-screen ad, nothing is being played.
    if (now == Activity::none || engine().time_scale() == 0.0f) return;
    if (const std::optional<ControlScheme> used = used_now(); used && !(showing_ == used && shown_for_ == now) &&
        saved::controls_card_due(engine().prefs(), *used, static_cast<int>(now))) {
        show(*used, now);
        // Leaving here keeps the press that brought the card from closing it in the same frame:
        // the gamepad's A is both a playing button and a way to dismiss.
        return;
    }
    // Reached only while time runs, so Enter pressed during a pause leaves the card up.
    if (showing_ && dismissed_now()) hide();
}

// Gives one scheme per frame, the first found in the order keyboard, gamepad, touch. A stick or
// trigger is judged by its position, so holding it counts as use again each frame; the tests in
// on_frame() keep that from showing the same card over and over.
std::optional<ControlScheme> ControlsCard::used_now() const {
    const Input& in = engine().input();
    for (Key k : steering_keys)
        if (in.key_pressed(k)) return ControlScheme::Keyboard;
    const GamepadState& pad = in.gamepad();
    if (pad.connected) {
        for (PadButton b : playing_buttons)
            if (in.pad_pressed(b)) return ControlScheme::Gamepad;
        // Sticks are measured by length, so a diagonal push counts too: (0.4, 0.4) has length
        // about 0.57 and passes 0.5.
        if (glm::length(pad.left_stick) > pad_use || glm::length(pad.right_stick) > pad_use ||
            pad.left_trigger > pad_use || pad.right_trigger > pad_use)
            return ControlScheme::Gamepad;
    }
    if (touched_controls()) return ControlScheme::Touch;
    return std::nullopt;
}

bool ControlsCard::touched_controls() const {
    const UiSystem* ui = engine().find_system<UiSystem>();
    if (!ui) return false;
    for (const PointerEvent& e : engine().input().pointer_events()) {
        if (e.phase != PointerPhase::down) continue;
        const Component* hit = ui->hit(ui->to_reference(e.pos));
        // Climbs from the widget hit up through its parents, so a press on a button's inner
        // picture still finds the button. A control whose handle yields null never matches, since
        // o is not null inside the loop.
        for (const SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent())
            for (const ObjectHandle& control : touch_controls)
                if (control.get() == o) return true;
    }
    return false;
}

// Enter and A work without a UI system or a card object; only the tap needs both. The tap is
// tested against the card's rectangle, not by which widget was hit.
bool ControlsCard::dismissed_now() const {
    const Input& in = engine().input();
    if (in.key_pressed(Key::enter) || in.pad_pressed(PadButton::a)) return true;
    const UiSystem* ui = engine().find_system<UiSystem>();
    const SceneObject* c = card.get();
    if (!ui || !c) return false;
    for (const PointerEvent& e : in.pointer_events())
        if (e.phase == PointerPhase::down && widget_rect(*c).contains(ui->to_reference(e.pos))) return true;
    return false;
}

void ControlsCard::show(ControlScheme scheme, Activity doing) {
    const std::span<const ControlsLine> lines = controls_lines(scheme, doing);
    write(title, controls_title(scheme, doing));
    write(close_hint,
          scheme == ControlScheme::Keyboard    ? "Enter: close"
              : scheme == ControlScheme::Touch ? "tap: close"
                                               : "A: close");
    // The labels keep their text between cards, so the note is cleared first, or a take-off speed
    // would linger on a walking card.
    write(note, "");
    if (doing == Activity::fly)
        for (const ObjectHandle& h : flying)
            if (SceneObject* o = h.get(); o && o->shown())
                if (FlightController* fc = o->get<FlightController>()) {
                    // Room for any int: the longest text is 29 characters and the closing null.
                    char buf[40];
                    std::snprintf(buf, sizeof buf, "lifts off at %d km/h", takeoff_speed_shown(*fc));
                    write(note, buf);
                }
    // Runs over the label pairs, not the lines, to blank rows left from a longer card: with six
    // pairs, a three-line walking card empties the last three.
    for (std::size_t i = 0; i < inputs.size() && i < actions.size(); ++i) {
        write(inputs[i], i < lines.size() ? lines[i].input : "");
        write(actions[i], i < lines.size() ? lines[i].action : "");
    }
    SceneObject* c = card.get();
    // Without a card object this stops before the card is marked as shown, and showing_ stays as
    // it was. Otherwise the height follows the rows that have labels: with the default sizes,
    // three lines give 56 + 3 * 17 = 107 and six give 158.
    if (!c) return;
    if (Widget* w = c->get<Widget>())
        w->size.y = height_without_lines + height_per_line * static_cast<float>(std::min(lines.size(), inputs.size()));
    c->show();
    saved::mark_controls_card_shown(engine().prefs(), scheme, static_cast<int>(doing));
    showing_ = scheme;
    shown_for_ = doing;
    start(HideLater(++run_));
}

// Leaves run_ alone, so a timer still waiting after an early close just hides the card again,
// unless a newer card has come up.
void ControlsCard::hide() {
    if (SceneObject* c = card.get()) c->hide();
    showing_.reset();
    shown_for_ = Activity::none;
}

Routine ControlsCard::HideLater(int run) {
    // With 8 seconds, a card shown at 0 and replaced at 5 wakes its timer at 8 with number 1 while
    // run_ is 2, so nothing happens; the second card goes at 13.
    co_await wait_game(seconds);
    if (run == run_) hide();
}

}  // namespace nq
