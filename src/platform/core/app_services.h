#pragma once
// What the game asks of the application around it: quitting, opening an address, its identity,
// and a few device settings. The window backend implements it on SDL2; the headless backend
// records every call so tests can see what the game asked for.
#include <string>
#include <vector>

namespace nq {

class AppServices {
public:
    virtual ~AppServices() = default;

    virtual void quit() = 0;
    // Opens an https: address in the system's handler; anything else is refused and logged.
    virtual void open_url(const std::string& url) = 0;
    virtual std::string app_identifier() const = 0;
    virtual void set_target_frame_rate(int fps) = 0;
    virtual int target_frame_rate() const = 0;
    virtual bool is_mobile_platform() const = 0;
    // Seconds before the screen may sleep; never_sleep keeps it awake.
    static constexpr int never_sleep = -1;
    virtual void set_sleep_timeout(int seconds) = 0;
    // Graphics quality level 0..2; values outside are clamped.
    virtual void set_quality_level(int level) = 0;
    virtual int quality_level() const = 0;
    // Whether the picture may ease off within the quality level while frames run long (the
    // desktop's frame governor); on until the game says otherwise.
    virtual void set_adaptive_quality(bool on) = 0;
    virtual bool adaptive_quality() const = 0;
};

inline int clamp_quality_level(int level) { return level < 0 ? 0 : (level > 2 ? 2 : level); }

}  // namespace nq
