#include "driver/replay/level_resume.h"

#include "driver/replay/session_record.h"
#include "menu/continue_offer.h"
#include "session/saved_state.h"

#include <chrono>

namespace nq {

namespace {

// The first key whose value differs between two sorted lists of entries; empty when they match.
std::string first_difference(const std::vector<PrefStore::Entry>& a, const std::vector<PrefStore::Entry>& b) {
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
    p += ".level";
    return p;
}

LevelResume::LevelResume(GameApp& game, const GameConfig& config) : config_(config), log_to_(&game.engine()) {
    if (config.prefs_file.empty()) return;
    record_file_ = level_record_path(config.prefs_file);
    kept_file_ = record_file_;
    kept_file_ += ".offered";
    std::error_code ec;
    stored_file_ = record_file_;
    stored_file_ += ".store";
    // A record already offered once, and not answered before the game died again, comes first:
    // the record beside it is only of the menu that offered it, and the store is compared as it
    // stood before that menu (which may have written to it).
    const bool offered_before = std::filesystem::exists(kept_file_, ec);
    if (offered_before) {
        std::string error;
        const auto stored = read_replay(stored_file_, error);
        if (!stored) {
            drop("the store it was offered with cannot be read: " + error);
            return;
        }
        stored_ = stored->start.store;
    } else {
        if (!std::filesystem::exists(record_file_, ec)) return;
        stored_ = game.store().entries();
        ReplayWriter w;
        std::string error;
        ReplayStart store_only;
        store_only.store = stored_;
        if (!w.open(stored_file_, error)) {
            drop(error);
            return;
        }
        w.start(store_only);
        w.finish();
        w.flush(true);
        w.close();
        std::filesystem::rename(record_file_, kept_file_, ec);   // this launch writes its own record there
        if (ec) {
            drop("it cannot be moved aside: " + ec.message());
            std::filesystem::remove(record_file_, ec);
            return;
        }
    }
    std::string error;
    auto record = read_replay(kept_file_, error, true);
    if (!record) {
        drop("it cannot be read: " + error);
        return;
    }
    if (record->ended || record->level.mode == 0) {
        forget();   // the last run ended in order, or outside a level
        return;
    }
    if (record->start.build != config.build) {
        drop("it was written by another build of the game");
        return;
    }
    pending_ = std::move(record);
    ContinueOffer::offer(pending_->level.level);
}

void LevelResume::forget() {
    std::error_code ec;
    std::filesystem::remove(kept_file_, ec);
    std::filesystem::remove(stored_file_, ec);
    pending_.reset();
}

void LevelResume::log(const std::string& line) {
    if (log_to_) log_to_->log_line(line);
}

void LevelResume::drop(const std::string& why) {
    log("the record of the level in progress (" + kept_file_.string() + ") was dropped: " + why);
    forget();
    ContinueOffer::reset_for_new_run();
}

std::unique_ptr<GameApp> LevelResume::after_frame(GameApp& game, AppServices* app) {
    if (!pending_ || ContinueOffer::answer == ContinueOffer::Answer::none) return nullptr;
    const bool accepted = ContinueOffer::answer == ContinueOffer::Answer::accepted;
    ContinueOffer::reset_for_new_run();
    if (!accepted) {
        forget();
        return nullptr;
    }
    std::string why;
    const auto t0 = std::chrono::steady_clock::now();
    auto taken = take_over(game, app, why);
    catch_up_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (taken) forget();
    else drop(why);
    return taken;
}

std::unique_ptr<GameApp> LevelResume::take_over(GameApp& game, AppServices* app, std::string& why) {
    const Replay& record = *pending_;
    GameConfig cfg = config_;
    apply_replay_config(record, cfg);
    auto next = std::make_unique<GameApp>(cfg, app);
    next->allow_playback(false);   // a replay watched on the way is not shown again
    start_replay(*next, record);
    ReplayPlayer player(*next, record);
    while (player.step()) {
    }
    next->allow_playback(true);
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
    if (const std::string key = first_difference(next->store().entries(), stored_); !key.empty()) {
        next->store().transaction([&] {
            for (const PrefStore::Entry& e : next->store().entries()) next->store().unset(e.key);
            load_entries(next->store(), stored_);
        });
    }
    game.discard();
    std::string error;
    if (!next->keep_level_record(record_file_, error, &record)) log("the level's record cannot be kept: " + error);
    using namespace std::chrono;
    next->engine().set_wall_clock(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    next->engine().resume_app();
    return next;
}

}  // namespace nq
