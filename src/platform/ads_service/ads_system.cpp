#include "platform/ads_service/ads_system.h"

#include "platform/ads_service/ad_screen_fit.h"
#include "platform/ui/ui_system.h"

#include <string_view>

namespace nq {

namespace {

// The service writes "ads <what>"; the trace adds its own category.
std::string without_prefix(const std::string& line) {
    constexpr std::string_view prefix = "ads ";
    return line.starts_with(prefix) ? line.substr(prefix.size()) : line;
}

}  // namespace

AdsSystem::AdsSystem(Engine& engine, AdsSettings settings) : service_(settings) {
    service_.set_trace([&engine](const std::string& line) {
        if (engine.tracing()) engine.trace("ads", without_prefix(line));
    });
}

void AdsSystem::attach(UiSystem& ui) {
    // A press is matched against the ads where they are drawn on this screen, then handed to the
    // service at the same place on its own 1280x720 layout.
    ui.overlay_press = [this, &ui](glm::vec2 ref_pos) {
        const AdsDrawList list = service_.draw_list();
        const glm::vec2 screen = ui.screen();
        auto centre = [](const AdRect& a) { return a.pos + a.size * 0.5f; };
        if (list.overlay) {
            if (list.overlay->close && ad_rect_on_screen(*list.overlay->close, screen).contains(ref_pos))
                return service_.handle_press(centre(*list.overlay->close));
            return service_.handle_press({-1.0f, -1.0f});  // a full-screen ad takes every press
        }
        for (const AdBannerDraw& b : list.banners)
            if (ad_rect_on_screen(b.rect, screen).contains(ref_pos)) return service_.handle_press(centre(b.rect));
        return false;
    };
    ui.overlay_shown = [this] { return service_.overlay_shown(); };
    ui.overlay_key = [this](Key k) { return (k == Key::escape && back_taken_) || (k == Key::enter && close_pressed_); };
    ui.overlay_pad = [this](PadButton b) {
        return (b == PadButton::b && back_taken_) || (b == PadButton::a && close_pressed_);
    };
}

void AdsSystem::on_input(Engine& engine) {
    service_.update(engine.real_time());
    const Input& in = engine.input();
    // A key that closed the ad presses nothing beneath it in the same frame.
    back_taken_ = (in.key_pressed(Key::escape) || in.pad_pressed(PadButton::b)) && service_.handle_back();
    close_pressed_ =
        !back_taken_ && (in.key_pressed(Key::enter) || in.pad_pressed(PadButton::a)) && service_.press_close();
}

AdsService& ads_service(Engine& engine) {
    if (auto* system = engine.find_system<AdsSystem>()) return system->service();
    // One per process, like the warning flag: a second engine without an ads system shares it and
    // logs nothing.
    static AdsService stand_in;
    static bool warned = false;
    if (!warned) {
        warned = true;
        engine.log_line("no ads system: ads never load");
    }
    return stand_in;
}

}  // namespace nq
