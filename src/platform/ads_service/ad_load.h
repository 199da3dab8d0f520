#pragma once
// The progress of one ad's load, stepped by the ads service's real clock.
#include <cstdint>
#include <string>

namespace nq {

struct AdLoad {
    enum class Phase : std::uint8_t {
        idle,     // never loaded, or its content was shown or dropped
        loading,  // a load is running until `done_at`
        ready,    // loaded: can be shown
        failed,   // the last load gave no ad
    };

    Phase phase = Phase::idle;
    double done_at = 0.0;  // real seconds; when the running load ends
    bool fills = false;    // decided when the load starts
    std::string failure;   // why the running load will fail, when it does not fill
};

}  // namespace nq
