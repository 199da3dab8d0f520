/*
 * Runs ad loads, the full-screen overlay and event delivery on one clock value, now_, which moves
 * only in update(). Starting, showing and closing change state at once but queue their events with
 * post(). update() first ends due loads, then pays a rewarded video that has played out, and last
 * logs and delivers the queue. Banners and interstitials are listed weakly, so ones the game drops
 * fall out, while the overlay and queued events hold strong pointers until they are done with.
 * Drawing and presses both ask close_shown(), so the close control takes a press only while it is
 * drawn.
 */
#include "platform/ads_service/ads_core.h"

#include <algorithm>
#include <cmath>

namespace nq {

namespace {

// A uniform draw in [0, 1) from the top 53 bits, the same on every standard library.
double unit_draw(std::mt19937_64& random) { return static_cast<double>(random() >> 11) * 0x1.0p-53; }

// Calls a copy, so a handler that replaces itself does not destroy the function it runs in.
template <class Fn, class... Args>
void call(const Fn& handler, const Args&... args) {
    // An event the game set no handler for is skipped: an empty function tests false.
    if (Fn copy = handler) copy(args...);
}

// Dropped ads leave empty weak pointers behind; clearing them on each add keeps the lists from
// growing without end.
template <class Ad>
void drop_expired(std::vector<std::weak_ptr<Ad>>& ads) {
    std::erase_if(ads, [](const std::weak_ptr<Ad>& ad) { return ad.expired(); });
}

}  // namespace

// The seed is read from settings_, which works because settings_ is declared before random_ and so
// is built first.
AdsCore::AdsCore(const AdsSettings& settings) : settings_(settings.sanitized()), random_(settings_.seed) {}

// A running load keeps the end time and outcome it began with, but a full-screen ad already up
// follows the new durations, as they are read afresh on each check.
void AdsCore::set_settings(const AdsSettings& settings) {
    settings_ = settings.sanitized();
    random_.seed(settings_.seed);
}

void AdsCore::start(std::function<void()> on_started) {
    if (started_) {
        log("ads start ignored=already_started");
        return;
    }
    log("ads start");
    // Set now rather than at the event, so a load made right after start() can already fill.
    started_ = true;
    post("ads started", [on_started = std::move(on_started)] { call(on_started); });
}

void AdsCore::add_banner(const std::shared_ptr<BannerAd>& banner) {
    drop_expired(banners_);
    banners_.push_back(banner);
    log("ads banner create unit=" + ad_trace_text(banner->unit()) + " size=" + banner->size_.describe() +
        " position=" + to_string(banner->position_));
}

void AdsCore::add_interstitial(const std::shared_ptr<InterstitialAd>& interstitial) {
    drop_expired(interstitials_);
    interstitials_.push_back(interstitial);
    log("ads interstitial create unit=" + ad_trace_text(interstitial->unit()));
}

void AdsCore::log(const std::string& line) const {
    if (trace_) trace_(line);
}

void AdsCore::begin_load(AdLoad& load) {
    const double draw = unit_draw(random_);  // drawn on every load, so the sequence depends only on the calls
    load.phase = AdLoad::Phase::loading;
    // Counted from the last update(): with now_ at 10.0 and 0.5 seconds to load, the first update
    // at 10.5 or later ends it. Loading again before then overwrites this time, so the two loads
    // give one event.
    load.done_at = now_ + settings_.load_seconds;
    // The draw stays below 1, so a rate of 1 fills every time and 0 never; at 0.25 a draw of 0.2
    // fills and 0.25 does not.
    load.fills = started_ && draw < settings_.fill_rate;
    load.failure = started_ ? "no_fill" : "not_started";
}

bool AdsCore::show_overlay(std::shared_ptr<InterstitialAd> interstitial) {
    if (overlay_) return false;
    overlay_ = Overlay{std::move(interstitial), nullptr, now_, false};
    // The parameter was moved from above, so the ad is taken back from the overlay.
    std::shared_ptr<InterstitialAd> ad = overlay_->interstitial;
    const std::string unit = " unit=" + ad_trace_text(ad->unit());
    post("ads interstitial opened" + unit, [ad] { call(ad->events.opened); });
    return true;
}

bool AdsCore::show_overlay(std::shared_ptr<RewardedVideoAd> rewarded) {
    if (overlay_) return false;
    overlay_ = Overlay{nullptr, std::move(rewarded), now_, false};
    std::shared_ptr<RewardedVideoAd> ad = overlay_->rewarded;
    const std::string unit = " unit=" + ad_trace_text(ad->unit());
    post("ads rewarded opened" + unit, [ad] { call(ad->events.opened); });
    post("ads rewarded started" + unit, [ad] { call(ad->events.started); });
    return true;
}

void AdsCore::post(std::string line, std::function<void()> deliver) {
    queue_.push_back({std::move(line), std::move(deliver)});
}

template <class Ad>
void AdsCore::finish_load_if_due(const std::shared_ptr<Ad>& ad, const char* kind) {
    AdLoad& load = ad->load_;
    if (load.phase != AdLoad::Phase::loading || load.done_at > now_) return;
    const std::string what = std::string("ads ") + kind;
    const std::string unit = " unit=" + ad_trace_text(ad->unit());
    if (load.fills) {
        load.phase = AdLoad::Phase::ready;
        post(what + " loaded" + unit, [ad] { call(ad->events.loaded); });
    } else {
        load.phase = AdLoad::Phase::failed;
        // The reason is copied into the event, because a handler that runs earlier in the same
        // update may begin a new load and overwrite it.
        post(what + " failed" + unit + " reason=" + load.failure,
             [ad, reason = load.failure] { call(ad->events.failed_to_load, reason); });
    }
}

void AdsCore::update(double real_now) {
    now_ = real_now;

    for (const auto& weak : banners_)
        if (auto banner = weak.lock()) finish_load_if_due(banner, "banner");
    for (const auto& weak : interstitials_)
        if (auto interstitial = weak.lock()) finish_load_if_due(interstitial, "interstitial");
    if (rewarded_) finish_load_if_due(rewarded_, "rewarded");

    // The watched flag makes the reward pay once: shown at 20.0 with 5 seconds to play, it pays on
    // the first update at 25.0 or later and is skipped after that.
    if (overlay_ && overlay_->rewarded && !overlay_->watched &&
        now_ >= overlay_->shown_at + settings_.rewarded_seconds) {
        overlay_->watched = true;
        std::shared_ptr<RewardedVideoAd> ad = overlay_->rewarded;
        const AdReward reward = settings_.reward;
        post("ads rewarded rewarded unit=" + ad_trace_text(ad->unit()) + " type=" + ad_trace_text(reward.type) +
                 " amount=" + std::to_string(reward.amount),
             [ad, reward] { call(ad->events.rewarded, reward); });
    }

    // Events posted by the handlers below wait for the next update.
    std::vector<Event> due = std::move(queue_);
    // Handlers may post while the loop below runs; their events go into this emptied queue, not
    // into the list being walked.
    queue_.clear();
    for (Event& event : due) {
        // Logged before delivery, so lines caused by the handler follow the event's own line.
        log(event.line);
        event.deliver();
    }
}

bool AdsCore::close_shown() const {
    if (!overlay_) return false;
    if (overlay_->interstitial) return now_ >= overlay_->shown_at + settings_.close_guard_seconds;
    return overlay_->watched;
}

// Needs an overlay, which callers check first. The event takes its own pointer to the ad before
// the reset, so the ad lives until its closed handler has run.
void AdsCore::close_overlay() {
    if (overlay_->interstitial) {
        std::shared_ptr<InterstitialAd> ad = overlay_->interstitial;
        post("ads interstitial closed unit=" + ad_trace_text(ad->unit()), [ad] { call(ad->events.closed); });
    } else {
        std::shared_ptr<RewardedVideoAd> ad = overlay_->rewarded;
        post("ads rewarded closed unit=" + ad_trace_text(ad->unit()), [ad] { call(ad->events.closed); });
    }
    overlay_.reset();
}

AdsDrawList AdsCore::draw_list() const {
    AdsDrawList list;
    draw_list(list);
    return list;
}

void AdsCore::draw_list(AdsDrawList& list) const {
    std::size_t shown = 0;
    for (const auto& weak : banners_) {
        auto banner = weak.lock();
        if (!banner || !banner->on_screen()) continue;
        // Entries from the last frame are overwritten in place and the list grows only when they
        // run out; the resize below cuts leftovers, say from three banners to one.
        if (shown == list.banners.size()) list.banners.emplace_back();
        AdBannerDraw& b = list.banners[shown++];
        b.rect = banner->rect();
        b.label = ad_label;
    }
    list.banners.resize(shown);
    list.overlay.reset();
    if (overlay_) {
        AdOverlayDraw draw;
        draw.screen = ad_overlay_rect();
        draw.title = ad_label;
        if (overlay_->interstitial) {
            draw.kind = AdOverlayKind::interstitial;
            draw.subtitle = "Interstitial";
        } else {
            draw.kind = AdOverlayKind::rewarded_video;
            draw.subtitle = overlay_->watched ? "Reward earned" : "Rewarded video";
            if (!overlay_->watched) {
                const double left = overlay_->shown_at + settings_.rewarded_seconds - now_;
                // Rounded up, so 2.7 seconds left shows 3. The floor of 1 covers time that has run
                // out before update() has marked the video watched.
                draw.countdown = std::max(1, static_cast<int>(std::ceil(left)));
            }
        }
        if (close_shown()) draw.close = ad_close_rect();
        list.overlay = std::move(draw);
    }
}

bool AdsCore::handle_press(glm::vec2 ref_pos) {
    if (overlay_) {
        if (close_shown() && ad_close_rect().contains(ref_pos)) close_overlay();
        return true;
    }
    for (const auto& weak : banners_)
        if (auto banner = weak.lock(); banner && banner->on_screen() && banner->rect().contains(ref_pos)) return true;
    return false;
}

bool AdsCore::press_close() {
    if (!overlay_ || !close_shown()) return false;
    close_overlay();
    return true;
}

bool AdsCore::handle_back() {
    if (!overlay_) return false;
    if (overlay_->interstitial && !close_shown()) return true;  // too soon: the key was meant for the game
    // A rewarded video may be closed here before its end; with the overlay gone, update() has
    // nothing left to pay for.
    close_overlay();
    return true;
}

}  // namespace nq
