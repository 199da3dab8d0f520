/*
 * Hands each line to the capture, when one runs, and then to the sinks whose threshold it meets,
 * in the order they were added. Sinks are shared pointers, so one removed during a line still gets
 * that line and lives until it is written.
 */
#include "platform/core/log.h"

#include <algorithm>

namespace nq {

void Log::line(const std::string& text, LogLevel level) {
    if (capturing_) captured_.push_back(text);
    if (sinks_.empty()) return;
    std::vector<std::shared_ptr<Sink>> own;
    std::vector<std::shared_ptr<Sink>>& calls = writing_ ? own : calling_;
    const bool outer = !writing_;
    // The destructor also runs when a sink throws, so the flag cannot stick; a nested line leaves
    // it to the outer one.
    struct Writing {
        std::vector<std::shared_ptr<Sink>>& calls;
        bool& writing;
        bool outer;
        ~Writing() {
            calls.clear();  // a sink removed meanwhile goes now
            if (outer) writing = false;
        }
    } writing{calls, writing_, outer};
    writing_ = true;
    for (const Entry& e : sinks_)
        if (level >= e.least) calls.push_back(e.sink);
    for (const auto& sink : calls) (*sink)(text);
}

int Log::add_sink(Sink sink, LogLevel least) {
    sinks_.push_back({next_id_, std::make_shared<Sink>(std::move(sink)), least});
    if (!writing_) calling_.reserve(sinks_.size());  // not under a line being written: its list is being walked
    return next_id_++;
}

void Log::remove_sink(int id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

bool Log::contains(const std::string& text) const {
    return std::find(captured_.begin(), captured_.end(), text) != captured_.end();
}

}  // namespace nq
