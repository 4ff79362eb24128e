#include "panels/UIEggPanel.h"

#include "engine/ui/PanelManager.h"
#include "engine/ui/UiAnimator.h"
#include "frame/Timer.h"
#include "panels/CardDrawRecovery.h"
#include "panels/ProgressionKit.h"
#include "panels/UIGetGiftPanel.h"
#include "platform/Common.h"

void UIEggPanel::BuildAsset(UiNode& root) {
    using K = ProgressionKit;
    K::Shade(root, "Bg", 0.7f);  // the machine runs over everything and takes every touch
    // The machine; its "Idle" state is a slow rocking pulse.
    UiNode* egg = K::Image(root, "Egg", "icon_egg", 368, 863, 800, 1000);
    auto* idle = egg->AddComponent<UiAnimator>();
    idle->SetClip(UiAnimator::Clip::Pulse);
    idle->SetDuration(0.5f);
    idle->SetAmplitude(0.06f);
    idle->SetEnabled(false);
}

void UIEggPanel::OpenEgg(int source) {
    auto data = std::make_shared<UIEggPanelData>();
    data->source = source;
    PanelManager::Instance().Open(kName, UILevel::Forward, data);
}

void UIEggPanel::OnInit(const std::shared_ptr<UIPanelData>&) {
    if (auto* idle = FindComponent<UiAnimator>("Egg")) {
        idle->SetEnabled(true);
        idle->Restart();
    }
}

void UIEggPanel::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    m_source = DataOrDefault<UIEggPanelData>(data)->source;
    Common::PlaySoundEffect("Common:sound_eggmachine");
    Timer::DestroyTimer(kTimerName);  // one machine run at a time
    Timer::AddTimer(kSeconds, false, 0, std::string(kTimerName), [this] { OnEggDone(); });
}

void UIEggPanel::OnEggDone() {
    const int source = m_source;
    CloseSelf();  // the timer is gone already: it was a one-shot
    const std::string key = CardDrawRecovery::DrawCard();
    if (!key.empty()) UIGetGiftPanel::OpenReveal(key, source);
}

void UIEggPanel::OnClose() {
    if (Timer::GetIsExistTimer(kTimerName)) Timer::DestroyTimer(kTimerName);
}

// The run goes on in game time while hidden; the machine comes back to finish it in view.
void UIEggPanel::OnHide() { CardDrawRecovery::ComeBackAfterHide(kName); }
