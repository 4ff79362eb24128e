#pragma once
// The game scene's base component: it puts the banner up when the scene starts, turns the
// back key into the confirm-quit dialog, and when the scene goes it stops every tween and
// every sound effect, so nothing of the old scene keeps moving or sounding.
#include "engine/scene/Behaviour.h"
#include "platform/BannerPosition.h"

class SceneManager;

class PBase : public Behaviour {
public:
    BannerPosition m_bannerPosition = BannerPosition::Bottom;

    // Shows the banner on m_bannerPosition unless the plugin already shows one.
    void OnBannerShow();
    // Hides the banner (action 13); a later OnBannerShow brings it back.
    void HideAds();
    // Removes the banner for good (action 35).
    void RemoveBanner();
    // The back key (Esc) was released: the plugin's confirm-quit dialog (action 16).
    void OnEscapeReleased();

    // The one in the scene, on its "GameGate" object; nullptr when the scene has none.
    static PBase* Find(const SceneManager& scene);

protected:
    void Start() override;
    void OnDestroy() override;
};
