#pragma once
// The random-event area of the shop: offers each event of RandomEventTemplate every CD
// seconds of scaled play (the offer panel opens once the tutorial is done), and when the
// player accepts, spawns the event's targets — a thief that takes hits and jumps between
// hiding places, or one-hit targets spread over area 1 — and clears them again when they
// are all down or the time is up. The offer panel runs the countdown and pays.
#include "config/RandomEventTemplate.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector3.h"
#include "frame/Timer.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class GameMap;
class WayPointManager;

class RandomEventManager : public Behaviour {
public:
    static constexpr int kThiefType = 3;
    static constexpr int kSpreadType = 1;
    static constexpr int kThiefStartPlace = 4;  // where the thief first shows, and stands in for place 2
    static constexpr float kCameraMoveSeconds = 0.5f;

    // Opens the offer panel of an event key (set by the shell, which knows the panels).
    using OfferOpener = std::function<void(const std::string& key)>;
    static void SetOfferOpener(OfferOpener opener);

    Node* mArea1Min = nullptr;
    Node* mArea1Max = nullptr;
    Node* mArea2Min = nullptr;  // no event type uses area 2
    Node* mArea2Max = nullptr;
    Node* mArea1Model = nullptr;
    Node* mArea2Model = nullptr;
    Node* mArea3Model = nullptr;
    Node* mArea1Parent = nullptr;
    Node* mArea2Parent = nullptr;
    Node* mArea3Parent = nullptr;
    WayPointManager* mWayPointManager = nullptr;
    int m_paraNum = 0;
    int CurEventType = 0;

    // Schedules every row's first offer, listens to the event's begin, cleared targets and
    // time-out, hides the target templates. The rows are the shipped table unless given.
    void Init(WayPointManager* wayPointManager);
    void Init(WayPointManager* wayPointManager, std::vector<RandomEventTemplate> rows);

    void onRandomEventTrigger(const std::string& key, int cd);
    void OnRandomEventBegin(std::string key);
    void ChangeThiefPos(int pos);
    void OnRandomEventHpZere();
    void OnRandomEventTimeEnd();
    void ReturnToStart();
    void MyUpdate(float deltaTime);

    // The thief now standing under mArea3Parent, or nullptr.
    Node* Thief() const;
    const RandomEventTemplate* Row(const std::string& key) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ScheduleOffer(std::size_t rowIndex);
    void SpawnThief(const RandomEventTemplate& row);
    void SpawnTargets(const RandomEventTemplate& row);
    void ClearChildren(Node* parent);
    void MoveCamera(const std::string& camera);
    void MoveCameraBack();

    std::vector<RandomEventTemplate> m_rows;
    std::vector<TimerEventPtr> m_offerTimers;
    bool m_registered = false;
    bool m_cameraMoved = false;
    Vector3 m_cameraHome;
    Vector3 m_rigHome;  // where the player had panned the view before the event
};
