#pragma once
// The application services of the desktop build, on SDL2. Addresses open through the desktop's
// handler (SDL_OpenURL, no shell in between) and only when they are https: addresses.
#include "platform/core/app_services.h"

#include <functional>
#include <string>

namespace nq {

class SdlAppServices final : public AppServices {
public:
    static constexpr const char* default_app_identifier = "com.newquendral.airport";
    static constexpr int default_frame_rate = 60;
    // Hands an address to the system; true when it was accepted.
    using UrlOpener = std::function<bool(const std::string& url)>;

    // An identifier that is not a package name (letters, digits, '.', '_', '-'; 1..200
    // characters) is replaced by the default, with one log line. No opener: SDL_OpenURL.
    explicit SdlAppServices(std::string app_identifier = default_app_identifier, UrlOpener opener = {});

    void quit() override { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    void open_url(const std::string& url) override;
    std::string app_identifier() const override { return app_identifier_; }
    // 0 or less restores the default of 60; the main loop paces frames to it.
    void set_target_frame_rate(int fps) override;
    int target_frame_rate() const override { return frame_rate_; }
    bool is_mobile_platform() const override { return false; }
    void set_sleep_timeout(int seconds) override;
    int sleep_timeout() const { return sleep_timeout_; }
    void set_quality_level(int level) override { quality_ = clamp_quality_level(level); }
    int quality_level() const override { return quality_; }
    void set_adaptive_quality(bool on) override { adaptive_ = on; }
    bool adaptive_quality() const override { return adaptive_; }

    // An https: address with a host and no spaces or control characters.
    static bool is_openable_url(const std::string& url);
    static bool is_valid_app_identifier(const std::string& id);

private:
    std::string app_identifier_;
    UrlOpener opener_;
    bool quit_requested_ = false;
    int frame_rate_ = default_frame_rate;
    int sleep_timeout_ = 0;  // 0: the system's own setting
    int quality_ = 1;
    bool adaptive_ = true;
};

}  // namespace nq
