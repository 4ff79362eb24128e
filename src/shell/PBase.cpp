/*
 * Ties the banner, tweens and sound effects to the scene's life through Start and OnDestroy, and
 * passes the other banner and quit requests on to KymUtils.
 */
#include "shell/PBase.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/AnimSystem.h"
#include "platform/Common.h"
#include "platform/KymSound2D.h"
#include "platform/KymUtils.h"

void PBase::OnBannerShow() {
    // While ads are visible, a changed m_bannerPosition is not applied by calling this again.
    if (KymUtils::IsAdsVisible()) return;
    Common::ShowBanner(m_bannerPosition);
}

void PBase::HideAds() { KymUtils::HideAds(); }

void PBase::RemoveBanner() { KymUtils::RemoveAds(); }

void PBase::OnEscapeReleased() { KymUtils::ShowQuitDialog(); }

PBase* PBase::Find(const SceneManager& scene) {
    const Node* gate = scene.Find("GameGate");
    return gate ? gate->GetComponent<PBase>() : nullptr;
}

void PBase::Start() { OnBannerShow(); }

void PBase::OnDestroy() {
    AnimSystem::Clear();
    if (KymSound2D* sound = KymSound2D::Instance()) sound->StopAllEffect();
}
