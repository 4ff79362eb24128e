#pragma once
// Creates the customers at the arrival rate, runs the line in front of the door, hands the
// head of the line to a checkout counter and paid customers to a free station, and keeps
// the pool of coin effects.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/Vector3.h"

#include <deque>
#include <memory>
#include <string>

class Customer;
class GameMap;
class PayRoom;
class PayRoomPoint;
class ScenePool;
class WayPointManager;

class Entrance : public Behaviour {
public:
    static constexpr const char* kCreateTimer = "createCustom";
    static constexpr float kSkillInterval = 0.25f;
    static constexpr int kSpawnMovesAfter = 18;

    Entrance();
    ~Entrance() override;

    int m_createCount = 0;
    int m_goneCount = 0;
    Vector3 m_intervalDistanceOfFrontLine{0.0f, 0.0f, -0.8f};
    Vector3 m_intervalDistanceOfLine{0.8f, 0.0f, 0.0f};
    int front = 5;
    GameMap* m_gameMap = nullptr;
    std::deque<Customer*> m_customerQueue;
    Node* m_door = nullptr;
    Node* m_begin = nullptr;
    PayRoom* m_payRoom = nullptr;
    WayPointManager* m_wayPointManager = nullptr;
    Node* m_customNode = nullptr;
    std::string m_moneyParticle;  // prefab path of the coin effect
    Node* m_particleNode = nullptr;
    int index = 0;
    int temp_addPeopleNum = 0;
    int indextetet = 0;

    void Init(GameMap& gameMap);
    void CreateCustom(bool flag = false);
    // Inline: the clock asks it for every customer walking up the line, every frame.
    Vector3 GetTargePos(int entranceLineId) const {
        const Vector3 door = m_door ? m_door->Position() : Vector3::Zero();
        const int k = entranceLineId - m_goneCount;
        if (k < front) return door - m_intervalDistanceOfFrontLine * static_cast<float>(k);
        return door - m_intervalDistanceOfFrontLine * static_cast<float>(front) +
               m_intervalDistanceOfLine * static_cast<float>(k - front + 1);
    }
    void EnterToPay();
    // A counter may have room now (its head went to a station, it opened): the head of the
    // line, which rests while every counter is full, asks again.
    void WakeHead();
    void EnterRoom(PayRoomPoint& payPoint);
    void ShowMoneyEffect(const Customer& customer);
    void FlushData() {}

    int LineLength() const { return m_createCount - m_goneCount; }
    // Customer objects out of the pool: in the line, at counters, in rooms or leaving.
    int CustomersInShop() const;
    void GiveBack(Customer& customer);
    ScenePool& Pool();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ResetLine();
    // Every place of the line moved up: the customers standing in it look again.
    void WakeLine();
    void ReturnAllCustomers();
    float NextInterval();
    Node* GroupNode(const std::string& name);

    std::unique_ptr<ScenePool> m_pool;
    bool m_registered = false;
};
