#include "panels/UIWelfarePanel.h"

#include "config/GiftTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiRectMask.h"
#include "engine/ui/UiText.h"
#include "panels/MainScreenKit.h"
#include "player/UserDataManager.h"
#include "services/AdsManager.h"
#include "services/StarloftHelper.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr float kWelfarePanelWidth = 1300.0f;
constexpr float kWelfarePanelHeight = 1420.0f;
constexpr float kSlotWidth = 1000.0f;
constexpr float kSlotHeight = 470.0f;
constexpr float kWindowWidth = 260.0f;
constexpr float kWindowGap = 50.0f;
constexpr float kDigitHeight = 250.0f;  // the panel's oneNumDis: one digit of a strip
// A frame far longer than a fixed step (a stall, a huge --frame-dt) runs at most this many
// steps; the spin's end comes from its timer, so only the look of that frame suffers.
constexpr int kMaxStepsPerFrame = 50;

// A strip of the digits 0 to 9 and 0 again, each one window high, going down the strip:
// moving the strip up by d windows shows digit d, and the last 0 lets the jump from 2500
// back to 0 show the same digit.
void BuildReel(UiNode& slot, int index, const std::string& maskName, const std::string& lineName) {
    UiNode* window = slot.CreateChild(maskName);
    const float x = (kSlotWidth - 3.0f * kWindowWidth - 2.0f * kWindowGap) * 0.5f + index * (kWindowWidth + kWindowGap);
    window->SetTopLeftRect(x, (kSlotHeight - kDigitHeight) * 0.5f, kWindowWidth, kDigitHeight);
    MainScreenKit::AddImage(*window, "white", {1.0f, 0.98f, 0.92f, 1.0f})->SetRaycastTarget(false);
    window->AddComponent<UiRectMask>();

    UiNode* line = window->CreateChild(lineName);
    line->SetTopLeftRect(0.0f, 0.0f, kWindowWidth, kDigitHeight * 11.0f);
    for (int k = 0; k <= 10; ++k) {
        UiText* digit = MainScreenKit::Text(*line, "Num" + std::to_string(k), 0.0f, kDigitHeight * k, kWindowWidth,
                                            kDigitHeight, 190.0f, MainScreenKit::kInk);
        digit->SetText(std::to_string(k % 10));
        digit->SetBold(true);
        digit->SetWrap(false);
    }
}

}  // namespace

void UIWelfarePanel::BuildAsset(UiNode& root) {
    UiNode& card = MainScreenKit::Dialog(root, kWelfarePanelWidth, kWelfarePanelHeight, "1016");

    UiText* heading = MainScreenKit::LocalText(card, "TextHeading", "1092", 60.0f, 140.0f, kWelfarePanelWidth - 120.0f, 120.0f,
                                               80.0f, MainScreenKit::kInk);
    heading->SetBold(true);
    MainScreenKit::LocalText(card, "TextDes", "1093", 100.0f, 270.0f, kWelfarePanelWidth - 200.0f, 150.0f, 52.0f,
                             MainScreenKit::kSoftInk);

    UiNode* slot = card.CreateChild("Slot");
    slot->SetTopLeftRect((kWelfarePanelWidth - kSlotWidth) * 0.5f, 470.0f, kSlotWidth, kSlotHeight);
    MainScreenKit::AddImage(*slot, "bg_tab_orange")->SetRaycastTarget(false);
    BuildReel(*slot, 0, "Mask1", "Line");
    BuildReel(*slot, 1, "Mask2", "Line2");
    BuildReel(*slot, 2, "Mask3", "Line3");
    UiNode* gem = slot->CreateChild("IconGem");
    gem->SetTopLeftRect(kSlotWidth * 0.5f - 70.0f, -80.0f, 140.0f, 140.0f);
    MainScreenKit::AddImage(*gem, "icon_diamond")->SetRaycastTarget(false);

    UiNode* video = MainScreenKit::Button(card, "BtnAd", kSpriteBtnAd, kWelfarePanelWidth * 0.5f - 380.0f, 1080.0f,
                                          760.0f, 190.0f, "1073", 64.0f);
    // The video mark sits at the button's left; the label keeps clear of it.
    UiNode* mark = video->CreateChild("IconVideo");
    mark->SetTopLeftRect(30.0f, 45.0f, 100.0f, 100.0f);
    MainScreenKit::AddImage(*mark, "icon_video")->SetRaycastTarget(false);
    video->Find("Text")->SetTopLeftRect(140.0f, 0.0f, 600.0f, 190.0f);
}

int UIWelfarePanel::PrizeFor(std::int32_t draw) {
    const GiftTemplate* row = draw >= 0 ? GiftTemplate::Pick(draw) : nullptr;
    if (!row) {
        Debuger::LogError("UIWelfarePanel: draw " + std::to_string(draw) + " lies outside the gift table");
        return 0;
    }
    return row->item_num;
}

