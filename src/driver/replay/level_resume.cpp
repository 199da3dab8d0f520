#include "driver/replay/level_resume.h"

#include "driver/replay/session_record.h"
#include "menu/continue_offer.h"
#include "platform/core/side_file.h"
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

// What the player has earned: coins, opened levels, stars and planes. A continued level puts the
// whole store back as the kill left it, so an offer stands only while none of these has moved
// since (the settings, the consent and the first-run values the menu writes by itself are put
// back with the rest, as they always were).
bool is_progress(std::string_view key) {
    using namespace saved;
    for (std::string_view k : {TotalCash.name, HighestLevelM1.name, HighestLevelM2.name})
        if (key == k) return true;
    for (const auto& k : star_keys())
        if (key == k.name) return true;
    for (const auto& k : plane_keys())
        if (key == k.name) return true;
    return false;
}

// The first progress key whose value differs between two sorted lists of entries; empty when none.
std::string first_progress_difference(const std::vector<PrefStore::Entry>& a, const std::vector<PrefStore::Entry>& b) {
    auto progress = [](const std::vector<PrefStore::Entry>& all) {
        std::vector<PrefStore::Entry> out;
        for (const PrefStore::Entry& e : all)
            if (is_progress(e.key)) out.push_back(e);
        return out;
    };
    return first_difference(progress(a), progress(b));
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
    stored_file_ = record_file_;
    stored_file_ += ".store";
    // Only files the game made itself are read: a link, a FIFO or a second name of another file
    // at one of these names is left alone (and written through by nothing).
    for (const auto* file : {&record_file_, &kept_file_, &stored_file_}) {
        if (const std::string kind = side_file::not_plain(*file); !kind.empty()) {
            log("the record of the level in progress is not looked at: " + file->string() + " is " + kind +
                ", not a file the game made");
            return;
        }
    }
    const std::vector<PrefStore::Entry> now = game.store().entries();
    std::error_code ec;
    // A record already offered once, and not answered before the game died again, comes first:
    // the record beside it is only of the menu that offered it, and the store is compared as it
    // stood before that menu. It is offered again only while the store is still as it was then:
    // a store that has moved on (a later run won a level) would be rolled back by it.
    if (std::filesystem::exists(std::filesystem::symlink_status(kept_file_, ec))) {
        std::string error;
        const auto stored = read_replay(stored_file_, error);
        if (!stored) {
            drop("the store it was offered with cannot be read: " + error);
        } else if (const std::string key = first_progress_difference(now, stored->start.store); !key.empty()) {
            drop("the store has changed since it was offered (" + key + ")");
        } else {
            stored_ = stored->start.store;
            offer_kept(config);
            return;
        }
    }
    if (!std::filesystem::exists(std::filesystem::symlink_status(record_file_, ec))) return;
    stored_ = now;
    ReplayWriter w;
    ReplayStart store_only;
    store_only.store = stored_;
    w.open_in_memory();
    w.start(store_only);
    w.finish();
    std::string error;
    if (!side_file::write_whole(stored_file_, w.text(), error)) {
        drop("the store cannot be kept beside it: " + error);
        return;
    }
    std::filesystem::rename(record_file_, kept_file_, ec);  // this launch writes its own record there
    if (ec) {
        drop("it cannot be moved aside: " + ec.message());
        std::filesystem::remove(record_file_, ec);
        return;
    }
    offer_kept(config);
}

void LevelResume::offer_kept(const GameConfig& config) {
    std::string error;
    auto record = read_replay(kept_file_, error, true);
    if (!record) {
        drop("it cannot be read: " + error);
        return;
    }
    if (record->ended || record->level.mode == 0) {
        forget();  // the last run ended in order, or outside a level
        return;
    }
    if (record->start.build != config.build) {
        drop("it was written by another build of the game");
        return;
    }
    pending_ = std::move(record);
    ContinueOffer::offer(pending_->level.level);
}

void LevelResume::close_in_order() {
    // The player closed the game without answering: the offer goes, as a decline does. A later
    // run is then free to move the store on, and nothing can take it back to the kill.
    if (!pending_) return;
    log("the record of the level in progress (" + kept_file_.string() +
        ") is dropped: the game closed without an answer");
    forget();
    ContinueOffer::reset_for_new_run();
}

void LevelResume::forget() {
    std::error_code ec;
    std::filesystem::remove(kept_file_, ec);
    std::filesystem::remove(stored_file_, ec);
    pending_.reset();
}

void LevelResume::log(const std::string& line) {
    if (log_to_) log_to_->log_warning(line);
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
    if (const std::string key = first_progress_difference(game.store().entries(), stored_); !key.empty()) {
        // Earned since the offer was made (a prize taken in the menu): taking it would undo that.
        drop("the store has changed since it was offered (" + key + ")");
        return nullptr;
    }
    const auto t0 = std::chrono::steady_clock::now();
    auto taken = take_over(game, app, why);
    catch_up_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (taken)
        forget();
    else
        drop(why);
    return taken;
}

std::unique_ptr<GameApp> LevelResume::take_over(GameApp& game, AppServices* app, std::string& why) {
    const Replay& record = *pending_;
    GameConfig cfg = config_;
    apply_replay_config(record, cfg);
    auto next = std::make_unique<GameApp>(cfg, app);
    next->allow_playback(false);  // a replay watched on the way is not shown again
    start_replay(*next, record);
    ReplayPlayer player(*next, record);
    while (player.step()) {}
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
