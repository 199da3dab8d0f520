#pragma once
// A string as one space-free word of a text line (the trace, replay files): bytes outside
// printable ASCII, spaces and '%' are written as %XX.
#include <optional>
#include <string>
#include <string_view>

namespace nq {

std::string escape_word(std::string_view text);
// The string an escaped word stands for; nullopt when a '%' is not followed by two hex digits.
std::optional<std::string> unescape_word(std::string_view word);

}  // namespace nq
