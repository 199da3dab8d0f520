#include "driver/monkey.h"

#include "session/game_manager.h"
#include "session/saved_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace nq {

namespace {
constexpr int drag_id = 3;  // the monkey's dragging finger; taps use finger 0
const Key play_keys[] = {Key::left, Key::right, Key::up,    Key::down, Key::w, Key::a, Key::s,
                         Key::d,    Key::space, Key::shift, Key::ctrl, Key::q, Key::e, Key::c};
// Keys that pause, resume or move between screens: pressed about as often as a player taps the
// pause button, so a level still gets the time to be won or run out.
const Key screen_keys[] = {Key::escape, Key::enter, Key::p};
constexpr int screen_key_share = 20;  // one key press in this many

// Log lines that only a fault writes.
constexpr const char* fault_lines[] = {
    "a scene reference points at an object that is gone",
    "routine ended by an error",
    "no scene with build index",
    "no scene named",
    "cannot be copied",
};

// What the game itself may write to these keys; a value it wrote outside is a fault. (A value
// the store already held when the run began is the store's, not the game's.)
struct WrittenRange {
    std::string_view key;
    bool is_float;
    double min, max;
};
std::vector<WrittenRange> written_range_list() {
    const double last_plane = static_cast<double>(saved::plane_count()) - 1.0;
    std::vector<WrittenRange> ranges{
        {saved::SelectMode.name, false, 1, 2},
        {saved::SelectLevel.name, false, 1, static_cast<double>(saved::most_levels())},
        {saved::SelectIem.name, false, 0, last_plane},
        {saved::HighestLevelM1.name, false, 0, static_cast<double>(saved::levels_in(1)) - 1.0},
        {saved::HighestLevelM2.name, false, 0, static_cast<double>(saved::levels_in(2)) - 1.0},
        {saved::Sound.name, false, 0, 1},
        {saved::QualitySet.name, false, 0, 2},
        {saved::AdaptiveQuality.name, false, 0, 1},
        {saved::AdsStatus.name, false, 0, 1},
        {saved::Volume.name, true, 0, 1},
        {saved::FirstVolume.name, true, 0, 1},
        {saved::EffectsVolume.name, true, 0, 1},
    };
    for (const auto& key : saved::plane_keys()) ranges.push_back({key.name, false, 0, 1});  // owned or not
    return ranges;
}
// Made on first use: the plane and level counts are known once the game is made.
const std::vector<WrittenRange>& written_ranges() {
    static const std::vector<WrittenRange> ranges = written_range_list();
    return ranges;
}
}  // namespace

Monkey::Monkey(GameApp& game, std::uint64_t seed) : game_(game), rng_(seed) {
    game_.engine().add_system(&load_counter_);
    log_sink_ = game_.engine().log().add_sink([this](const std::string& line) {
        for (const char* f : fault_lines)
            if (line.find(f) != std::string::npos) fault_lines_.push_back(line);
    });
}

Monkey::~Monkey() {
    game_.engine().log().remove_sink(log_sink_);
    game_.engine().remove_system(&load_counter_);
}

glm::vec2 Monkey::random_point() {
    std::uniform_real_distribution<float> x(0.0f, game_.ui().viewport().x);
    std::uniform_real_distribution<float> y(0.0f, game_.ui().viewport().y);
    return {x(rng_), y(rng_)};
}

double Monkey::pick_stay() {
    // Half the visits are short looks, half are long enough for a level clock to run out.
    const bool long_stay = std::uniform_int_distribution<int>(0, 1)(rng_) == 1;
    return long_stay ? std::uniform_real_distribution<double>(short_stay_seconds, max_stay_seconds)(rng_)
                     : std::uniform_real_distribution<double>(min_stay_seconds, short_stay_seconds)(rng_);
}

bool Monkey::holds_back_from(glm::vec2 ref_pos) {
    const Component* c = game_.ui().hit(ref_pos);
    return c && game_.engine().real_time() - scene_since_real_ < stay_seconds_ &&
        leaving_[scene_].count(c->object().name()) > 0;
}

void Monkey::tap_at(glm::vec2 ref_pos) {
    if (holds_back_from(ref_pos)) return;
    if (const Component* c = game_.ui().hit(ref_pos)) {
        tapped_here_.insert(c->object().name());
        tapped_this_frame_ = c->object().name();
    }
    const glm::vec2 p = ref_pos * game_.ui().scale();
    game_.engine().input().push_pointer({0, PointerPhase::down, p});
    game_.engine().input().push_pointer({0, PointerPhase::up, p});
}

