#pragma once
// The game's log: diagnostic lines from behaviours and the engine. Lines go to every sink
// (standard error, the trace, a test's capture) in the order they were written. A line is a note
// (what the game is doing) or a warning (something is wrong: a data file at fault, a store that
// cannot be kept); a sink may ask for warnings only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nq {

enum class LogLevel {
    note,     // what the game is doing; for whoever reads the log
    warning,  // something is wrong and the game works around it; for the player too
};

class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    void line(const std::string& text, LogLevel level = LogLevel::note);
    void warning(const std::string& text) { line(text, LogLevel::warning); }
    // The sink is given every line at `least` and above.
    int add_sink(Sink sink, LogLevel least = LogLevel::note);
    void remove_sink(int id);

    // Keeps every line from now on, for tests.
    void start_capture() {
        capturing_ = true;
        captured_.clear();
    }
    const std::vector<std::string>& captured() const { return captured_; }
    bool contains(const std::string& text) const;

private:
    struct Entry {
        int id;
        std::shared_ptr<Sink> sink;
        LogLevel least;
    };
    std::vector<Entry> sinks_;
    // The sinks a line is written to, taken before the first is called (a sink may add or remove
    // sinks); kept for its room, so a line allocates nothing. A line a sink writes takes its own.
    std::vector<std::shared_ptr<Sink>> calling_;
    bool writing_ = false;
    int next_id_ = 1;
    bool capturing_ = false;
    std::vector<std::string> captured_;
};

}  // namespace nq
