#pragma once
// Builds the daily-reward widget's two panel objects under a canvas: "DailyRewardPanel", a dim
// backdrop that keeps taps off the screen beneath, and "DailyRewardPanel02", the calendar card
// with the seven days, the Claim button, the message and a close button. Both start hidden.
#include "platform/rewards/daily_rewards.h"

#include <glm/vec4.hpp>

namespace nq {

class Engine;
class SceneObject;

struct DailyRewardLook {
    glm::vec4 card{0.11f, 0.14f, 0.23f, 0.98f};
    glm::vec4 accent{1.0f, 0.78f, 0.18f, 1.0f};  // outlines, today's frame, the title
    glm::vec4 tile{0.20f, 0.26f, 0.40f, 1.0f};
    glm::vec4 claimed_tile{0.16f, 0.42f, 0.30f, 1.0f};
    glm::vec4 claim_button{0.20f, 0.72f, 0.36f, 1.0f};
    std::string title = "DAILY REWARD";
    std::string subtitle = "Come back every day: the seventh day pays the most!";
    std::string claim_text = "CLAIM";
    std::string day_text = "DAY {0}";
};

struct DailyRewardPanels {
    SceneObject* panel = nullptr;     // the backdrop
    SceneObject* panel02 = nullptr;   // the calendar card
    DailyRewards* rewards = nullptr;  // on an object of its own under the canvas, always running
};

DailyRewardPanels build_daily_reward_panels(Engine& engine, SceneObject& canvas,
                                            const DailyRewardCalendar::Prizes& prizes,
                                            const DailyRewardLook& look = {});

}  // namespace nq
