#pragma once
// The prompt that would ask the player to rate the game in the store for a coin reward.
// Its gate answers no, so the prompt never shows: on its first frame it shrinks itself and
// its close button to nothing and removes its object from the screen.
#include "engine/scene/Vector2.h"
#include "engine/ui/UiComponent.h"

class UiButton;
class UiImage;
class UiText;

// How the prompt's close button would appear.
struct RewardModel {
    bool ifButtShow = false;
    int buttCloseCountdown = 0;  // seconds before the close button is shown
};

class FiveStarRate : public UiComponent {
public:
    static constexpr int RewardNum = 300;
    static constexpr const char* RATE_KEY = "Is_Reviewed_Store";
    static constexpr const char* RATE_TIME_KEY = "FiveStartRewardTime";
    static constexpr int REWARD_TIME = 5;

    static inline bool HasClose = false;

    // Set on the prompt's asset.
    UiImage* GoldImg = nullptr;
    UiButton* close = nullptr;
    UiButton* open = nullptr;
    UiText* jiangliNum = nullptr;
    RewardModel data;
    bool IsClick = false;

    // The store rating flow is not offered.
    static bool IsShowRate() { return false; }

    // Remembers when the player left for the store (the local date-time as text).
    void OnEnterBackground();
    void OnWillEnterForeground() {}
    void OnFinishRate() {}

    void Start() override;
    // Nothing subscribes the background handlers, so there is nothing to take back here.
    void OnDestroy() override {}

    Vector2 RememberedScale() const { return m_scale; }

private:
    Vector2 m_scale{1.0f, 1.0f};
};
