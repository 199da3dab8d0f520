#pragma once
// The whole game, assembled: the engine with its systems, the preference store and the three
// scenes. The program and the end-to-end tests both run the game through this.
#include "content/store_notice.h"
#include "platform/ads_service/ads_system.h"
#include "platform/core/engine.h"
#include "platform/headless/headless_app_services.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/physics_system.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_system.h"
#include "platform/ui/ui_system.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nq {

struct GameConfig {
    std::filesystem::path prefs_file;  // empty: an in-memory store
    bool trace = false;
    std::function<void(const std::string&)> trace_out;  // default: standard output, a line at a time
    // Where log lines go when not tracing (with the trace they are part of it); default: nowhere.
    std::function<void(const std::string&)> log_out;
    // Where warnings go when not tracing, beside log_out; default: nowhere.
    std::function<void(const std::string&)> warning_out;
    // Every line, tracing or not: the log file.
    std::function<void(const std::string&)> record_out;
    std::uint64_t seed = 20261222;
    std::shared_ptr<WriteFaults> store_faults;  // tests only: the store's disk writes fail on demand
    // Another copy of the game on the same store: refused (the program says so and stops), or
    // waited for.
    PrefStore::OtherCopy other_copy = PrefStore::OtherCopy::refuse;
    // Where a session starts from; unset, the system's clock and time zone. A replay sets them all.
    std::optional<std::int64_t> wall_ms;         // the device clock, unix milliseconds
    std::optional<std::int32_t> utc_offset;      // seconds ahead of UTC
    std::vector<PrefStore::Entry> store_values;  // written into the store once it is open
    std::string build;                           // the program's identity, written into recordings
    // The session kept in memory as it plays, so that the level end can show the level again.
    bool keep_tape = true;
    bool sandbox = false;  // a finished level played again to be watched: it opens no replay itself
};

class LevelPlayback;
struct FrameCheck;
class ReplayWatch;
class SessionRecorder;
struct Replay;

class GameApp {
public:
    explicit GameApp(const GameConfig& config, AppServices* app = nullptr);
    ~GameApp();

    Engine& engine() { return engine_; }
    PrefStore& store() { return *store_; }
    UiSystem& ui() { return ui_; }
    AdsSystem& ads() { return ads_; }
    PhysicsSystem& physics() { return physics_; }
    NavSystem& nav() { return nav_; }
    HeadlessAppServices& headless_app() { return headless_app_; }

    // Records the session into `file` from start() on; false (with the reason) when it cannot be written.
    bool record(const std::filesystem::path& file, std::string& error);
    SessionRecorder* recorder() { return recorder_.get(); }
    // Keeps the session on disk in `file` while the game runs, so that a level in progress when
    // the process is killed can be resumed; an orderly shutdown removes it. With `kept`, the record
    // goes on from that one (a resumed level). Before start().
    bool keep_level_record(const std::filesystem::path& file, std::string& error, const Replay* kept = nullptr);
    SessionRecorder* level_record() { return level_record_.get(); }
    // The session as played so far, in memory (unless the set-up said not to keep it).
    SessionRecorder* tape() { return tape_.get(); }
    // The state check of the frame that just ended, shared by the records above: they check the
    // same frames, and the check is worked out once for all of them.
    FrameCheck& frame_check() { return *frame_check_; }
    // The level that ended last, to be watched again in a sandbox; null (with why) when none has
    // ended since the last one began.
    std::unique_ptr<LevelPlayback> open_level_playback(std::string& why);
    // Off: none is opened (a record played back headless, where nobody would watch it; the level
    // end behaves the same either way).
    void allow_playback(bool allowed) { playback_allowed_ = allowed; }
    // The level end's replay while it shows one (its playback may still be getting ready, or may
    // not have been made), else null.
    ReplayWatch* replay_watch();
    // The store passes to another game (a resumed level takes over); this one runs on from memory.
    std::unique_ptr<PrefStore> release_store();
    void adopt_store(std::unique_ptr<PrefStore> store);
    // Ends this game without its quit hooks or any save: another game has taken its place.
    void discard();
    // Loads the first scene (a name or build index).
    void start(const std::string& scene = "GameMenu");
    // Steps fixed frames of 1/60 s.
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps until `seconds` of game time have passed, or as much real time while paused.
    void run_for(double seconds, float dt = 1.0f / 60.0f);
    // Orderly exit: quit hooks run, the store is flushed.
    void shutdown();

    // True (and one line on standard error) when another copy of the game has the store and
    // this one was told to refuse it: the program stops then.
    bool refuse_second_copy();
    // How many of the store's saves have landed in its file so far (the page copies the file on).
    std::uint64_t saves_landed() const { return saves_landed_; }

private:
    Engine engine_;
    HeadlessAppServices headless_app_;
    std::unique_ptr<PrefStore> store_;
    StoreSystem store_system_;
    StoreNotice store_notice_;
    UiSystem ui_;
    AdsSystem ads_{engine_};  // after ui_: it is gone first, before anything could press through it
    PhysicsSystem physics_;
    NavSystem nav_;
    void watch_store();

    GameConfig config_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<SessionRecorder> level_record_;
    std::unique_ptr<SessionRecorder> tape_;
    std::unique_ptr<FrameCheck> frame_check_;
    std::filesystem::path level_record_file_;
    bool tracing_ = false;
    std::uint64_t saves_landed_ = 0;
    std::string build_;
    std::uint64_t seed_ = 0;
    bool shut_down_ = false;
    bool playback_allowed_ = true;
};

}  // namespace nq
