#pragma once
// Free diamonds for a rewarded video: after the video three number reels spin for two
// seconds and stop on the digits of a prize drawn from the gift table (18 to 999
// diamonds, small prizes far more likely). The prize is paid when the reels stop, so
// closing the panel while they spin forfeits it. No cool-down: the video can be watched
// again as soon as the reels stand still.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"
#include "frame/Timer.h"

#include <array>
#include <cstdint>

class UiImage;
class UiNode;

struct UIWelfarePanelData : UIPanelData {};

class UIWelfarePanel : public UIPanel {
public:
    static constexpr const char* kName = "UIWelfarePanel";
    static constexpr int kReelCount = 3;
    // Hundreds, tens and units, as the reels sit under "Offset/Slot".
    static constexpr std::array<const char*, kReelCount> kReelPaths{"Offset/Slot/Mask1/Line", "Offset/Slot/Mask2/Line2",
                                                                    "Offset/Slot/Mask3/Line3"};
    static constexpr int kTrackPrizeSource = 2;
    // The video button greys while the reels run (it does nothing then).
    static constexpr const char* kSpriteBtnAd = "btn_chengse_chang";
    static constexpr const char* kSpriteBtnAdSpinning = "btn_huise";  // the welfare reels, as the tracker counts diamond sources

    static void BuildAsset(UiNode& root);

    // The prize for a draw in 0..W of the gift table: the first row whose running weight
    // sum reaches it; 0 (logged) for a draw outside the table.
    static int PrizeFor(std::int32_t draw);
    // Local y of the hundreds, tens and units reels when they read `prize` (0..999).
    static std::array<float, kReelCount> StopPositions(int prize, float oneNumDis);

    // The mini game after a watched video: draws the prize and sets the reels spinning.
    void OpenGame();
    // One fixed simulation step of the reels.
    void FixedUpdate();

    bool IsPause() const { return isPause; }
    bool IsEnd() const { return isEnd; }
    int GetGemNum() const { return getGemNum; }
    // A reel's local y (up is positive): how far its strip has moved up.
    float LineY(int reel) const;

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void OnClose() override;
    void Update() override;

private:
    void OnBtnAd();
    void Stop();
    void SetLineY(int reel, float y);
    void StopStillTimer();
    void FlushBtnAd();

    bool isPause = true;
    bool isEnd = false;
    float oneNumDis = 250.0f;
    float speed = 50.0f;
    float stillTime = 2.0f;
    int getGemNum = 0;
    std::array<UiNode*, kReelCount> m_lines{};  // found once in OnInit, as is the button below
    UiImage* m_btnAd = nullptr;
    float m_fixedTime = 0.0f;  // game time not yet stepped
    TimerEventPtr m_stillTimer;
};
