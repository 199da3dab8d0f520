/*
 * Renders a request as one line of space-separated key=value parts, passing the free-text extras
 * through the escaping function.
 */
#include "platform/ads_service/ad_request.h"

#include <cstdio>

namespace nq {

std::string AdRequest::describe() const {
    std::string text;
    auto add = [&text](const std::string& part) {
        if (!text.empty()) text += ' ';
        text += part;
    };
    if (birthday) {
        // Three 32-bit ints of up to 11 characters, two dashes and the terminator need 36 bytes,
        // so even out-of-range dates fit.
        char date[40];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", birthday->year, birthday->month, birthday->day);
        add(std::string("birthday=") + date);
    }
    if (child_directed != ChildDirected::unspecified)
        add(child_directed == ChildDirected::yes ? "child_directed=yes" : "child_directed=no");
    for (const auto& [key, value] : extras) add(ad_trace_text(key) + "=" + ad_trace_text(value));
    return text;
}

std::string ad_trace_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8, are not taken for negative values
        // below 0x20 and escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace nq
