#pragma once
// What the game sends with every ad load: the player's consent choice and content options.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace nq {

struct AdDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};

enum class ChildDirected : std::uint8_t {
    unspecified,  // the request says nothing about it
    yes,          // treat the player as a child
    no,           // the player is not to be treated as a child
};

struct AdRequest {
    std::optional<AdDate> birthday;
    ChildDirected child_directed = ChildDirected::unspecified;
    std::map<std::string, std::string> extras;  // e.g. "npa" = "1", "max_ad_content_rating" = "G"

    // One line for the trace, options not set left out:
    // "birthday=1985-01-01 child_directed=no max_ad_content_rating=MA".
    std::string describe() const;
};

// Text from outside (ad units, extras) made safe for a one-line trace: control characters and
// backslashes become escapes, so a crafted ad unit cannot forge or split trace lines.
std::string ad_trace_text(std::string_view text);

}  // namespace nq
