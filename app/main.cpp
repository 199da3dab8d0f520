// quendral: the game. Without --headless it opens a window; with it, it runs as fast as the
// machine allows at 60 frames a second of game time.
#include "options.h"
#include "window_loop.h"

#include "content/autopilot/autoplay_run.h"
#include "content/game_app.h"
#include "content/monkey.h"
#include "platform/store/prefs_cli.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

using namespace nq;

namespace {

// Game time stands still while the game is paused: the real clock ends the run then.
bool run_is_over(const Engine& e, double limit) {
    return e.time() + 1e-9 >= limit || e.real_time() + 1e-9 >= limit;
}

int run_monkey(const Options& o) {
    GameConfig cfg;
    cfg.prefs_file = o.prefs.empty() ? PrefStore::default_path() : std::filesystem::path(o.prefs);
    cfg.trace = o.trace;
    cfg.log_out = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    cfg.other_copy = PrefStore::OtherCopy::wait;
    cfg.seed = *o.monkey;
    GameApp game(cfg);
    game.start(o.scene);
    Monkey monkey(game, *o.monkey);
    const double limit = o.seconds ? *o.seconds : 600.0;
    long frames = 0;
    while (!game.engine().quit_requested() && !run_is_over(game.engine(), limit)) {
        if (o.frames && frames >= *o.frames) break;
        monkey.step();
        ++frames;
    }
    game.shutdown();
    for (const auto& v : monkey.violations()) std::printf("monkey violation: %s\n", v.c_str());
    std::string visits;
    for (const auto& [scene, n] : monkey.scene_visits()) visits += " " + scene + "=" + std::to_string(n);
    std::printf("monkey seed=%lu events=%llu frames=%ld scene_changes=%d visits:%s violations=%zu\n", *o.monkey,
                static_cast<unsigned long long>(monkey.events()), frames, monkey.scene_changes(), visits.c_str(),
                monkey.violations().size());
    return monkey.violations().empty() ? 0 : 1;
}

void print_line(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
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
        std::unique_ptr<Autopilot> pilot;
        WindowHooks hooks;
        hooks.started = [&](GameApp& game) {
            pilot = std::make_unique<Autopilot>(game, reachable_plan(*plan, game.store()));
            pilot->on_outcome = [](const LevelOutcome& outcome) { print_line(outcome_line(outcome)); };
        };
        hooks.before_frame = [&](GameApp&) {
            if (pilot->finished()) return false;
            pilot->act();
            return true;
        };
        const int status = run_window(o, hooks);
        if (!pilot) return status == 0 ? 1 : status;
        if (!pilot->failure().empty()) print_line("autoplay stopped: " + pilot->failure());
        else if (!pilot->finished()) print_line("autoplay stopped: stopped before the last level was played");
        return pilot->all_won() ? 0 : 1;
    }
    GameConfig cfg;
    cfg.prefs_file = o.prefs.empty() ? PrefStore::default_path() : std::filesystem::path(o.prefs);
    cfg.trace = o.trace;
    cfg.log_out = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    cfg.other_copy = PrefStore::OtherCopy::wait;   // a run without a window waits its turn
    GameApp game(cfg);
    game.start(o.scene);
    long limit = o.frames ? *o.frames : 0;
    if (o.seconds) {
        const long by_time = static_cast<long>(*o.seconds * 60.0) + 1;
        limit = limit > 0 ? std::min(limit, by_time) : by_time;
    }
    const AutoplayReport report = run_autoplay_headless(game, *plan, print_line, limit);
    game.shutdown();
    return report.all_won ? 0 : 1;
}

int run_headless(const Options& o) {
    if (o.monkey) return run_monkey(o);
    GameConfig cfg;
    cfg.prefs_file = o.prefs.empty() ? PrefStore::default_path() : std::filesystem::path(o.prefs);
    cfg.trace = o.trace;
    cfg.log_out = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    cfg.other_copy = PrefStore::OtherCopy::wait;   // a run without a window waits its turn
    GameApp game(cfg);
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
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
    if (o.is_prefs_command) {
        const auto path = o.prefs.empty() ? PrefStore::default_path() : std::filesystem::path(o.prefs);
        auto store = PrefStore::open(path, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
        return run_prefs_cli(o.prefs_command, *store, std::cout, std::cerr);
    }
    if (o.autoplay) return run_autoplay(o);
    if (!o.headless) return run_window(o);
    if (!o.screenshot.empty()) return render_last_frame_headless(o);
    return run_headless(o);
}
