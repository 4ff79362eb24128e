/*
 * Runs the sponsor break: a looping clip, a countdown in real time and a close button, with one
 * yes-or-no result for the caller. OnOpen stores the callback and restarts the countdown, and
 * Update lowers it each time until Finish reports the break as watched. The close button reaches
 * Finish early with false, and OnClose does the same for a panel shut from outside. All of them
 * take the callback out of m_finish before calling it, so the result is reported once.
 */
#include "shell/UISponsorBreakPanel.h"

#include "config/Localization.h"
#include "engine/core/Time.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/VideoPlayer.h"
#include "panels/MainScreenKit.h"
#include "shell/GeneratedVideo.h"
#include "shell/UIVideoPlayer.h"

#include <cmath>

namespace {

constexpr float kTitleInset = 170.0f;  // the close button covers x 1040 … 1240 of the card


}  // namespace

void UISponsorBreakPanel::Register(PanelManager& manager) { manager.Register<UISponsorBreakPanel>(kName); }

void UISponsorBreakPanel::BuildAsset(UiNode& root) {
    UiNode* shade = root.CreateChild("Shade");
    shade->StretchToParent();
    auto* dim = shade->AddComponent<UiImage>();
    dim->SetSpriteName("white");
    dim->SetColor({0.05f, 0.05f, 0.1f, 0.85f});  // blocks the shop while the break runs

    UiNode* card = root.CreateChild("Card");
    card->SetSize(1200.0f, 900.0f);
    card->AddComponent<UiImage>()->SetSpriteName("panel_bg_yellow");

    // Centred on the card and clear of the close button in its top right corner.
    UiNode* title = card->CreateChild("TextTitle");
    // The same inset on both sides keeps the title centred: 170 to 1030, which ends 10 before the
    // close button.
    title->SetTopLeftRect(kTitleInset, 80.0f, 1200.0f - 2.0f * kTitleInset, 160.0f);
    MainScreenKit::AddText(*title, 60.0f, {0.35f, 0.2f, 0.1f, 1.0f})->SetBold(true);

    // The sponsor's clip, played over and over while the break runs.
    UiNode* video = card->CreateChild("Video");
    // Centred on the card: 333 + 534 + 333 = 1200.
    video->SetTopLeftRect(333.0f, 250.0f, 534.0f, 300.0f);
    video->AddComponent<UiRawImage>();
    video->AddComponent<VideoPlayer>()->isLooping = true;
    video->AddComponent<UIVideoPlayer>()->UGUI = UIMode::RawImage;

    UiNode* countdown = card->CreateChild("TextCountdown");
    countdown->SetTopLeftRect(80.0f, 560.0f, 1040.0f, 220.0f);
    MainScreenKit::AddText(*countdown, 60.0f, {0.3f, 0.25f, 0.2f, 1.0f});

    UiNode* close = card->CreateChild("BtnClose");
    close->SetTopLeftRect(1040.0f, -40.0f, 200.0f, 200.0f);
    close->AddComponent<UiImage>()->SetSpriteName("btn_close_red");
    close->AddComponent<UiButton>();
}

void UISponsorBreakPanel::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    auto record = DataOrDefault<UISponsorBreakPanelData>(data);
    m_finish = record->finish;
    // Reset at each opening; otherwise a panel opened again would go on from the time left before.
    m_left = kSeconds;
    if (auto* title = FindComponent<UiText>("Card/TextTitle")) {
        title->SetText(Localization::IsChinese() ? "赞助时间" : "A word from our sponsor");
    }
    if (auto* close = FindComponent<UiButton>("Card/BtnClose")) {
        // Clears handlers left from an earlier opening, so a click ends the break once.
        close->onClick().RemoveAllListeners();
        close->onClick().AddListener([this] { Finish(false); });
    }
    ShowCountdown();
    if (auto* player = FindComponent<VideoPlayer>("Card/Video")) {
        player->SetClip(GeneratedVideo::SponsorBreak());
        player->Play();
    }
}

void UISponsorBreakPanel::ShowCountdown() {
    auto* text = FindComponent<UiText>("Card/TextCountdown");
    if (!text) return;
    // Rounds up, so 4.2 s left shows 5 and 0 appears only when the time is over. The lower bound
    // stops a late frame from showing a negative number.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, m_left)));
    text->SetText(Localization::IsChinese() ? "再等 " + std::to_string(seconds) + " 秒即可领取奖励\n提前关闭将没有奖励"
                            : "Your reward arrives in " + std::to_string(seconds) +
                                  " s\nClosing now gives no reward");
}

void UISponsorBreakPanel::Update() {
    m_left -= Time::unscaledDeltaTime;  // real time: the game may stand still meanwhile
    ShowCountdown();
    // The callback is gone after the first call, so a further Update before the panel is closed
    // gives no second reward.
    if (m_left <= 0.0f) Finish(true);
}

// The callback is taken out first, so neither a nested call nor the OnClose that follows can
// report again. Unlike the quit dialog, the result is reported before the panel closes.
void UISponsorBreakPanel::Finish(bool watched) {
    auto finish = std::move(m_finish);
    m_finish = nullptr;
    if (finish) finish(watched);
    CloseSelf();
}

void UISponsorBreakPanel::OnClose() {
    // Closed from outside (quit, close-all): the break ends without a reward.
    auto finish = std::move(m_finish);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly.
    m_finish = nullptr;
    if (finish) finish(false);
}
