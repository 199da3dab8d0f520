#include "driver/game_app.h"

#include "platform/core/escaped_word.h"
#include "content/sounds/game_sounds.h"

#include "content/game_data.h"
#include "content/game_scenes.h"
#include "content/store_notice.h"
#include "driver/replay/level_playback.h"
#include "driver/replay/replay_watch.h"
#include "driver/replay/session_record.h"
#include "content/run_state.h"
#include "menu/continue_offer.h"
#include "menu/main_menu_manager.h"
#include "mission/path_follower.h"
#include "mission/robot_walk.h"
#include "platform/rewards/daily_reward_calendar.h"
#include "session/game_manager.h"
#include "session/saved_state.h"
#include "session/key_bindings.h"
#include "session/sound_switch.h"

#include <chrono>

#include <cstdio>
#include <iostream>

namespace nq {

namespace {

// The values the game's classes share for the whole run, as a new process starts them: a second
// game in one process (a replay, a test) plays as the first one did. The one list of them is RunState's.
void reset_run_state() { RunState::fresh().apply(); }

}  // namespace

GameApp::GameApp(const GameConfig& config, AppServices* app)
    : config_(config), frame_check_(std::make_unique<FrameCheck>()) {
    count_game_data();      // the stored keys of the planes and levels are made from the counts
    install_game_sounds();  // before the audio device can ask for a clip
    // The log and the trace come first: opening the store may have something to say.
    if (config.trace) {
        auto out = config.trace_out ? config.trace_out : [](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);  // a killed run's trace ends at its last line; readers see each as it happens
        };
        engine_.set_trace(out);
    } else {
        if (config.log_out) engine_.log().add_sink(config.log_out);
        if (config.warning_out) engine_.log().add_sink(config.warning_out, LogLevel::warning);
    }
    if (config.record_out) engine_.log().add_sink(config.record_out);
    // What the store has to say is always about a save that cannot be kept as it should.
    auto log = [this](const std::string& line) { engine_.log_warning(line); };
    PrefStore::OpenOptions options;
    options.faults = config.store_faults;
    options.other_copy = config.other_copy;
    store_ = config.prefs_file.empty() ? PrefStore::in_memory(log) : PrefStore::open(config.prefs_file, log, options);
    tracing_ = config.trace;
    watch_store();
    load_entries(*store_, config.store_values);
    reset_run_state();
    const auto now = std::chrono::system_clock::now();
    engine_.set_wall_clock(config.wall_ms
                               ? *config.wall_ms
                               : std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
    engine_.set_utc_offset(config.utc_offset ? *config.utc_offset : local_utc_offset(now));
    build_ = config.build;
    seed_ = config.seed;
    engine_.random().seed(config.seed);
    engine_.set_prefs(store_.get());
    engine_.set_effects_volume(stored_effects_volume(*store_));
    engine_.input().set_key_map(stored_bindings(*store_).key_map());
    engine_.set_app(app ? app : &headless_app_);
    engine_.add_system(&ads_);  // before the UI: ad events and presses on ads come first
    ads_.attach(ui_);
    engine_.add_system(&ui_);
    engine_.add_system(&physics_);
    engine_.add_system(&nav_);
    engine_.add_system(&store_system_);
    engine_.add_system(&store_notice_);
    LevelReplaySource watch;
    watch.offered = [this] { return tape_ && tape_->level_ended(); };
    watch.open = [this](std::string& why) { return open_level_playback(why); };
    register_game_scenes(engine_, watch);
    if (config.keep_tape) {
        tape_ = std::make_unique<SessionRecorder>(*this);
        tape_->open_in_memory();
    }
}

GameApp::~GameApp() { shutdown(); }

void GameApp::watch_store() {
    store_->set_save_watch([this](PrefStore::SaveStage stage, const std::vector<PrefStore::SavedKey>& keys) {
        // The records reach the frame of a save before the save can land: a record never falls
        // behind the store it began from.
        if (stage == PrefStore::SaveStage::starting) {
            if (recorder_) recorder_->flush(false);
            if (level_record_) level_record_->flush(false);
        }
        if (stage == PrefStore::SaveStage::landed) ++saves_landed_;
        if (!tracing_) return;
        // "store save begins KEY=TYPE:VALUE ... / landed / refused": which state the file holds at any moment.
        switch (stage) {
        case PrefStore::SaveStage::starting: {
            std::string line = "save begins";
            for (const auto& k : keys) {
                line += ' ' + escape_word(k.entry.key) + '=';
                line += k.removed ? std::string("-")
                                  : std::string(pref_type_name(k.entry.type)) + ':' + escape_word(k.entry.value);
            }
            engine_.trace("store", line);
            break;
        }
        case PrefStore::SaveStage::landed: engine_.trace("store", "save landed"); break;
        case PrefStore::SaveStage::refused: engine_.trace("store", "save refused"); break;
        }
    });
}

std::unique_ptr<PrefStore> GameApp::release_store() {
    store_->set_save_watch({});
    auto out = std::move(store_);
    store_ = PrefStore::in_memory();
    engine_.set_prefs(store_.get());
    engine_.set_effects_volume(stored_effects_volume(*store_));
    engine_.input().set_key_map(stored_bindings(*store_).key_map());
    return out;
}

void GameApp::adopt_store(std::unique_ptr<PrefStore> store) {
    store_->set_save_watch({});
    store_ = std::move(store);
    engine_.set_prefs(store_.get());
    engine_.set_effects_volume(stored_effects_volume(*store_));
    engine_.input().set_key_map(stored_bindings(*store_).key_map());
    watch_store();
}

bool GameApp::keep_level_record(const std::filesystem::path& file, std::string& error, const Replay* kept) {
    auto recorder = std::make_unique<SessionRecorder>(*this);
    if (!recorder->open(file, error)) return false;
    if (kept) recorder->go_on_from(*kept);
    level_record_ = std::move(recorder);
    level_record_file_ = file;
    return true;
}

void GameApp::discard() {
    if (shut_down_) return;
    shut_down_ = true;
    // Its records are left as they are: the game that takes over writes its own.
    if (recorder_) recorder_->flush(false);
    recorder_.reset();
    level_record_.reset();
}

std::unique_ptr<LevelPlayback> GameApp::open_level_playback(std::string& why) {
    if (!tape_) {
        why = "this game keeps no record of its session";
        return nullptr;
    }
    if (config_.sandbox || !playback_allowed_) {
        why = "no replay is shown while a record plays back";
        return nullptr;
    }
    return LevelPlayback::open(tape_->text(), config_, why);
}

ReplayWatch* GameApp::replay_watch() {
    for (ReplayWatch* w : engine_.all_of<ReplayWatch>())
        if (w->watching()) return w;
    return nullptr;
}

bool GameApp::record(const std::filesystem::path& file, std::string& error) {
    auto recorder = std::make_unique<SessionRecorder>(*this);
    if (!recorder->open(file, error)) return false;
    recorder_ = std::move(recorder);
    return true;
}

void GameApp::start(const std::string& scene) {
    if (recorder_ || level_record_ || tape_) {
        const ReplayStart start = capture_start(*this, scene, build_, seed_);
        if (recorder_) recorder_->begin(start);
        if (level_record_) level_record_->begin(start);
        if (tape_) tape_->begin(start);
    }
    const auto index = saved::scene_index(scene);
    engine_.load_scene_now(index ? *index : 0);
}

void GameApp::step(int frames, float dt) {
    for (int i = 0; i < frames && !engine_.quit_requested(); ++i) engine_.frame(dt);
}

void GameApp::run_for(double seconds, float dt) {
    // Game time stands still while paused; the real clock bounds the run then.
    const double end = engine_.time() + seconds;
    const double real_end = engine_.real_time() + seconds;
    while (engine_.time() + 1e-9 < end && engine_.real_time() + 1e-9 < real_end && !engine_.quit_requested())
        engine_.frame(dt);
}

bool GameApp::refuse_second_copy() {
    if (!store_->in_use_by_other_copy()) return false;
    shut_down_ = true;  // nothing of this run is to be saved anywhere
    std::fprintf(stderr, "quendral: another copy of the game is playing on this save; close it and start again\n");
    return true;
}

void GameApp::shutdown() {
    if (shut_down_) return;
    shut_down_ = true;
    if (recorder_) recorder_->finish();
    if (level_record_) {
        // An orderly end leaves no level to resume.
        level_record_.reset();
        std::error_code ec;
        std::filesystem::remove(level_record_file_, ec);
    }
    engine_.quit();
    store_->flush();
}

}  // namespace nq