void Monkey::tap_shown_control() {
    std::vector<glm::vec2> targets, untried;
    const bool staying = game_.engine().real_time() - scene_since_real_ < stay_seconds_;
    const auto& leaving = leaving_[scene_];
    for (const Widget* w : game_.ui().draw_order()) {
        const Component* c = game_.ui().hit(w->rect.centre());
        if (!c || (staying && leaving.count(c->object().name()))) continue;
        targets.push_back(w->rect.centre());
        if (!tapped_here_.count(c->object().name())) untried.push_back(w->rect.centre());
    }
    if (targets.empty()) return tap_anywhere();
    // Long on one screen: what has not been tried yet is the likeliest way on.
    const bool explore = game_.engine().real_time() - scene_since_real_ > explore_after_seconds;
    const auto& pool = explore && !untried.empty() ? untried : targets;
    tap_at(pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng_)]);
}

void Monkey::tap_anywhere() {
    const glm::vec2 p = random_point();
    tap_at(p / game_.ui().scale());
}

void Monkey::drag() {
    drag_pos_ = random_point();
    if (holds_back_from(drag_pos_ / game_.ui().scale())) return;
    std::uniform_real_distribution<float> d(-12.0f, 12.0f);
    drag_dir_ = {d(rng_), d(rng_)};
    drag_frames_ = std::uniform_int_distribution<int>(5, 90)(rng_);
    game_.engine().input().push_pointer({drag_id, PointerPhase::down, drag_pos_});
}

void Monkey::key() {
    const bool screen = std::uniform_int_distribution<int>(0, screen_key_share - 1)(rng_) == 0;
    const Key k = screen ? screen_keys[std::uniform_int_distribution<std::size_t>(0, std::size(screen_keys) - 1)(rng_)]
                         : play_keys[std::uniform_int_distribution<std::size_t>(0, std::size(play_keys) - 1)(rng_)];
    const bool down = !game_.engine().input().physical_key_down(k);
    game_.engine().input().push_key({k, down});
}

Monkey::Saved Monkey::read_saved() const {
    const PrefStore& store = game_.engine().prefs();
    Saved s;
    s.cash = saved::read(store, saved::TotalCash);
    for (const auto& key : saved::plane_keys()) s.planes.push_back(saved::read(store, key));
    s.highest_m1 = saved::read(store, saved::HighestLevelM1);
    s.highest_m2 = saved::read(store, saved::HighestLevelM2);
    return s;
}

std::string Monkey::level_clock() const {
    const GameManager* gm = GameManager::Instance.get();
    if (!gm) return {};
    const TextLabel* t = gm->t_timeText.get();
    return t ? t->text : std::string();
}

void Monkey::step() {
    Engine& e = game_.engine();
    if (events_ == 0) {
        scene_ = e.scene_name();
        scene_visits_[scene_] = 1;
        scene_since_real_ = e.real_time();
        last_input_real_ = e.real_time();
        stay_seconds_ = pick_stay();
        loads_seen_ = load_counter_.loads;
        check_written_ranges(true);  // what the store holds at the start is the baseline
    }
    ++events_;
    tapped_this_frame_.clear();
    // What a tap would hit is judged on the screen as it stands now, not as the last frame began.
    game_.ui().layout(e);
    if (drag_frames_ > 0) {
        drag_pos_ += drag_dir_;
        e.input().push_pointer({drag_id, --drag_frames_ > 0 ? PointerPhase::move : PointerPhase::up, drag_pos_});
    } else if (background_frames_ > 0) {
        if (--background_frames_ == 0) e.set_background(false);
    } else {
        const int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
        if (roll < 45)
            tap_shown_control();
        else if (roll < 57)
            tap_anywhere();
        else if (roll < 67)
            drag();
        else if (roll < 80)
            key();
        else if (roll < 81) {
            e.set_background(true);
            game_.store().flush();
            background_frames_ = std::uniform_int_distribution<int>(1, 30)(rng_);
        }
        // else: a quiet frame
    }
    const double before = e.time();
    const bool was_paused = e.time_scale() == 0.0f && !e.in_background();
    const Saved saved_before = read_saved();
    const std::string clock_before = level_clock();
    game_.step(1);
    if (was_paused && e.time() != before && !e.load_pending()) violation("game time ran while paused");
    check(saved_before, clock_before, was_paused);
}

