#pragma once
// The random event's panel: the offer ("Find and tap the thief ...") stays on screen until
// the player accepts; then the offer gives way to the countdown while the player taps the
// targets in the shop. All targets cleared in time pays a random number of diamonds; time
// running out pays nothing. Either way the panel closes half a second later. Nothing else
// closes it (Esc leaves it); should it close or hide before the event ended, the event ends
// with it, as time running out does.
// Controls: Content (the offer: Mask and the card Offset), Content/Offset/LocalTextInfo,
// Content/Offset/BtnOk, CountDown/TextCountDown.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"
#include "frame/Timer.h"

#include <string>
#include <utility>

class UiNode;
class UiText;
struct RandomEventTemplate;

struct UIRandomEventPanelData : UIPanelData {
    UIRandomEventPanelData() = default;
    explicit UIRandomEventPanelData(std::string key) : configKey(std::move(key)) {}
    std::string configKey;  // RandomEventTemplate key
};

class UIRandomEventPanel : public UIPanel {
public:
    static constexpr const char* kName = "UIRandomEventPanel";
    static constexpr float kCloseDelay = 0.5f;
    // Tracking codes of "getDiamond": the thief, and any other event.
    static constexpr int kDiamondFromThief = 5;
    static constexpr int kDiamondFromEvent = 4;

    static void BuildAsset(UiNode& root);

    float TimeLeft() const { return mTime; }
    bool IsEnd() const { return isEnd; }
    bool IsFinish() const { return isFinish; }
    // Diamonds paid by this opening (0 until paid).
    int Reward() const { return m_reward; }

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void OnClose() override;
    void OnHide() override;
    void Update() override;

private:
    void OnBtnOk();
    void OnRandomEventFinish();
    void PayReward(const RandomEventTemplate& row);
    void ShowCountDown();
    void EndUnfinished();
    void CloseLater();
    void StopCloseTimer();

    // The controls an offer and its countdown change, found once in OnInit.
    struct Controls {
        UiText* info = nullptr;
        UiNode* content = nullptr;
        UiNode* countDown = nullptr;
        UiText* countDownText = nullptr;
    };
    Controls m_ui;

    float mTime = 0.0f;
    bool isEnd = false;
    bool isFinish = false;
    bool m_accepted = false;
    int m_reward = 0;
    std::string m_configKey;
    TimerEventPtr m_closeTimer;
};
