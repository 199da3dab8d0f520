/*
 * Turns the command line into an Options value, or into one error message and nullopt.
 * parse_options() walks the arguments once from left to right, and each flag that takes a value
 * fetches it through a shared helper, checks it and stores it. Rules that involve several flags
 * wait until the walk is over, because flags may come in any order. The limits on levels and
 * planes come from the game's data, so count_game_data() has to run first, as main() does, both
 * for parsing and for the usage text.
 */
#include "options.h"

#include "platform/core/side_file.h"

#include "platform/store/pref_store.h"
#include "session/saved_state.h"
#include "platform/core/float_chars.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace nq {

namespace {

// Plain decimal text only: no spaces, no sign other than a leading '-', no hex, nothing after.
bool parse_long(const std::string& s, long& out) {
    const char* last = s.data() + s.size();
    auto [end, ec] = std::from_chars(s.data(), last, out);
    // Reaching the end of the text is what refuses trailing characters: "60x" parses as 60 but
    // stops at the x. A number too big for a long fails through ec.
    return !s.empty() && ec == std::errc{} && end == last;
}

// As parse_long, but from_chars takes no minus sign for an unsigned type, so "-1" is refused and
// does not wrap round to a huge seed.
bool parse_seed(const std::string& s, unsigned long& out) {
    const char* last = s.data() + s.size();
    auto [end, ec] = std::from_chars(s.data(), last, out);
    return !s.empty() && ec == std::errc{} && end == last;
}

bool parse_double(const std::string& s, double& out) {
    const char* last = s.data() + s.size();
    auto [end, ec] = float_from_chars(s.data(), last, out);
    // NaN has to be stopped here: it compares false with everything, so a caller's test such as d
    // < 0 || d > 1e7 would let it through.
    return !s.empty() && ec == std::errc{} && end == last && std::isfinite(out);
}

bool valid_autoplay(const std::string& s) {
    if (s == "all") return true;
    const auto colon = s.find(':');
    if (colon == std::string::npos) return false;
    long mode = 0, level = 0;
    // The order matters: levels_in() is asked only once the mode is known to be 1 or 2. "2:3"
    // gives mode 2 and level 3, while "1:2:3" fails because "2:3" is not a whole number.
    return parse_long(s.substr(0, colon), mode) && parse_long(s.substr(colon + 1), level) && (mode == 1 || mode == 2) &&
        level >= 1 && level <= saved::levels_in(static_cast<int>(mode));
}

}  // namespace

const char* usage_text() {
    // Static, so the pointer returned stays valid for the rest of the run. The text is built at
    // the first call and keeps the level and plane counts of that moment.
    static const std::string text =
        std::string(
            "usage: quendral [options]\n"
            "       quendral [--prefs FILE] prefs list | get KEY | set [--any-key] KEY int|float|string VALUE | unset "
            "KEY\n"
            "options:\n"
            "  --headless            no window and no sound; 60 frames a second of game time, as fast as it runs\n"
            "  --seconds S           stop after S seconds of game time\n"
            "  --frames N            stop after N frames\n"
            "  --prefs FILE          the preference file (default: the user's data folder)\n"
            "  --scene NAME|INDEX    the scene to start in: GameMenu (0), GamePlay (1), GameEnd (2)\n"
            "  --autoplay MODE:LEVEL the autopilot plays a level from the menu (MODE 1|2, LEVEL 1..") +
        std::to_string(saved::most_levels()) +
        "), or 'all'\n"
        "  --plane INDEX         with --autoplay: the plane it picks in the hangar when owned (0.." +
        std::to_string(saved::plane_count() - 1) +
        ", default 0)\n"
        "  --monkey SEED         random taps, drags and keys with invariant checks (with --headless)\n"
        "  --screenshot FILE.png write the last frame to FILE.png (in a window: the one on screen at quit)\n"
        "  --record FILE         write the session into a replay file as it plays\n"
        "  --replay FILE         play a replay file back and check it (exit 0: it all matched)\n"
        "  --quality 0|1|2       graphics quality\n"
        "  --size WxH            window size (default 1280x720, or as the window was last left)\n"
        "  --fullscreen, --windowed  full screen or a window this time (default: as last left; F11 or\n"
        "                        Alt+Enter switches)\n"
        "  --trace               one line per scene load, log line and ad call on standard output\n"
        "  --frame-stats         median times of a frame's stages (logic, frame build, render, swap) every 5 s\n"
        "  --pass-timing         with --frame-stats: each render pass waits for the GPU, so each has its own time "
        "(slower)\n"
        "  --frame-times FILE    in a window: every frame's game time, working time and triangles into FILE at the "
        "end\n"
        "  --level-times FILE    with --headless --autoplay: each level's game seconds and working seconds "
        "into FILE at the end\n"
        "  --uncapped            no vsync and no frame cap (to measure how fast frames can go)\n"
        "  --keep-playing-unfocused  a level goes on when the window loses the focus (minimising still pauses)\n"
        "  --no-adaptive-quality keep the quality's resolution and detail even when frames run long\n"
        "  --verbose             every log line on the terminal too (it always goes to the log file:\n"
        "                        $XDG_STATE_HOME/new-quendral-airport/quendral.log, else ~/.local/state/...)\n"
        "  --version             the version and the build identity of the program\n"
        "  --help                this text\n";
    return text.c_str();
}

