#pragma once
// "Watch replay" on the level end: the level just played, shown again in place of the result card
// with a small bar (pause, speed, view, close) over it, until the player closes it and the card is
// back as it was. What the bar shows and what the player presses are this screen's own; only the
// picture and the bar's texts come from the playback, so the level end plays out the same whether
// or not the playback could be made.
#include "driver/replay/level_playback.h"
#include "driver/replay/playback_opener.h"
#include "platform/ads_service/banner_ad.h"
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace nq {

class ReplayWatch final : public Behaviour {
public:
    std::vector<ObjectHandle> watchButtons;  // "Watch replay", one on each result card
    ObjectHandle resultCanvas;               // hidden while the replay shows
    ObjectHandle playbackCanvas;             // the bar, shown while it does
    Ref<Joystick> orbitPad;                  // the screen beneath the bar: drags turn the orbit view
    Ref<TextLabel> titleText;                // "REPLAY · MODE m · LEVEL n"
    Ref<TextLabel> timeText;                 // "0:42 / 2:05"
    Ref<TextLabel> speedText;                // "1x", "2x", "4x"
    Ref<TextLabel> viewText;                 // "ORBIT", "CHASE", "COCKPIT"
    Ref<TextLabel> noteText;                 // while it gets ready, or why it cannot be shown
    Ref<Image> noteBack;                     // the dark pill behind the note, clear while it is empty
    Ref<Image> pauseIcon;                    // pause while playing, play while paused or at the end
    Ref<Image> progressFill;                 // the share of the level shown
    Ref<SoundSource> click;
    std::function<bool()> offered;  // a level has ended since the last one began
    PlaybackOpener open;

    void WatchReplay();
    void PausePlayback();  // at the end: from the level's start again
    void ChangeSpeed();
    void ChangeView();
    void CloseReplay();

    bool watching() const { return watching_; }
    LevelPlayback* playback() { return playback_.get(); }

private:
    void on_setup() override;
    void on_frame(float dt) override;
    void start_playback();
    void steer(float dt);
    void show_bar();

    void hide_banners();
    void show_banners();

    std::unique_ptr<LevelPlayback> playback_;
    std::vector<std::shared_ptr<BannerAd>> hidden_banners_;  // on screen until the replay showed
    std::string why_;                                        // the playback could not be made
    bool offer_known_ = false;
    bool watching_ = false;
    bool paused_ = false;
    int speed_ = 0;  // into LevelPlayback::speeds
    LevelPlayback::View view_ = LevelPlayback::View::orbit;
    std::optional<glm::vec2> pad_last_;  // the orbit pad's axes in the last frame it was held
};

}  // namespace nq
