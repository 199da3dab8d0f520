#pragma once
// A session written down: how it began (the store's values, the seed, the device clock, the first
// scene) and every frame's outside input, with a check of the game's state once a second. The
// text format is described in the README; read_replay() names the line and the field of a fault.
#include "platform/core/frame_input.h"
#include "platform/store/pref_store.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nq {

constexpr int replay_format_version = 1;

// The most a replay (and the level record beside the store) may hold, checked before it is read:
// far past a long session (every level of both modes played by the autopilot takes some 100,000
// frames, 3 MB), and within what the game may take in memory to play it.
constexpr std::size_t replay_max_bytes = 64u << 20;   // 64 MiB
constexpr std::size_t replay_max_frames = 1'000'000;  // 4 h 37 min at 60 frames a second
// The device clock a replay may set: unix milliseconds from the year 1 to the end of the year 9999.
constexpr std::int64_t replay_min_wall_ms = -62'135'596'800'000;
constexpr std::int64_t replay_max_wall_ms = 253'402'300'799'999;
constexpr std::int32_t replay_max_utc_offset = 18 * 3600;  // seconds either way
constexpr float replay_max_viewport = 16384.0f;            // pixels either way

// The game's state in four parts, each hashed on its own so that a difference can be named.
struct StateHash {
    std::uint64_t transforms = 0;  // every live object's local position, rotation and scale
    std::uint64_t clocks = 0;      // game, real and device clocks, time scale, frame count
    std::uint64_t store = 0;       // every stored key, type and value
    std::uint64_t scene = 0;       // the scene, its objects' names, tags and shown flags, pending calls
    bool operator==(const StateHash&) const = default;
};

// The platform this program runs on, as a replay names it ("linux-x86_64", "web-wasm32"). The
// same input gives the same state only on the same platform: floating-point code and the standard
// library's arithmetic differ between them.
std::string replay_platform();

// The parts that differ, as words ("transforms, store"); empty when they match.
std::string describe_difference(const StateHash& recorded, const StateHash& now);

struct ReplayStart {
    std::string build;       // the program that wrote it (told apart, not required)
    std::string platform;    // where it was recorded (replay_platform()); empty in older files
    std::uint64_t seed = 0;  // the engine's random numbers
    std::string scene = "GameMenu";
    std::int64_t wall_ms = 0;     // the device clock at the start
    std::int32_t utc_offset = 0;  // seconds ahead of UTC
    int quality = 1;
    glm::vec2 viewport{1280.0f, 720.0f};  // window pixels
    std::vector<PrefStore::Entry> store;  // every value the store held, by key
};

struct ReplayFrame {
    FrameInput input;
    std::optional<glm::vec2> viewport;  // the window was resized before this frame
};

struct ReplayCheck {
    long second = 0;          // whole seconds of the real clock
    std::uint64_t frame = 0;  // after this frame (0-based count of recorded frames)
    StateHash hash;
};

// A level of the game: which one was in progress as the record stands.
struct LevelMark {
    int mode = 0, level = 0;  // 0: no level in progress
    bool operator==(const LevelMark&) const = default;
};

struct Replay {
    ReplayStart start;
    std::vector<ReplayFrame> frames;
    std::vector<ReplayCheck> checks;
    LevelMark level;  // as the last "level" line left it
    // Frames recorded when the last level began (its flight scene loaded) and when it was left
    // (0 while it is in progress); both 0 when no level was played.
    std::size_t level_begun = 0, level_left = 0;
    bool ended = false;  // the file closes with its "end" line
};

// Reads a whole file. On a fault returns nullopt with `error` naming the file, the line and the
// field. `allow_torn_tail`: a file cut off by a kill is read up to its last whole line.
std::optional<Replay> read_replay(const std::filesystem::path& file, std::string& error, bool allow_torn_tail = false);
std::optional<Replay> parse_replay(const std::string& text, const std::string& name, std::string& error,
                                   bool allow_torn_tail = false);

// Writes a replay as it plays, line by line. Frames without events that repeat the last one's
// duration are folded into one line; flush() hands everything written so far to the system.
class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    bool open(const std::filesystem::path& file, std::string& error);
    // Keeps the lines in memory, in text(), in place of a file.
    void open_in_memory();
    const std::string& text() const { return memory_; }
    const std::filesystem::path& path() const { return path_; }
    bool is_open() const { return out_ != nullptr || in_memory_; }

    void start(const ReplayStart& s);
    void frame(const ReplayFrame& f);
    void check(const ReplayCheck& c);
    void level(const LevelMark& mark);
    // A whole replay again (its start, frames, checks and level), to go on from its end.
    void rewrite(const Replay& r);
    // The end line: a file without it was cut off.
    void finish();
    std::uint64_t frames() const { return frames_; }
    // The first write the file refused (a full disk, a file that takes no more), as "frame N:
    // reason"; empty while every write landed. Nothing more is written after it.
    const std::string& failure() const { return failure_; }
    // To the system (a killed process loses nothing); with `durable` to the disk as well.
    void flush(bool durable = false);
    void close();

private:
    void write(std::string_view line);
    void end_run();
    void failed(int error_number);

    std::FILE* out_ = nullptr;
    std::filesystem::path path_;
    bool in_memory_ = false;
    std::string memory_;
    GamepadState pad_;     // the gamepad as the last frame line left it
    float run_dt_ = 0.0f;  // the folded frames' duration
    long run_count_ = 0;
    std::uint64_t frames_ = 0;
    bool finished_ = false;
    std::string line_;
    std::string failure_;
};

}  // namespace nq
