#pragma once
// The program's command line.
#include <optional>
#include <string>
#include <vector>

namespace nq {

struct Options {
    bool headless = false;
    bool help = false;
    bool trace = false;
    bool verbose = false;  // every log line on the terminal too, not only in the log file
    bool version = false;
    std::optional<double> seconds;        // stop after this much game time
    std::optional<long> frames;           // stop after this many frames
    std::string prefs;                    // preference file; empty: the user's data folder
    std::string scene = "GameMenu";       // name or build index
    std::optional<std::string> autoplay;  // "MODE:LEVEL" or "all"
    int plane = 0;                        // the plane the autopilot picks in the hangar
    std::optional<unsigned long> monkey;  // random play with this seed
    std::string screenshot;               // PNG written from the last frame
    std::string record;                   // the session is written into this replay file
    std::string replay;                   // a replay file to play back and check
    std::optional<int> quality;           // 0..2
    int width = 1280, height = 720;
    bool size_given = false;                 // --size: overrides the window size the store remembers
    std::optional<bool> fullscreen;          // --fullscreen / --windowed: override the remembered choice
    bool frame_stats = false;                // median stage times on standard error every few seconds
    bool pass_timing = false;                // each render pass waits for the GPU: its own time in the stats
    std::string frame_times;                 // every frame's time written into this file at the end
    std::string level_times;                 // headless autoplay: each level's game and working seconds
    bool keep_playing_unfocused = false;     // a level goes on when the window loses the focus
    bool uncapped = false;                   // no vsync and no frame cap: as many frames as the machine draws
    bool adaptive_quality = true;            // the governor trims resolution and detail when frames run long
    std::vector<std::string> prefs_command;  // "prefs ..." arguments after "prefs"
    bool is_prefs_command = false;
};

// Parses argv. On a wrong flag or value returns nullopt and sets `error` to a message naming the flag.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);
const char* usage_text();

}  // namespace nq
