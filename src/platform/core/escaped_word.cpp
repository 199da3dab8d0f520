/*
 * Turns arbitrary bytes into a word without spaces and back, byte by byte, so that unescaping an
 * escaped word gives the same bytes again.
 */
#include "platform/core/escaped_word.h"

#include <charconv>

namespace nq {

std::string escape_word(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so a byte such as 0xE9 gives the digit index 14 and not a negative one.
    for (unsigned char c : text) {
        if (c > ' ' && c < 0x7f && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::optional<std::string> unescape_word(std::string_view word) {
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        if (i + 2 >= word.size()) return std::nullopt;
        unsigned v = 0;
        auto [end, ec] = std::from_chars(word.data() + i + 1, word.data() + i + 3, v, 16);
        // from_chars may stop after one digit, as in %4G, so the end is checked as well.
        if (ec != std::errc{} || end != word.data() + i + 3) return std::nullopt;
        out += static_cast<char>(v);
        i += 2;
    }
    return out;
}

}  // namespace nq
