#pragma once
// Recording a session as it plays, and playing one back: the recorder is the engine's frame tap
// and writes each frame's outside input with a state check once a second of the real clock; the
// player feeds the frames back and compares the checks.
#include "driver/replay/replay_file.h"
#include "platform/core/engine.h"

#include <optional>
#include <string>

namespace nq {

class Engine;
class GameApp;
struct GameConfig;

StateHash hash_state(const Engine& engine, const PrefStore& store);

// hash_state() of a game as one frame ended, kept for the other records of that game that check
// the same frame: nothing runs between their checks. Forgotten as the next frame's input comes.
struct FrameCheck {
    const StateHash& at_frame_end(const Engine& engine, const PrefStore& store);
    void forget() { known_ = false; }

private:
    bool known_ = false;
    std::uint64_t frame_ = 0;
    StateHash hash_;
};

// Where the game stands as a replay's start: seed, clocks, first scene, store values.
ReplayStart capture_start(GameApp& game, const std::string& scene, const std::string& build, std::uint64_t seed);
// The store values of a replay's start written into a store (it was empty).
void load_entries(PrefStore& store, const std::vector<PrefStore::Entry>& entries);

// Also notes which level is in progress ("level" lines, at each load of the flight scene and when
// it is left) and hands its lines to the system at each level start and end, each trip to the
// background (to the disk then) and before each save of the store, so that a killed process leaves
// a record that reaches at least as far as the store.
class SessionRecorder final : public FrameTap, public EngineSystem {
public:
    explicit SessionRecorder(GameApp& game) : game_(game) {}
    ~SessionRecorder() override;

    bool open(const std::filesystem::path& file, std::string& error) { return writer_.open(file, error); }
    // Keeps the record in memory, for text().
    void open_in_memory() { writer_.open_in_memory(); }
    // What is written so far, as a replay file holds it (a record kept in memory).
    const std::string& text() {
        writer_.flush();
        return writer_.text();
    }
    // Writes the start and taps the engine from its next frame on.
    void begin(const ReplayStart& start);
    // Writes `kept` again and taps the engine from its next frame on: the recording goes on from
    // where that one ended (a level resumed).
    void go_on_from(const Replay& kept);
    // The end line; the file is whole. Stops tapping.
    void finish();
    // Hands what is written to the system; `durable`: to the disk too.
    void flush(bool durable) { writer_.flush(durable); }
    const std::filesystem::path& path() const { return writer_.path(); }
    std::uint64_t frames() const { return writer_.frames(); }
    // The first write the file refused ("frame N: reason"), logged once as it happens; empty while
    // every write landed. A record with one is incomplete.
    const std::string& failure() const { return writer_.failure(); }
    // A level has been left (won, lost or quit) since the last one began.
    bool level_ended() const { return level_ended_; }

    void on_frame_input(const Engine& engine, const FrameInput& in) override;
    void on_frame_end(Engine& engine) override;
    void on_scene_loaded(Engine&) override { scene_loaded_ = true; }

private:
    void tap();
    void note_level();
    void tell_failure();

    GameApp& game_;
    LevelMark level_;
    bool level_ended_ = false;
    bool scene_loaded_ = false;
    ReplayWriter writer_;
    ReplayFrame frame_;
    glm::vec2 viewport_{0.0f};
    long second_ = 0;  // the last whole second of the real clock checked
    bool tapping_ = false;
    bool told_failure_ = false;
};

// Plays a replay on a game made from replay_config() and started by start_replay().
class ReplayPlayer {
public:
    ReplayPlayer(GameApp& game, const Replay& replay) : game_(game), replay_(replay) {}

    // Runs the next frame and compares its check, if it has one. False once the replay is over
    // or a check differed.
    bool step();
    bool over() const { return next_ >= replay_.frames.size() || difference_.has_value(); }
    std::size_t frames_run() const { return next_; }
    std::size_t checks_matched() const { return matched_; }
    // "second 12 (frame 720): transforms, clocks differ", once a check has differed.
    const std::optional<std::string>& difference() const { return difference_; }

private:
    GameApp& game_;
    const Replay& replay_;
    std::size_t next_ = 0;
    std::size_t next_check_ = 0;
    std::size_t matched_ = 0;
    std::optional<std::string> difference_;
};

// The level the game's flight scene is playing, from the selection in the store; none elsewhere.
LevelMark level_in_progress(GameApp& game);

// The game's set-up for playing `replay`: its seed, clocks and store values, in memory.
void apply_replay_config(const Replay& replay, GameConfig& config);
// Sets the window size and quality of the recording, then loads its first scene.
void start_replay(GameApp& game, const Replay& replay);

}  // namespace nq
