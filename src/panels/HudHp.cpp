/*
 * Counts a target's hit points down and keeps the bar above it. Init ties the bar to a node and
 * fills it, Update moves it along, and LostHp ends it at zero. The node is held weakly: once it is
 * gone, the bar stays where it was.
 */
#include "panels/HudHp.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "panels/HudPlacement.h"

#include <algorithm>
#include <utility>

void HudHp::Awake() {
    if (UiNode* slider = Node().Find("Slider")) mSlider = slider->GetComponent<UiImage>();
    if (UiNode* text = Node().Find("TextNum")) mTextNum = text->GetComponent<UiText>();
}

void HudHp::Init(::Node* followTrs, const Vector3& offset, int totalHp, std::string followKey) {
    mFollowTrs = followTrs ? followTrs->WeakRef() : std::weak_ptr<::Node>{};
    m_offset = offset;
    mTotalHp = totalHp;
    mCurHp = totalHp;
    FollowKey = std::move(followKey);
    Show();
    if (auto follow = mFollowTrs.lock()) HudPlacement::PlaceOver(Node(), *follow, m_offset);
}

bool HudHp::LostHp(int lostNum) {
    // Never below zero: a bar hit past its end still reads 0/total.
    mCurHp = std::max(0, mCurHp - lostNum);
    const bool finished = mCurHp <= 0;
    // A hit of 5 on 3 points leaves 0 and ends the bar. The event comes after End, so its
    // listeners find bar and target already hidden.
    if (finished) {
        End();
        EventMgr::Notify(EventUtil::onRandomEventHpZere);
    }
    Show();
    return finished;
}

void HudHp::End() {
    Node().SetActive(false);
    if (auto follow = mFollowTrs.lock()) {
        // Hides the parent, so the node given to Init must sit directly below the target object.
        if (::Node* target = follow->Parent()) target->SetActive(false);
    }
}

void HudHp::Update() {
    if (auto follow = mFollowTrs.lock()) HudPlacement::PlaceOver(Node(), *follow, m_offset);
}

void HudHp::Show() {
    if (mTextNum) mTextNum->SetText(std::to_string(mCurHp) + "/" + std::to_string(mTotalHp));
    // A total of 0 shows an empty bar instead of dividing by zero.
    if (mSlider) mSlider->SetFillAmount(mTotalHp > 0 ? static_cast<float>(mCurHp) / static_cast<float>(mTotalHp) : 0.0f);
}
