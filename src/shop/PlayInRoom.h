#pragma once
// Walks the route to the assigned station, is served there for the room's service time,
// pays, stands a moment and then leaves the room.
#include "shop/BehaviourWithMovement.h"

class PlayInRoom : public BehaviourWithMovement {
public:
    static constexpr float kStandSeconds = 1.5f;
    static constexpr float kSpaStandSeconds = 0.01f;

    using BehaviourWithMovement::BehaviourWithMovement;

    float curTime = 0.0f;
    float m_needPlayTime = 0.0f;
    // The service has begun (progress bar shown); see LineUpToPay::m_isStarted.
    bool m_isStarted = false;

    void BeginService();

protected:
    AnimatorControllerType PlayMovingActionType() const override { return AnimatorControllerType::Run; }
    void ArriveIn() override { PlayGame(); }

private:
    void PlayGame();
    void EndService();
};