void Monkey::check(const Saved& before, const std::string& clock_before, bool was_paused) {
    Engine& e = game_.engine();
    for (const auto& line : fault_lines_) violation("the game logged a fault: " + line);
    fault_lines_.clear();

    const bool same_scene = load_counter_.loads == loads_seen_;
    if (!same_scene) {
        loads_seen_ = load_counter_.loads;
        if (!tapped_this_frame_.empty()) leaving_[scene_].insert(tapped_this_frame_);
        stay_seconds_ = pick_stay();
        scene_ = e.scene_name();
        ++scene_changes_;
        ++scene_visits_[scene_];
        scene_since_real_ = e.real_time();
        tapped_here_.clear();
    }
    // A clock that counts down while paused ran; the first write of a fresh level's clock (the
    // label as built, then the full time) is not a run.
    auto seconds_shown = [](const std::string& t) {
        int m = 0, sec = 0;
        return std::sscanf(t.c_str(), "%d:%d", &m, &sec) == 2 ? m * 60 + (m < 0 ? -sec : sec) : 0;
    };
    if (was_paused && same_scene && seconds_shown(level_clock()) < seconds_shown(clock_before))
        violation("the level clock ran while paused: " + clock_before + " -> " + level_clock());

    // Coins and what they pay for change together, in one frame.
    const Saved now = read_saved();
    // (A store can start out of range; what counts is what the game does to it.)
    if (now.cash < 0 && now.cash < before.cash)
        violation("coin balance lowered below zero: " + std::to_string(now.cash));
    bool bought = false;
    for (std::size_t i = 1; i < now.planes.size(); ++i) {
        if (now.planes[i] != 1 || before.planes[i] == 1) continue;
        bought = true;
        if (now.cash >= before.cash)
            violation(std::string(saved::plane_keys()[i].name) + " was unlocked without coins being taken");
    }
    if (now.cash < before.cash && !bought)
        violation("coins were taken (" + std::to_string(before.cash) + " -> " + std::to_string(now.cash) +
                  ") without a plane being unlocked");
    const bool cash_full = before.cash == std::numeric_limits<int>::max();  // a payout saturates there
    if ((now.highest_m1 > before.highest_m1 || now.highest_m2 > before.highest_m2) && now.cash <= before.cash &&
        !cash_full)
        violation("a level was opened without its coins being paid");
    if (now.highest_m1 < before.highest_m1 || now.highest_m2 < before.highest_m2)
        violation("an opened level was closed again");
    check_written_ranges(false);

    bool any = false;
    for (const Widget* w : game_.ui().draw_order())
        if (game_.ui().hit(w->rect.centre()) != nullptr) {
            any = true;
            break;
        }
    if (any) last_input_real_ = e.real_time();
    if (e.real_time() - last_input_real_ > max_seconds_without_input) {
        violation("no screen took input for " + std::to_string(static_cast<int>(e.real_time() - last_input_real_)) +
                  " s in " + e.scene_name() + (e.time_scale() == 0.0f ? " (paused)" : ""));
        last_input_real_ = e.real_time();
    }
}

void Monkey::check_written_ranges(bool baseline) {
    const PrefStore& store = game_.engine().prefs();
    for (const auto& r : written_ranges()) {
        if (!store.has_key(r.key)) continue;
        const double v = r.is_float ? static_cast<double>(store.get_float(r.key, -1e30f))
                                    : static_cast<double>(store.get_int(r.key, -1000000000));
        char text[64];
        std::snprintf(text, sizeof text, "%.9g", v);
        auto [it, fresh] = last_written_.try_emplace(std::string(r.key), text);
        if (baseline) continue;
        if (!fresh && it->second == text) continue;
        it->second = text;
        if (!(v >= r.min && v <= r.max))
            violation("the game wrote " + std::string(r.key) + " = " + text + ", outside " + std::to_string(r.min) +
                      ".." + std::to_string(r.max));
    }
}

void Monkey::violation(const std::string& what) {
    if (violations_.size() >= max_violations_kept) return;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%.2f", game_.engine().time());
    violations_.push_back(std::string(clock) + " " + game_.engine().scene_name() + ": " + what);
}

}  // namespace nq
