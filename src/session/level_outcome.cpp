/*
 * Keeps how the running level stands and why it was lost, for the level end to read. start_level
 * clears this first; then standings are noted until a failure or a win freezes them, and the end
 * is traced at most once.
 */
#include "session/level_outcome.h"

#include "platform/core/engine.h"
#include "session/game_manager.h"

#include <string>

namespace nq {

namespace {
bool level_end_reported = false;  // the running level's end has been traced
LevelStanding last_standing;      // kept for the level end, like the session flags
}  // namespace

std::string_view fail_word(FailReason why) {
    switch (why) {
    case FailReason::time_out: return "time_out";
    case FailReason::sea: return "sea";
    case FailReason::crash: return "crash";
    case FailReason::none: break;
    }
    return {};
}

namespace session {

void start_level() {
    // LevelCompleted is not reset here, and while it is still true note_standing records nothing.
    GameManager::LevelFailReason = FailReason::none;
    level_end_reported = false;
    last_standing = {};
}

void note_standing(const LevelStanding& now) {
    if (GameManager::LevelFailReason != FailReason::none || GameManager::LevelCompleted) return;
    last_standing = now;
}

const LevelStanding& standing() { return last_standing; }

void record_failure(FailReason why) {
    if (GameManager::LevelFailReason == FailReason::none) GameManager::LevelFailReason = why;
}

void report_level_end(Engine& engine) {
    if (level_end_reported) return;
    // Set before the win check, so a won level uses up its one report without tracing anything.
    level_end_reported = true;
    if (GameManager::LevelCompleted) return;
    const std::string_view word = fail_word(GameManager::LevelFailReason);
    engine.trace("fail", word.empty() ? std::string("unknown") : std::string(word));
}

}  // namespace session
}  // namespace nq