std::array<float, UIWelfarePanel::kReelCount> UIWelfarePanel::StopPositions(int prize, float oneNumDis) {
    // A reel shows one digit: a prize beyond three digits (no row has one) shows its last three.
    const int p = std::clamp(prize, 0, INT_MAX) % 1000;
    return {static_cast<float>(p / 100) * oneNumDis, static_cast<float>((p % 100) / 10) * oneNumDis,
            static_cast<float>(p % 10) * oneNumDis};
}

void UIWelfarePanel::OnInit(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UIWelfarePanelData>(data));
    for (int i = 0; i < kReelCount; ++i) m_lines[static_cast<std::size_t>(i)] = Find(kReelPaths[static_cast<std::size_t>(i)]);
    m_btnAd = FindComponent<UiImage>("Offset/BtnAd");
    if (auto* b = FindComponent<UiButton>("Offset/BtnAd")) b->onClick().AddListener([this] { OnBtnAd(); });
    if (auto* b = FindComponent<UiButton>("Offset/BtnClose")) b->onClick().AddListener([this] { CloseSelf(); });
}

void UIWelfarePanel::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    // Re-opening an open panel leaves a running spin alone: it still pays when it stops.
    SetData(DataOrDefault<UIWelfarePanelData>(data));
}

void UIWelfarePanel::OnClose() {
    // The prize of a spin cut short is forfeit.
    StopStillTimer();
}

void UIWelfarePanel::OnBtnAd() {
    if (!isPause) return;  // the reels are running: no second video
    std::weak_ptr<UiNode> alive = RootRef();
    AdsManager::ShowRewardAds(ERewardVideoType::GetAdsRewardInWelfare, [this, alive](bool ok) {
        // A failed or skipped video starts nothing; one that ends after the panel closed
        // has no reels left to spin.
        if (!ok || alive.expired() || IsClosed()) return;
        OpenGame();
    });
}

void UIWelfarePanel::OpenGame() {
    const std::int32_t total = GiftTemplate::TotalWeight();
    const std::int32_t draw = Random::Range(0, total + 1);  // 0..W, both ends included
    getGemNum = PrizeFor(draw);
    isEnd = false;
    isPause = false;
    FlushBtnAd();
    StopStillTimer();
    std::weak_ptr<UiNode> alive = RootRef();
    m_stillTimer = Timer::AddTimer(stillTime, false, 1, std::nullopt, [this, alive] {
        if (alive.expired() || IsClosed()) return;
        isEnd = true;
    });
}

void UIWelfarePanel::FlushBtnAd() {
    if (m_btnAd) m_btnAd->SetSpriteName(isPause ? kSpriteBtnAd : kSpriteBtnAdSpinning);
}

void UIWelfarePanel::StopStillTimer() {
    if (m_stillTimer && m_stillTimer->IsLive()) Timer::DestroyTimer(m_stillTimer);
    m_stillTimer.reset();
}

void UIWelfarePanel::Update() {
    if (Time::fixedDeltaTime <= 0.0f) return;
    m_fixedTime += std::max(0.0f, Time::deltaTime);
    int steps = 0;
    while (m_fixedTime >= Time::fixedDeltaTime && steps < kMaxStepsPerFrame) {
        m_fixedTime -= Time::fixedDeltaTime;
        ++steps;
        FixedUpdate();
    }
    if (steps == kMaxStepsPerFrame) m_fixedTime = std::min(m_fixedTime, Time::fixedDeltaTime);
}

void UIWelfarePanel::FixedUpdate() {
    if (isPause) return;
    if (isEnd) {
        Stop();
        return;
    }
    const float wrap = oneNumDis * 10.0f;
    for (int i = 0; i < kReelCount; ++i) {
        const float y = LineY(i) + speed;
        SetLineY(i, y >= wrap ? 0.0f : y);
    }
}

void UIWelfarePanel::Stop() {
    isPause = true;
    FlushBtnAd();
    const auto stops = StopPositions(getGemNum, oneNumDis);
    for (int i = 0; i < kReelCount; ++i) SetLineY(i, stops[static_cast<std::size_t>(i)]);

    UserDataManager& user = UserDataManager::instance();
    const long long total = std::clamp<long long>(static_cast<long long>(user.Gem()) + getGemNum, 0, INT_MAX);
    user.SetGem(static_cast<int>(total));  // saves, raises onCoinChanged and shows the diamonds flying in
    StarloftHelper::Track(StarloftHelper::QZ_EVENT_GETDIAMOND, {getGemNum, kTrackPrizeSource, std::string()});
}

float UIWelfarePanel::LineY(int reel) const {
    if (reel < 0 || reel >= kReelCount) return 0.0f;
    const UiNode* line = m_lines[static_cast<std::size_t>(reel)];
    // The UI runs y down; a strip moved up by y sits y above its window's top.
    return line ? -line->Layout().anchoredPosition.y : 0.0f;
}

void UIWelfarePanel::SetLineY(int reel, float y) {
    UiNode* line = m_lines[static_cast<std::size_t>(reel)];
    if (line) line->Layout().anchoredPosition.y = -y;  // x (and the rest of its place) stays
}