// Stops at the first mistake, with `error` filled in. A flag given twice keeps its last value:
// "--frames 10 --frames 20" leaves 20.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options o;
    std::size_t i = 0;
    std::string game_flag;  // the first flag given that only a run of the game takes
    auto value = [&](const std::string& flag) -> std::optional<std::string> {
        // A following "--" word counts as the next flag, so "--record --headless" reports a
        // missing value. A single dash passes, which lets "--seconds -5" reach the range check and
        // its clearer message.
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            error = flag + ": missing value";
            return std::nullopt;
        }
        // Moves i onto the value, and the loop's own ++i then steps past it; without this the
        // value would be read as an option.
        return args[++i];
    };
    for (; i < args.size(); ++i) {
        // A reference to the element itself, so it still names the flag after value() has moved i.
        const std::string& a = args[i];
        // The sub-command may come first or after the flags that go with it.
        if (!o.is_prefs_command && a == "prefs") {
            o.is_prefs_command = true;
            continue;
        }
        // Once "prefs" is seen, everything but --prefs belongs to the sub-command, unchecked here:
        // "prefs set --any-key K int 5" stores the five words after "prefs".
        if (o.is_prefs_command && a != "--prefs") {
            o.prefs_command.push_back(a);
            continue;
        }
        // Noted before the flag is handled, because "prefs" may still follow it; the check after
        // the loop then names this flag in its message.
        if (a != "--prefs" && a != "--help" && a != "-h" && a != "--version" && game_flag.empty()) game_flag = a;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--trace")
            o.trace = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--frame-stats")
            o.frame_stats = true;
        else if (a == "--uncapped")
            o.uncapped = true;
        else if (a == "--keep-playing-unfocused")
            o.keep_playing_unfocused = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--windowed")
            o.fullscreen = false;
        else if (a == "--pass-timing")
            o.pass_timing = true;
        else if (a == "--no-adaptive-quality")
            o.adaptive_quality = false;
        else if (a == "--seconds") {
            auto v = value(a);
            double d = 0;
            if (!v) return std::nullopt;
            // Both ends are allowed. At the upper one the autopilot's conversion to frames gives
            // 10000000 * 60 + 1 = 600000001, which still fits a long of 32 bits.
            if (!parse_double(*v, d) || d < 0 || d > 1e7) {
                error = "--seconds: '" + *v + "' is not a number of seconds from 0 to 10000000";
                return std::nullopt;
            }
            o.seconds = d;
        } else if (a == "--frames") {
            auto v = value(a);
            long n = 0;
            if (!v) return std::nullopt;
            // Zero is a real limit, not "no limit", for run_headless(): it then ends before its
            // first step.
            if (!parse_long(*v, n) || n < 0 || n > 1000000000L) {
                error = "--frames: '" + *v + "' is not a whole number of frames from 0 to 1000000000";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--prefs") {
            auto v = value(a);
            if (!v) return std::nullopt;
            // An empty o.prefs stands for "flag not given" and makes prefs_file() choose the
            // default store, so an empty name must not get through as one.
            if (v->empty()) {
                error = "--prefs: the file name is empty";
                return std::nullopt;
            }
            if (const std::string what = PrefStore::not_a_file(*v); !what.empty()) {
                error = "--prefs: '" + *v + "' is " + what + ", not a file";
                return std::nullopt;
            }
            o.prefs = *v;
        } else if (a == "--scene") {
            auto v = value(a);
            if (!v) return std::nullopt;
            // The lookup serves only as a check; the text itself is stored, and GameApp::start()
            // is given it.
            if (!saved::scene_index(*v)) {
                error = "--scene: '" + *v + "' is not GameMenu, GamePlay, GameEnd or 0..2";
                return std::nullopt;
            }
            o.scene = *v;
        } else if (a == "--autoplay") {
            auto v = value(a);
            if (!v) return std::nullopt;
            // Stored as text as well: run_autoplay() parses it again into its plan.
            if (!valid_autoplay(*v)) {
                error = "--autoplay: '" + *v + "' is not MODE:LEVEL (mode 1 or 2, level 1 to " +
                    std::to_string(saved::most_levels()) + ") or 'all'";
                return std::nullopt;
            }
            o.autoplay = *v;
        } else if (a == "--monkey") {
            auto v = value(a);
            unsigned long seed = 0;
            if (!v) return std::nullopt;
            if (!parse_seed(*v, seed)) {
                error = "--monkey: '" + *v + "' is not a seed (a whole number from 0 to 18446744073709551615)";
                return std::nullopt;
            }
            // The option holds a presence as well as a number, so seed 0 still counts as given
            // where o.monkey is tested.
            o.monkey = seed;
        } else if (a == "--screenshot") {
            auto v = value(a);
            if (!v) return std::nullopt;
            // The length test comes first so that size() - 4 cannot wrap on a short name. It also
            // asks for something before the ending: ".png" is refused and "a.png" passes. Capitals
            // do not match.
            if (v->size() < 5 || v->substr(v->size() - 4) != ".png") {
                error = "--screenshot: '" + *v + "' is not a .png file name";
                return std::nullopt;
            }
            // The image is written at the end of the run: a missing folder would lose it silently.
            const std::filesystem::path folder = std::filesystem::path(*v).parent_path();
            std::error_code ec;
            // A bare file name has an empty parent path and means the current folder, so it needs
            // no check.
            if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
                error = "--screenshot: the folder of '" + *v + "' does not exist";
                return std::nullopt;
            }
            o.screenshot = *v;
        } else if (a == "--plane") {
            auto v = value(a);
            long p = 0;
            if (!v) return std::nullopt;
            // Indexes start at 0, so the count itself is out of range: with 4 planes the last one
            // accepted is 3.
            if (!parse_long(*v, p) || p < 0 || p >= static_cast<long>(saved::plane_count())) {
                error =
                    "--plane: '" + *v + "' is not a plane index from 0 to " + std::to_string(saved::plane_count() - 1);
                return std::nullopt;
            }
            o.plane = static_cast<int>(p);
        } else if (a == "--frame-times" || a == "--level-times") {
            auto v = value(a);
            if (!v) return std::nullopt;
            std::error_code ec;
            const std::filesystem::path folder = std::filesystem::path(*v).parent_path();
            // Both flags share these checks, and an existing file passes. The files are written at
            // the end of the run, so a path that cannot work is turned down before any time is
            // spent.
            if (v->empty() || std::filesystem::is_directory(*v, ec) ||
                (!folder.empty() && !std::filesystem::is_directory(folder, ec))) {
                error = a + ": '" + *v + "' is not a file name in a folder that exists";
                return std::nullopt;
            }
            (a == "--frame-times" ? o.frame_times : o.level_times) = *v;
        } else if (a == "--record" || a == "--replay") {
            auto v = value(a);
            if (!v) return std::nullopt;
            std::error_code ec;
            if (v->empty() || std::filesystem::is_directory(*v, ec)) {
                error = a + ": '" + *v + "' is not a file name";
                return std::nullopt;
            }
            const std::filesystem::path folder = std::filesystem::path(*v).parent_path();
            // Only a recording needs its folder checked, since its file may not exist yet; for a
            // replay the regular-file test further down covers a missing folder too.
            if (a == "--record" && !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
                error = "--record: the folder of '" + *v + "' does not exist";
                return std::nullopt;
            }
            // A FIFO, a device or a link: a recording would block on it or write through it.
            if (const std::string kind = side_file::not_plain(*v); a == "--record" && !kind.empty()) {
                error = "--record: '" + *v + "' is " + kind + ", not a file";
                return std::nullopt;
            }
            // This test follows links, so a link to a replay file is accepted here, unlike for
            // --record.
            if (a == "--replay" && !std::filesystem::is_regular_file(*v, ec)) {
                error = "--replay: '" + *v + "' is not a file";
                return std::nullopt;
            }
            (a == "--record" ? o.record : o.replay) = *v;
        } else if (a == "--quality") {
            auto v = value(a);
            long q = 0;
            if (!v) return std::nullopt;
            if (!parse_long(*v, q) || q < 0 || q > 2) {
                error = "--quality: '" + *v + "' is not 0, 1 or 2";
                return std::nullopt;
            }
            // Stays unset without the flag, which run_autoplay() can tell from quality 0 and then
            // uses the level the app reports.
            o.quality = static_cast<int>(q);
        } else if (a == "--size") {
            auto v = value(a);
            if (!v) return std::nullopt;
            const auto x = v->find('x');
            long w = 0, h = 0;
            // The missing 'x' is tested first, so the two substr() calls always have a real
            // position to cut at. "1280x720" splits at 4 into 1280 and 720; "1280x720x2" fails
            // because "720x2" has text after its number.
            if (x == std::string::npos || !parse_long(v->substr(0, x), w) || !parse_long(v->substr(x + 1), h) ||
                w < 320 || h < 240 || w > 7680 || h > 4320) {
                error = "--size: '" + *v + "' is not WxH from 320x240 to 7680x4320";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            // Lets a size that was asked for be told from the default, even when the two are
            // equal.
            o.size_given = true;
        } else {
            // Stray words end up here too, as no bare word except "prefs" is accepted.
            error = a + ": unknown option (see --help)";
            return std::nullopt;
        }
    }
    // Catches game flags placed before the sub-command, as in "--trace prefs list"; those placed
    // after it went into prefs_command.
    if (o.is_prefs_command && !game_flag.empty()) {
        error = game_flag + ": not an option of 'prefs' (it takes --prefs FILE only)";
        return std::nullopt;
    }
    // The monkey steps the game itself, as fast as it runs: there is no window for it to play in.
    if (o.monkey && !o.headless && !o.help) {
        // With --help the check is skipped, so the usage text can still be printed.
        error = "--monkey: plays headless only (add --headless)";
        return std::nullopt;
    }
    // run_autoplay() writes this file on its headless path, so both flags are needed for there to
    // be any times.
    if (!o.level_times.empty() && (!o.headless || !o.autoplay) && !o.help) {
        error = "--level-times: times the autopilot's levels headless (add --headless --autoplay)";
        return std::nullopt;
    }
    // main() tests for a replay before the other ways to run, so without this check the other
    // flags would be dropped without a word.
    if (!o.replay.empty() && (o.autoplay || o.monkey || !o.record.empty())) {
        error = "--replay: plays the file's own input; it does not go with --autoplay, --monkey or --record";
        return std::nullopt;
    }
    return o;
}

}  // namespace nq
