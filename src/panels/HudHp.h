#pragma once
// A hit-point bar over a random-event target. Each hit takes points; the last one hides
// the bar and the target and raises onRandomEventHpZere. Expects the children "Slider"
// (the fill image) and "TextNum" (the "current/total" text).
#include "engine/scene/Node.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/UiComponent.h"

#include <memory>
#include <string>

class UiImage;
class UiText;

class HudHp : public UiComponent {
public:
    std::string ComponentName() const override { return "HudHp"; }

    void Init(::Node* followTrs, const Vector3& offset, int totalHp, std::string followKey);
    // Takes lostNum points; true when the bar is at zero after this call (it has ended).
    bool LostHp(int lostNum);
    // Hides the bar and the followed node's parent (the target object).
    void End();

    int TotalHp() const { return mTotalHp; }
    int CurHp() const { return mCurHp; }

    void Awake() override;
    void Update() override;
    std::unique_ptr<UiComponent> Clone() const override { return std::make_unique<HudHp>(); }

    UiImage* mSlider = nullptr;
    UiText* mTextNum = nullptr;
    std::string FollowKey;

private:
    void Show();

    std::weak_ptr<::Node> mFollowTrs;
    Vector3 m_offset{};
    int mTotalHp = 0;
    int mCurHp = 0;
};
