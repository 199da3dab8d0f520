#pragma once
// The game's log: diagnostic lines from behaviours and the engine. Lines go to every sink
// (standard error, the trace, a test's capture) in the order they were written.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nq {

class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    void line(const std::string& text);
    int add_sink(Sink sink);
    void remove_sink(int id);

    // Keeps every line from now on, for tests.
    void start_capture() { capturing_ = true; captured_.clear(); }
    const std::vector<std::string>& captured() const { return captured_; }
    bool contains(const std::string& text) const;

private:
    struct Entry { int id; std::shared_ptr<Sink> sink; };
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
