/*
 * Measures the seconds from the stored daily-bonus moment to now. Enabling the clock claims the
 * instance and recomputes the difference, which is not updated in between.
 */
#include "ads/time_management.h"

#include "platform/core/engine.h"
#include "session/saved_state.h"

#include <charconv>
#include <string>

namespace nq {

// Two constants name each store key; the build fails if they drift apart.
static_assert(TimeManagement::DAILY_BONUS_LAST_TIME == saved::DAILY_BONUS_LAST_TIME_.name);
static_assert(TimeManagement::DONT_SHOW_AGAIN == saved::DONT_SHOW_AGAIN_.name);

Ref<TimeManagement> TimeManagement::instance;

// Floor rounds towards the past before 1970 too: half a second before the epoch gives -1, where a
// cast would give 0.
std::int64_t pack_time(std::chrono::system_clock::time_point moment) {
    return std::chrono::floor<std::chrono::seconds>(moment.time_since_epoch()).count();
}

std::optional<std::int64_t> unpack_time(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12x" fails because parsing stops before the end, and a number too big for 64 bits fails
    // through ec.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    if (value < packed_time_min || value > packed_time_max) return std::nullopt;
    return value;
}

void TimeManagement::on_create() {
    // One clock for the run: a copy brought by loading its scene again removes itself.
    if (TimeManagement* live = instance.get(); live && live != this && &live->engine() == &engine()) {
        object().destroy();
        return;
    }
    object().keep_across_loads();
}

void TimeManagement::on_enable() {
    instance = this;
    GetTheTimeDifference();
}

void TimeManagement::GetTheTimeDifference() {
    const std::int64_t now = pack_time(
        clock ? clock() : std::chrono::system_clock::time_point(std::chrono::milliseconds(engine().wall_clock_ms())));
    // Starting from now makes the difference 0 when nothing usable is stored; a stored moment in
    // the future gives a negative one.
    std::int64_t last = now;
    const PrefStore& store = engine().prefs();
    if (store.has_key(saved::DAILY_BONUS_LAST_TIME_.name)) {
        // A value that is not a packed date counts as absent.
        if (auto stored = unpack_time(saved::read(store, saved::DAILY_BONUS_LAST_TIME_))) last = *stored;
    }
    bonusTimeDifference = std::chrono::seconds(now - last);
}

void TimeManagement::on_app_quit() { saved::write(engine().prefs(), saved::DONT_SHOW_AGAIN_, 1); }

}  // namespace nq
