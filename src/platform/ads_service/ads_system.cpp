#include "platform/ads_service/ads_system.h"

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
    ui.overlay_press = [this](glm::vec2 ref_pos) { return service_.handle_press(ref_pos); };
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
    close_pressed_ = !back_taken_ && (in.key_pressed(Key::enter) || in.pad_pressed(PadButton::a)) && service_.press_close();
}

AdsService& ads_service(Engine& engine) {
    if (auto* system = engine.find_system<AdsSystem>()) return system->service();
    static AdsService stand_in;
    static bool warned = false;
    if (!warned) {
        warned = true;
        engine.log_line("no ads system: ads never load");
    }
    return stand_in;
}

}  // namespace nq
