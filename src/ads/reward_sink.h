#pragma once
// How a watched video's reward reaches the level-end screen without the ads code knowing that
// screen: the screen implements RewardSink, and registers once a lookup of its live instance, e.g.
//     set_level_end_reward_sink([]() -> RewardSink* { return GameEnd::Instance.get(); });
// The ads manager pays through it only while the level-end scene is the active one.
#include <functional>

namespace nq {

class RewardSink {
public:
    // Pays the video reward of 500 coins into the stored total and shows the new total.
    virtual void AddCoin() = 0;

protected:
    ~RewardSink() = default;
};

// Returns the live level-end screen, or nullptr when its scene is gone.
using RewardSinkLookup = std::function<RewardSink*()>;

// Replaces the registered lookup; an empty one unregisters it.
void set_level_end_reward_sink(RewardSinkLookup lookup);
// The live level-end screen, or nullptr (none registered, or its screen is gone).
RewardSink* level_end_reward_sink();

}  // namespace nq
