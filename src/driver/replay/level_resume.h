#pragma once
// A level the game was killed in, brought back: at launch the record the last run kept on disk is
// looked at (a level in progress, written by this program) and the main menu offers it once; when
// the player takes it, the record is played headless up to where it stopped, checked against the
// store as the last run left it, and the new game takes over the store and hands the level back
// paused. Anything that does not match is dropped with a log line and nothing of it is applied.
#include "driver/game_app.h"
#include "driver/replay/replay_file.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace nq {

// Where a store's level record lives: beside it, "<store file>.level". A launch that offers the
// level moves it aside to "<store file>.level.offered" until the player answers, with the store's
// values as it found them in "<store file>.level.store".
std::filesystem::path level_record_path(const std::filesystem::path& prefs_file);

class LevelResume {
public:
    // Looks at the record the last run left beside the store, before the game starts. A record
    // with a level in progress, from this build, is offered in the main menu; anything else is
    // removed (a broken or foreign one with a log line).
    // `config` is the launched game's (its store file, log and build); the game that takes over
    // is made from it.
    LevelResume(GameApp& game, const GameConfig& config);
    bool offered() const { return pending_.has_value(); }
    int offered_level() const { return pending_ ? pending_->level.level : 0; }

    // After each frame: when the player has taken the offer, the game that carries on (the level,
    // paused); the caller discards `game` for it. Null otherwise, and after a decline (the record
    // is gone) or a record that did not match (logged, gone).
    std::unique_ptr<GameApp> after_frame(GameApp& game, AppServices* app = nullptr);

    // The game closes in order with the offer unanswered: the offer is dropped, with a log line.
    void close_in_order();

    // How long the last take-over took to play the record back (seconds of the machine's clock).
    double last_catch_up_seconds() const { return catch_up_seconds_; }

private:
    std::unique_ptr<GameApp> take_over(GameApp& game, AppServices* app, std::string& why);
    void offer_kept(const GameConfig& config);
    void drop(const std::string& why);
    void log(const std::string& line);
    void forget();  // the offered record goes

    std::filesystem::path record_file_;
    std::filesystem::path kept_file_;
    std::filesystem::path stored_file_;  // the store as the offer found it, for a launch after a kill
    GameConfig config_;
    Engine* log_to_ = nullptr;
    std::optional<Replay> pending_;
    std::vector<PrefStore::Entry> stored_;  // the store as the killed run left it
    double catch_up_seconds_ = 0.0;
};

}  // namespace nq
