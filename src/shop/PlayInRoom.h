#pragma once
// Walks the route to the assigned station, is served there for the room's service time,
// pays, stands a moment and then leaves the room.
#include "engine/scene/Quaternion.h"
#include "shop/BehaviourWithMovement.h"

class Node;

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
    // Arrived at the station and served there, the service not yet over.
    bool IsServing() const { return m_isArrive && m_isStarted; }

protected:
    AnimatorControllerType PlayMovingActionType() const override { return AnimatorControllerType::Run; }
    void ArriveIn() override { PlayGame(); }

private:
    void PlayGame();
    void EndService();
    // Stands the customer on the station's spot. The spot keeps still during a service, so
    // once placed the customer is placed again only when the spot or the customer moved.
    void StandOn(const Node& spot);

    struct Placement {
        Vector3 spot;
        Quaternion spotRotation;
        Vector3 position;  // the customer's, as placed
        Quaternion localRotation;
    };
    bool m_placed = false;
    Placement m_placement;
};
