/*
 * Keeps the desktop build's application settings and passes addresses and the screen saver choice
 * on to SDL. The constructor settles the identifier and the opener, so later calls need no
 * fallback of their own. An address must pass is_openable_url before any opener sees it, a custom
 * one included. Refusals and SDL's failures to open end as log lines, as open_url returns nothing.
 */
#include "platform/window/sdl_app_services.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

namespace nq {

namespace {

constexpr std::size_t max_url_length = 2048;

// For log lines: the address with anything unprintable shown as '?', and not too long.
std::string printable(const std::string& s) {
    std::string out = s.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    return out;
}

}  // namespace

SdlAppServices::SdlAppServices(std::string app_identifier, UrlOpener opener)
    : app_identifier_(std::move(app_identifier)), opener_(std::move(opener)) {
    if (!is_valid_app_identifier(app_identifier_)) {
        std::fprintf(stderr, "app: identifier \"%s\" is not a package name; using %s\n",
                     printable(app_identifier_).c_str(), default_app_identifier);
        app_identifier_ = default_app_identifier;
    }
    if (!opener_) {
        opener_ = [](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) == 0) return true;
            std::fprintf(stderr, "app: cannot open %s: %s\n", printable(url).c_str(), SDL_GetError());
            return false;
        };
    }
}

bool SdlAppServices::is_valid_app_identifier(const std::string& id) {
    if (id.empty() || id.size() > 200) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '.' || c == '_' || c == '-';
    });
}

bool SdlAppServices::is_openable_url(const std::string& url) {
    static constexpr char scheme[] = "https://";
    constexpr std::size_t n = sizeof(scheme) - 1;
    // The 8 characters of the scheme need at least one more after them, which keeps url[n] below
    // in range; 9 to 2048 characters pass.
    if (url.size() <= n || url.size() > max_url_length) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    const char first = url[n];
    if (first == '/' || first == '?' || first == '#' || first == ':' || first == '@') return false;  // no host
    // Bytes from 0x80 up pass, since the unsigned value is compared.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

void SdlAppServices::open_url(const std::string& url) {
    if (!is_openable_url(url)) {
        std::fprintf(stderr, "app: refused to open \"%s\": only https: addresses are opened\n", printable(url).c_str());
        return;
    }
    opener_(url);
}

void SdlAppServices::set_target_frame_rate(int fps) { frame_rate_ = fps > 0 ? fps : default_frame_rate; }

void SdlAppServices::set_sleep_timeout(int seconds) {
    // Keeps the number as given for sleep_timeout(), though 30 and 300 have the same effect on the
    // screen saver.
    sleep_timeout_ = seconds;
    // A desktop has one system-wide time-out: the game can only keep the screen awake or not.
    if (seconds == never_sleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace nq
