#include "platform/core/log.h"

#include <algorithm>

namespace nq {

void Log::line(const std::string& text) {
    if (capturing_) captured_.push_back(text);
    // Copy: a sink may add or remove sinks while it runs.
    auto sinks = sinks_;
    for (auto& e : sinks) e.sink(text);
}

int Log::add_sink(Sink sink) {
    sinks_.push_back({next_id_, std::move(sink)});
    return next_id_++;
}

void Log::remove_sink(int id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

bool Log::contains(const std::string& text) const {
    return std::find(captured_.begin(), captured_.end(), text) != captured_.end();
}

}  // namespace nq
