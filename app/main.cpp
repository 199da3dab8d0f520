// quendral: the game. Without --headless it opens a window; with it, it runs as fast as the
// machine allows at 60 frames a second of game time.
#include "build_id.h"
#include "game_config.h"
#include "options.h"
#include "program_log.h"
#include "window_loop.h"

#include "driver/autopilot/autoplay_run.h"
#include "driver/game_app.h"
#include "content/game_data.h"
#include "driver/monkey.h"
#include "driver/replay/level_resume.h"
#include "driver/replay/session_record.h"
#include "platform/core/program_folder.h"
#include "platform/store/pref_store.h"
#include "platform/store/prefs_cli.h"
#include "platform/window/sdl_window.h"
#include "session/saved_state.h"

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

using namespace nq;

namespace {

// Game time stands still while the game is paused: the real clock ends the run then.
bool run_is_over(const Engine& e, double limit) { return e.time() + 1e-9 >= limit || e.real_time() + 1e-9 >= limit; }

// The session goes into --record's file; a run that checks itself (the monkey, the autopilot)
// records into a temporary one anyway, kept only when the run fails. False: no file to be had.
bool start_recording(GameApp& game, const Options& o, bool checked_run, const std::string& what) {
    std::filesystem::path file = o.record;
    if (file.empty()) {
        if (!checked_run) return true;
        std::error_code ec;
        const auto folder = std::filesystem::temp_directory_path(ec);
        if (ec) return true;  // nowhere to keep it: the run goes on without
        file = folder / ("quendral-" + what + "-" + std::to_string(::getpid()) + ".replay");
    }
    std::string error;
    if (!game.record(file, error)) {
        std::fprintf(stderr, "quendral: --record: %s\n", error.c_str());
        return !o.record.empty() ? false : true;
    }
    return true;
}

// After a checked run: the failing run's replay is named; a passing run's temporary one goes.
void settle_recording(GameApp& game, const Options& o, bool failed) {
    SessionRecorder* rec = game.recorder();
    if (!rec) return;
    const std::filesystem::path file = rec->path();
    game.shutdown();
    if (failed) {
        std::printf("replay of this run: %s\n", file.c_str());
    } else if (o.record.empty()) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
}

int run_monkey(const Options& o) {
    GameConfig cfg = game_config(o);
    cfg.seed = *o.monkey;
    GameApp game(cfg);
    if (!start_recording(game, o, true, "monkey-" + std::to_string(*o.monkey))) return 1;
    game.start(o.scene);
    Monkey monkey(game, *o.monkey);
    const double limit = o.seconds ? *o.seconds : 600.0;
    long frames = 0;
    while (!game.engine().quit_requested() && !run_is_over(game.engine(), limit)) {
        if (o.frames && frames >= *o.frames) break;
        monkey.step();
        ++frames;
    }
    settle_recording(game, o, !monkey.violations().empty());
    game.shutdown();
    const int status = with_recording_status(game, monkey.violations().empty() ? 0 : 1);
    for (const auto& v : monkey.violations()) std::printf("monkey violation: %s\n", v.c_str());
    std::string visits;
    for (const auto& [scene, n] : monkey.scene_visits()) visits += " " + scene + "=" + std::to_string(n);
    std::printf("monkey seed=%lu events=%llu frames=%ld scene_changes=%d visits:%s violations=%zu\n", *o.monkey,
                static_cast<unsigned long long>(monkey.events()), frames, monkey.scene_changes(), visits.c_str(),
                monkey.violations().size());
    return status;
}

void print_line(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Writes `text` into `path`, replacing what it held.
bool write_text_file(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && wrote;
}

// The autopilot plays from the menu: headless as fast as it runs, or in a window at the pace of the
// clock for a person to watch. Exit status 0 when every level it played was won.
int run_autoplay(const Options& options) {
    const auto plan = parse_autoplay(*options.autoplay);
    if (!plan) {
        std::fprintf(stderr, "quendral: --autoplay: '%s' is not MODE:LEVEL or 'all'\n", options.autoplay->c_str());
        return 2;
    }
    Options o = options;
    o.scene = "GameMenu";
    if (!o.headless) {
        // The hooks own what they use: in a web page this function's frame is left behind while
        // the browser runs the frames, so nothing on its stack may be reached from them.
        struct WindowAutoplay {
            std::vector<LevelPick> plan;
            int plane = 0;
            std::unique_ptr<Autopilot> pilot;
        };
        auto state = std::make_shared<WindowAutoplay>(WindowAutoplay{*plan, o.plane, nullptr});
        WindowHooks hooks;
        hooks.started = [state](GameApp& game) {
            state->pilot = std::make_unique<Autopilot>(game, reachable_plan(state->plan, game.store()));
            state->pilot->plane = state->plane;
            state->pilot->on_outcome = [](const LevelOutcome& outcome) { print_line(outcome_line(outcome)); };
        };
        hooks.before_frame = [state](GameApp&) {
            if (state->pilot->finished()) return false;
            state->pilot->act();
            return true;
        };
        const int status = run_window(o, hooks);
        const std::unique_ptr<Autopilot>& pilot = state->pilot;
        if (!pilot) return status == 0 ? 1 : status;
        if (!pilot->failure().empty())
            print_line("autoplay stopped: " + pilot->failure());
        else if (!pilot->finished())
            print_line("autoplay stopped: stopped before the last level was played");
        return pilot->all_won() ? 0 : 1;
    }
    const GameConfig cfg = game_config(o);
    GameApp game(cfg);
    if (!start_recording(game, o, true, "autoplay")) return 1;
    // A killed run leaves its level to be resumed, as a player's does.
    std::string error;
    if (!game.keep_level_record(level_record_path(cfg.prefs_file), error))
        std::fprintf(stderr, "quendral: %s\n", error.c_str());
    game.start(o.scene);
    long limit = o.frames ? *o.frames : 0;
    if (o.seconds) {
        const long by_time = static_cast<long>(*o.seconds * 60.0) + 1;
        limit = limit > 0 ? std::min(limit, by_time) : by_time;
    }
    const AutoplayReport report = run_autoplay_headless(game, *plan, print_line, limit, o.plane);
    if (!o.level_times.empty() && !write_text_file(o.level_times, pace_lines(report.paces)))
        std::fprintf(stderr, "quendral: could not write %s\n", o.level_times.c_str());
    const int shot = write_last_frame(game, o, o.quality ? *o.quality : game.headless_app().quality_level());
    settle_recording(game, o, !report.all_won);
    game.shutdown();
    return with_recording_status(game, report.all_won ? shot : 1);
}

// Plays a replay file back, headless or in a window, and compares its checks. Exit status 0 when
// every check matched, 1 when one differed (named), 2 when the file cannot be read (file and field).
int run_replay(const Options& o) {
    std::string error;
    const auto replay = read_replay(o.replay, error);
    if (!replay) {
        std::fprintf(stderr, "quendral: --replay: %s\n", error.c_str());
        return 2;
    }
    // Another platform's arithmetic gives other states from the same input: its checks say nothing here.
    if (!replay->start.platform.empty() && replay->start.platform != replay_platform()) {
        std::fprintf(stderr,
                     "quendral: --replay: %s was recorded on %s and this game runs on %s; a replay is checked "
                     "only on the platform that recorded it\n",
                     o.replay.c_str(), replay->start.platform.c_str(), replay_platform().c_str());
        return 2;
    }
    if (!replay->start.build.empty() && replay->start.build != program_build_id())
        std::fprintf(stderr, "quendral: %s was recorded by another build of the game (%s); it may differ\n",
                     o.replay.c_str(), replay->start.build.c_str());
    std::unique_ptr<ReplayPlayer> player;
    auto report = [&]() {
        if (!player) return 1;
        if (player->difference()) {
            std::printf("replay %s differs at %s\n", o.replay.c_str(), player->difference()->c_str());
            return 1;
        }
        if (player->frames_run() < replay->frames.size()) {
            std::printf("replay %s stopped after %zu of %zu frames\n", o.replay.c_str(), player->frames_run(),
                        replay->frames.size());
            return 1;
        }
        std::printf("replay %s matched: %zu frames, %zu checks\n", o.replay.c_str(), player->frames_run(),
                    player->checks_matched());
        return 0;
    };
    if (!o.headless) {
        WindowHooks hooks;
        hooks.configure = [&](GameConfig& cfg) { apply_replay_config(*replay, cfg); };
        hooks.start = [&](GameApp& game) {
            start_replay(game, *replay);
            player = std::make_unique<ReplayPlayer>(game, *replay);
        };
        hooks.run_frame = [&](GameApp&) { return player->step(); };
        Options wo = o;
        wo.quality = replay->start.quality;
        const int status = run_window(wo, hooks);
        return status != 0 ? status : report();
    }
    GameConfig cfg = game_config(o);
    apply_replay_config(*replay, cfg);
    GameApp game(cfg);
    game.allow_playback(false);
    start_replay(game, *replay);
    player = std::make_unique<ReplayPlayer>(game, *replay);
    while (player->step()) {}
    const int status = report();
    const int shot = write_last_frame(game, o, replay->start.quality);
    game.shutdown();
    return status != 0 ? status : shot;
}

int run_headless(const Options& o) {
    if (o.monkey) return run_monkey(o);
    GameApp game(game_config(o));
    if (!start_recording(game, o, false, "")) return 1;
    game.start(o.scene);
    long frames = 0;
    const double limit = o.seconds ? *o.seconds : (o.frames ? 1e12 : 60.0);
    while (!game.engine().quit_requested()) {
        if (o.frames && frames >= *o.frames) break;
        if (run_is_over(game.engine(), limit)) break;
        game.step(1);
        ++frames;
    }
    game.shutdown();
    return with_recording_status(game, 0);
}

// The store's own file and the files the game keeps beside it: a recording into one of them would
// overwrite the player's save.
std::string record_clash(const std::filesystem::path& record, const std::filesystem::path& store) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto full = [&](const fs::path& p) {
        fs::path w = fs::weakly_canonical(fs::absolute(p, ec), ec);
        return ec ? fs::absolute(p, ec).lexically_normal() : w;
    };
    const fs::path rec = full(record);
    const fs::path base = full(store);
    const std::string base_name = base.filename().string();
    if (rec.parent_path() == base.parent_path()) {
        const std::string name = rec.filename().string();
        static constexpr const char* beside[] = {"",       "-wal",           "-shm",         "-journal",
                                                 "-lock",  "-held",          "-held.tmp",    "-held.ignored",
                                                 ".level", ".level.offered", ".level.store", ".level.store.tmp"};
        for (const char* suffix : beside)
            if (name == base_name + suffix)
                return *suffix ? "a file the game keeps beside the store " + store.string() : "the store";
        if (name.rfind(base_name + ".corrupt-", 0) == 0) return "a copy of the store " + store.string() + " set aside";
    }
    // Another name of the same file (a hard link, a link the path goes through).
    if (fs::exists(record, ec) && fs::exists(store, ec) && fs::equivalent(record, store, ec)) return "the store";
    return {};
}

// A run of the game (not --help, --version or prefs): its data is found from the program's own
// folder as the window's platform names it (the headless run asks the system, and keeps SDL
// out of it), and its log goes to the log file.
void prepare_game_run(const Options& o) {
    if (!o.headless) set_program_folder(SdlWindow::base_path());
    open_program_log(o.verbose);
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // The game's other threads (the GL driver's rasterisers, sound, the music warmer, the shader
    // cache's writer) allocate little: two heaps between them, not one each whose spare pages
    // each stay resident.
    mallopt(M_ARENA_MAX, 2);
#endif
    count_game_data();  // the options and the stored keys know the planes and levels from it
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = parse_options(args, error);
    if (!options) {
        std::fprintf(stderr, "quendral: %s\n", error.c_str());
        return 2;
    }
    const Options& o = *options;
    if (o.help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("%s\n", program_version_line().c_str());
        return 0;
    }
    if (o.is_prefs_command)
        return run_prefs_cli(o.prefs_command, prefs_file(o), saved::all_keys(), std::cout, std::cerr);
    if (!o.record.empty()) {
        const std::filesystem::path store =
            o.prefs.empty() ? PrefStore::default_path(nullptr) : std::filesystem::path(o.prefs);
        if (const std::string what = record_clash(o.record, store); !what.empty()) {
            std::fprintf(stderr, "quendral: --record: '%s' is %s; a recording would overwrite it\n", o.record.c_str(),
                         what.c_str());
            return 2;
        }
    }
    prepare_game_run(o);
    if (!o.replay.empty()) return run_replay(o);
    if (o.autoplay) return run_autoplay(o);
    if (!o.headless) return run_window(o);
    if (!o.screenshot.empty()) return render_last_frame_headless(o);
    return run_headless(o);
}
