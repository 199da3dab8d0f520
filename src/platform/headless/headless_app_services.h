#pragma once
// Application services without a window: every call is recorded so tests can see what the game
// asked for. Nothing is opened and nothing quits the process.
#include "platform/core/app_services.h"

#include <string>
#include <vector>

namespace nq {

class HeadlessAppServices final : public AppServices {
public:
    void quit() override {
        ++quit_calls;
        calls.push_back("quit");
    }
    void open_url(const std::string& url) override;
    std::string app_identifier() const override { return identifier; }
    void set_target_frame_rate(int fps) override {
        frame_rate = fps;
        calls.push_back("frame_rate " + std::to_string(fps));
    }
    int target_frame_rate() const override { return frame_rate; }
    bool is_mobile_platform() const override { return mobile; }
    void set_sleep_timeout(int seconds) override {
        sleep_timeout = seconds;
        calls.push_back("sleep " + std::to_string(seconds));
    }
    void set_quality_level(int level) override;
    int quality_level() const override { return quality; }
    void set_adaptive_quality(bool on) override {
        adaptive = on;
        calls.push_back(on ? "adaptive on" : "adaptive off");
    }
    bool adaptive_quality() const override { return adaptive; }

    std::string identifier = "com.newquendral.airport";
    bool mobile = false;
    int frame_rate = -1;
    int sleep_timeout = 0;
    int quality = 1;
    bool adaptive = true;
    int quit_calls = 0;
    std::vector<std::string> opened_urls;   // https: addresses the game asked to open
    std::vector<std::string> refused_urls;  // anything else
    std::vector<std::string> calls;
};

}  // namespace nq
