/*
 * Offers to carry on a level that the previous run left unfinished, by replaying that run's record
 * into a second game. The constructor reads the record and, if it is usable, snapshots the store
 * and raises the offer. after_frame polls for the answer; on acceptance take_over plays the record
 * through a new GameApp and returns it only when the replay agrees with the record, ends in a
 * level and leaves the store as the snapshot has it. A null return means the caller's game carries
 * on.
 */
#include "content/replay/level_resume.h"

#include "content/replay/session_record.h"
#include "menu/continue_offer.h"
#include "session/saved_state.h"

#include <chrono>

namespace nq {

namespace {

// The first key whose value differs between two sorted lists of entries; empty when they match.
std::string first_difference(const std::vector<PrefStore::Entry>& a, const std::vector<PrefStore::Entry>& b) {
    // Both lists are walked in step, which needs them sorted by key: the smaller key is the one
    // the other list lacks. With keys a, c against a, b, c, the second turn compares c with b and
    // returns b.
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j >= b.size() || (i < a.size() && a[i].key < b[j].key)) return a[i].key;
        if (i >= a.size() || b[j].key < a[i].key) return b[j].key;
        if (a[i].type != b[j].type || a[i].value != b[j].value) return a[i].key;
        ++i;
        ++j;
    }
    return {};
}

}  // namespace

std::filesystem::path level_record_path(const std::filesystem::path& prefs_file) {
    std::filesystem::path p = prefs_file;
    // += appends to the file name without a separator, so game.prefs gives game.prefs.level in the
    // same directory.
    p += ".level";
    return p;
}

LevelResume::LevelResume(GameApp& game, const GameConfig& config) : config_(config), log_to_(&game.engine()) {
    if (config.prefs_file.empty()) return;
    record_file_ = level_record_path(config.prefs_file);
    std::error_code ec;
    if (!std::filesystem::exists(record_file_, ec)) return;
    std::string error;
    auto record = read_replay(record_file_, error, true);
    if (!record) {
        drop("it cannot be read: " + error);
        return;
    }
    if (record->ended || record->level.mode == 0) {
        std::filesystem::remove(record_file_, ec);   // the last run ended in order, or outside a level
        return;
    }
    if (record->start.build != config.build) {
        drop("it was written by another build of the game");
        return;
    }
    stored_ = game.store().entries();
    pending_ = std::move(record);
    ContinueOffer::offer(pending_->level.level);
}

void LevelResume::log(const std::string& line) {
    if (log_to_) log_to_->log_line(line);
}

void LevelResume::drop(const std::string& why) {
    log("the record of the level in progress (" + record_file_.string() + ") was dropped: " + why);
    pending_.reset();
    ContinueOffer::reset_for_new_run();
    // The launched game writes its own record there now; a record read from it is not touched again.
}

std::unique_ptr<GameApp> LevelResume::after_frame(GameApp& game, AppServices* app) {
    if (!pending_ || ContinueOffer::answer == ContinueOffer::Answer::none) return nullptr;
    const bool accepted = ContinueOffer::answer == ContinueOffer::Answer::accepted;
    ContinueOffer::reset_for_new_run();
    if (!accepted) {
        pending_.reset();   // declined: the launched game's own record has replaced it
        return nullptr;
    }
    std::string why;
    const auto t0 = std::chrono::steady_clock::now();
    auto taken = take_over(game, app, why);
    catch_up_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!taken) drop(why);
    // Reset only now, because take_over works on a reference into pending_.
    pending_.reset();
    return taken;
}

std::unique_ptr<GameApp> LevelResume::take_over(GameApp& game, AppServices* app, std::string& why) {
    const Replay& record = *pending_;
    GameConfig cfg = config_;
    apply_replay_config(record, cfg);
    auto next = std::make_unique<GameApp>(cfg, app);
    start_replay(*next, record);
    ReplayPlayer player(*next, record);
    while (player.step()) {
    }
    // These checks come before release_store, so a refused record leaves the launched game still
    // holding its store.
    if (player.difference()) {
        why = "it plays out differently at " + *player.difference();
        return nullptr;
    }
    if (next->engine().scene() != static_cast<int>(saved::SceneId::GamePlay)) {
        why = "it does not end in a level";
        return nullptr;
    }
    if (const std::string key = first_difference(next->store().entries(), stored_); !key.empty()) {
        why = "the store has changed since it was written (" + key + ")";
        return nullptr;
    }

    // It matches: the new game takes the store over, as the killed run left it.
    next->adopt_store(game.release_store());
    // The launched game may have changed the store while the offer stood, so the snapshot is put
    // back. Present keys are unset first, or those the snapshot lacks would survive, and a single
    // transaction holds both steps.
    if (const std::string key = first_difference(next->store().entries(), stored_); !key.empty()) {
        next->store().transaction([&] {
            for (const PrefStore::Entry& e : next->store().entries()) next->store().unset(e.key);
            load_entries(next->store(), stored_);
        });
    }
    game.discard();
    std::string error;
    // A failure here is only logged: the level goes on without a kept record.
    if (!next->keep_level_record(record_file_, error, &record)) log("the level's record cannot be kept: " + error);
    using namespace std::chrono;
    next->engine().set_wall_clock(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    next->engine().resume_app();
    return next;
}

}  // namespace nq
