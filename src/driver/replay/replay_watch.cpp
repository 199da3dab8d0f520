/*
 * Plays the level just finished again in place of the result card, with a small control bar over
 * it. The chosen speed, pause and view are held here and handed to the playback on each watched
 * frame, so they carry over when the playback is made anew. A new playback first catches up in
 * slices of machine time and only then advances with the clock; show_bar() turns its state into
 * texts and icons. Closing drops the playback and brings back the card and the banners hidden for
 * it.
 */
#include "driver/replay/replay_watch.h"

#include "ads/ads_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

#include <cmath>
#include <cstdio>

namespace nq {

namespace {

constexpr double catch_up_budget = 0.05;           // machine seconds a frame of the level end spends getting ready
constexpr float turn_rate = 90.0f;                 // degrees a second a held key turns the orbit
constexpr float zoom_rate = 1.8f;                  // times the distance a second a held key zooms
constexpr glm::vec2 drag_degrees{360.0f, 180.0f};  // per unit of the orbit pad's axes

void show_if(const ObjectHandle& o, bool shown) {
    if (SceneObject* s = o.get()) s->set_shown(shown);
}

// Fractions are cut off and negative times count as 0: 125.9 gives "2:05". Minutes do not roll
// over into hours, so 3725 gives "62:05".
std::string clock_text(double seconds) {
    const int s = static_cast<int>(std::max(0.0, seconds));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

const char* view_name(LevelPlayback::View v) {
    switch (v) {
    case LevelPlayback::View::orbit: return "ORBIT";
    case LevelPlayback::View::chase: return "CHASE";
    case LevelPlayback::View::cockpit: return "COCKPIT";
    }
    return "";
}

}  // namespace

// The buttons stay hidden until the first on_frame() has asked whether there is a level to offer.
void ReplayWatch::on_setup() {
    for (const ObjectHandle& b : watchButtons) show_if(b, false);
    show_if(playbackCanvas, false);
}

void ReplayWatch::WatchReplay() {
    if (click) click->play();
    // A second press still clicks but leaves the running playback, its settings and the list of
    // hidden banners as they are.
    if (watching_) return;
    watching_ = true;
    paused_ = false;
    speed_ = 0;
    view_ = LevelPlayback::View::orbit;
    pad_last_.reset();
    show_if(resultCanvas, false);
    show_if(playbackCanvas, true);
    hide_banners();
    start_playback();
    show_bar();
}

// On failure watching_ stays true: the bar remains up with its note until the player closes it.
// Clearing why_ first also lets on_frame() log a difference again for the new playback.
void ReplayWatch::start_playback() {
    why_.clear();
    playback_ = open ? open(why_) : nullptr;
    if (!playback_ && why_.empty()) why_ = "nothing to show";
    if (!playback_) engine().log_warning("the replay cannot be shown: " + why_);
}

void ReplayWatch::PausePlayback() {
    if (click) click->play();
    // At the end the button means "play again": a new playback is opened, unpaused, with the speed
    // and view as chosen.
    if (playback_ && playback_->ended()) {
        start_playback();  // from the level's start again
        paused_ = false;
        return;
    }
    paused_ = !paused_;
}

void ReplayWatch::ChangeSpeed() {
    if (click) click->play();
    // Steps through the table and wraps, so from the last index it goes back to 0.
    speed_ = (speed_ + 1) % static_cast<int>(std::size(LevelPlayback::speeds));
}

void ReplayWatch::ChangeView() {
    if (click) click->play();
    view_ = LevelPlayback::next(view_);
}

void ReplayWatch::CloseReplay() {
    if (click) click->play();
    if (!watching_) return;
    watching_ = false;
    playback_.reset();
    show_if(playbackCanvas, false);
    show_if(resultCanvas, true);
    show_banners();
}

void ReplayWatch::hide_banners() {
    // No ad shows over the replay: the banners the level end has up come back when it closes.
    AdsManager* ads = AdsManager::instance.get();
    // The instance is shared by the whole program and may belong to another engine than this
    // screen's; its banners are then left alone.
    if (!ads || &ads->engine() != &engine()) return;
    for (BannerClass& slot : ads->BannerHandler) {
        // Only banners on screen now are noted, so that closing does not bring up one that was
        // hidden before.
        if (!slot.bannerAd || !slot.bannerAd->shown() || slot.bannerAd->destroyed()) continue;
        slot.bannerAd->hide();
        hidden_banners_.push_back(slot.bannerAd);
    }
}

void ReplayWatch::show_banners() {
    for (const auto& banner : hidden_banners_)
        if (!banner->destroyed()) banner->show();
    hidden_banners_.clear();
}

void ReplayWatch::steer(float dt) {
    if (!playback_) return;
    const Input& in = engine().input();
    auto held = [&](Key a, Key b) { return in.key_down(a) || in.key_down(b); };
    // Opposite keys cancel out. Each axis turns at the full rate: at 60 frames a second a held key
    // gives 90 / 60 = 1.5 degrees a frame.
    glm::vec2 turn{0.0f};
    if (held(Key::left, Key::a)) turn.x -= 1.0f;
    if (held(Key::right, Key::d)) turn.x += 1.0f;
    if (held(Key::up, Key::w)) turn.y += 1.0f;
    if (held(Key::down, Key::s)) turn.y -= 1.0f;
    if (turn != glm::vec2(0.0f)) playback_->orbit(turn * turn_rate * dt);
    // The power makes the zoom independent of the frame rate: two frames of 0.5 s multiply to 1.8,
    // the same as one frame of 1 s. The negative power undoes it exactly as fast.
    if (in.key_down(Key::q)) playback_->zoom(std::pow(zoom_rate, dt));
    if (in.key_down(Key::e)) playback_->zoom(std::pow(zoom_rate, -dt));
    // A drag on the screen turns the orbit by how far the finger went since the last frame.
    const Joystick* pad = orbitPad.get();
    if (pad && pad->held()) {
        const glm::vec2 now = pad->axes();
        // The first held frame only stores the axes, as there is nothing yet to measure from.
        // After that a move of 0.25 along x turns 0.25 * 360 = 90 degrees; y goes in with its sign
        // flipped.
        if (pad_last_) playback_->orbit((now - *pad_last_) * drag_degrees * glm::vec2(1.0f, -1.0f));
        pad_last_ = now;
    } else {
        // Forgotten on release, or the next touch would swing the view by the distance between the
        // two touches.
        pad_last_.reset();
    }
}

void ReplayWatch::on_frame(float) {
    if (!offer_known_) {
        // The record notes the level's end after the frame that loaded this screen.
        offer_known_ = true;
        const bool offer = offered && offered();
        for (const ObjectHandle& b : watchButtons) show_if(b, offer);
    }
    if (!watching_) return;
    // Unscaled, so the engine's time scale does not change the pace of the playback or of the
    // steering.
    const float dt = engine().unscaled_delta_time();
    steer(dt);
    if (playback_) {
        // Set again on every frame because PausePlayback() may have replaced the playback since
        // the last one.
        playback_->set_speed(LevelPlayback::speeds[speed_]);
        playback_->set_paused(paused_);
        playback_->set_view(view_);
        if (!playback_->ready())
            playback_->catch_up(catch_up_budget);
        else
            playback_->advance(dt);
        // why_ doubles as the mark that the stop was logged: once it is filled, later frames with
        // the same difference stay quiet.
        if (const auto& d = playback_->difference(); d && why_.empty()) {
            why_ = "it no longer follows the level, from " + *d;
            engine().log_warning("the replay stopped: " + why_);
        }
    }
    show_bar();
}

void ReplayWatch::show_bar() {
    const LevelPlayback* p = playback_.get();
    const bool ready = p && p->ready();
    const bool ended = p && p->ended();
    if (TextLabel* t = titleText.get()) {
        const LevelMark l = p ? p->level() : LevelMark{};
        t->text = l.mode == 0
            ? std::string("REPLAY")
            : "REPLAY  \xc2\xb7  MODE " + std::to_string(l.mode) + "  \xc2\xb7  LEVEL " + std::to_string(l.level);
    }
    if (TextLabel* t = timeText.get())
        t->text = clock_text(ready ? p->seconds_shown() : 0.0) + " / " + clock_text(p ? p->seconds_total() : 0.0);
    if (TextLabel* t = speedText.get()) t->text = std::to_string(LevelPlayback::speeds[speed_]) + "x";
    if (TextLabel* t = viewText.get()) t->text = view_name(view_);
    // The order of the cases decides: a difference is told even if the playback is not ready, and
    // a missing playback must come first since the others read p.
    if (TextLabel* t = noteText.get()) {
        if (!p)
            t->text = "This replay cannot be shown";
        else if (p->difference())
            t->text = "The replay stopped here";
        else if (!ready)
            t->text =
                "Getting the replay ready  " + std::to_string(static_cast<int>(p->catch_up_share() * 100.0f)) + "%";
        else if (ended)
            t->text = "The end: press play to watch it again";
        else
            t->text.clear();
        if (Image* b = noteBack.get()) b->color.a = t->text.empty() ? 0.0f : 0.82f;
    }
    if (Image* i = progressFill.get()) {
        const double total = p ? p->seconds_total() : 0.0;
        // While it gets ready the bar fills with the catch-up share, then starts over with the
        // share shown: 30 of 120 seconds gives 0.25. A level of no length counts as full, which
        // avoids dividing by zero.
        i->fill = !ready ? (p ? p->catch_up_share() : 0.0f)
                         : (total > 0.0 ? static_cast<float>(p->seconds_shown() / total) : 1.0f);
    }
    if (Image* i = pauseIcon.get()) i->shape = paused_ || ended ? Shape::play : Shape::pause;
}

}  // namespace nq
