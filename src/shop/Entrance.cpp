/*
 * Feeds customers into the shop on a one-shot timer that is armed again after each arrival step. A
 * new customer joins the queue with the running create count as its number, and its place is that
 * number minus the count of those gone, so one increment moves the whole line up. From the queue
 * the head passes to a checkout counter, and a paid customer is later offered a service room in
 * rotation. Customer nodes come from a scene pool and go back to it.
 */
#include "shop/Entrance.h"

#include "config/FluidTemplate.h"
#include "config/GlobalTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ScenePool.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"
#include "player/CardBuff.h"
#include "player/CardManager.h"
#include "player/UserDataManager.h"
#include "shop/Customer.h"
#include "shop/GameMap.h"
#include "shop/MachineRoom.h"
#include "shop/PayRoom.h"
#include "shop/PayRoomPoint.h"

// Constructor and destructor are defined here because the header only forward-declares ScenePool,
// and std::unique_ptr needs the complete type to delete it.
Entrance::Entrance() = default;
Entrance::~Entrance() = default;

// Made at first use, because the pool needs the scene of this behaviour's node.
ScenePool& Entrance::Pool() {
    if (!m_pool) m_pool = std::make_unique<ScenePool>(GetNode()->Scene());
    return *m_pool;
}

void Entrance::Start() {
    if (m_begin && m_door) {
        Vector3 p = m_begin->Position();
        // Puts the spawn point level with the side row of the line, where places from `front` on
        // stand. With the defaults that is door z - 5 * -0.8, so door z + 4.0.
        p.z = m_door->Position().z - static_cast<float>(front) * m_intervalDistanceOfFrontLine.z;
        m_begin->SetPosition(p);
    }
    if (!m_registered) {
        EventMgr::Register(EventUtil::onGrowUpDataChange, this, &Entrance::FlushData);
        m_registered = true;
    }
}

void Entrance::OnDestroy() {
    if (m_registered) EventMgr::Unregister(EventUtil::onGrowUpDataChange, this, &Entrance::FlushData);
    m_registered = false;
    // The arrival timer's callback holds a bare `this`, so the timer must not outlive the
    // entrance.
    Timer::DestroyTimer(kCreateTimer);
}

// Restarts the arrivals. The old timer stops first, so no customer arrives while the others go
// back to the pool. Line and map are set 0.1 s later, and the first customer comes 1 s after that;
// until the first such delay has passed, m_gameMap is null and EnterRoom does nothing.
void Entrance::Init(GameMap& gameMap) {
    Timer::DestroyTimer(kCreateTimer);
    ReturnAllCustomers();
    auto self = GetNode()->WeakRef();
    GameMap* map = &gameMap;
    Timer::DelayCallBack(0.1f, [this, self, map] {
        // The entrance may be destroyed during the delay; the weak reference is tested before any
        // member is touched.
        if (self.expired()) return;
        m_gameMap = map;
        ResetLine();
        Timer::CallBackOfIntervalTimer(1.0f, false, 1, kCreateTimer, [this] { CreateCustom(false); });
    });
    if (m_payRoom) m_payRoom->Init();
}

void Entrance::ResetLine() {
    WakeLine();
    m_customerQueue.clear();
    m_goneCount = 0;
    m_createCount = 0;
}

void Entrance::ReturnAllCustomers() {
    if (!m_customNode) return;
    for (int g = 0; g < m_customNode->ChildCount(); ++g) {
        Node* group = m_customNode->GetChild(g);
        // Runs from the last child down, so a node that leaves the group here does not shift those
        // still to be visited.
        for (int i = group->ChildCount() - 1; i >= 0; --i) Pool().GiveBack(group->GetChild(i));
    }
}

Node* Entrance::GroupNode(const std::string& name) {
    if (Node* group = m_customNode->Find(name)) return group;
    Node* group = m_customNode->CreateChild(name);
    group->SetLocalPosition(Vector3::Zero());
    return group;
}

void Entrance::CreateCustom(bool /*flag*/) {
    UserDataManager& user = UserDataManager::instance();
    if (static_cast<float>(LineLength()) < user.GetlineCount() && m_customNode) {
        const std::string id = std::to_string(CardManager::instance().GetRandomCustomeId());
        const FluidTemplate* row = FluidTemplate::Tem(id);
        Node* object = row ? Pool().Take(row->model_name) : nullptr;
        if (object) {
            object->SetParent(GroupNode(row->model_name), true);
            if (m_begin) object->SetPosition(m_begin->Position());
            if (auto* customer = object->GetComponent<Customer>()) {
                // The number is the create count before the increment. Count and queue grow
                // together, and only for an object that has a Customer, so LineLength matches the
                // queue.
                customer->LineUp(id, *this, m_createCount, m_wayPointManager);
                ++m_createCount;
                m_customerQueue.push_back(customer);
            }
        }
        if (!user.IsOkGuideStep2() && user.IsOpenGuide()) EventMgr::Notify(EventUtil::onGuideTriggered, 2);
    }
    // Armed again even when the line is full or no customer could be made, or arrivals would end.
    // The interval is worked out anew each time, so a changed rate counts from the next step.
    Timer::DestroyTimer(kCreateTimer);
    const float interval = NextInterval();
    if (LineLength() > kSpawnMovesAfter && m_begin && m_door) {
        Vector3 p = m_begin->Position();
        // Keeps the spawn point beyond the end of a long line. With 19 in line it lies 0.8 * 20 =
        // 16.0 from the door in x, while the next customer's place is at 0.8 * 15 = 12.0.
        p.x = m_door->Position().x + m_intervalDistanceOfLine.x * static_cast<float>(LineLength() + 1);
        m_begin->SetPosition(p);
    }
    Timer::CallBackOfIntervalTimer(interval, false, 1, kCreateTimer, [this] { CreateCustom(false); });
}

float Entrance::NextInterval() {
    UserDataManager& user = UserDataManager::instance();
    if (user.AddPeopleSkillBuff) {
        // While the skill buff is on, each step uses up one short interval until the counter
        // passes the limit. Starting from 1 with a limit of 10, ten steps count up to 11 and the
        // eleventh ends the buff, still returning the short interval.
        const GlobalTemplate* row = GlobalTemplate::Tem("addPeopleWithSkill");
        const float limit = (row ? row->goobal_num : 0.0f) + CardManager::instance().GetCardBuffValue(CardBuff::buff7);
        if (static_cast<float>(temp_addPeopleNum) <= limit) {
            ++temp_addPeopleNum;
        } else {
            user.AddPeopleSkillBuff = false;
            temp_addPeopleNum = 1;
        }
        return kSkillInterval;
    }
    const float rate = user.GetlineRate();
    // The rate is in customers per second: 0.5 gives one every 2 s.
    if (rate > 0.0f) return 1.0f / rate;
    // 1 ÷ 0 would never fire again: arrivals would stop for the life of the scene.
    Debuger::LogWarning("arrival rate " + std::to_string(rate) + " is not positive; the next arrival step is in 10 s");
    return 10.0f;
}

void Entrance::EnterToPay() {
    if (!m_payRoom || m_customerQueue.empty()) return;
    PayRoomPoint* target = nullptr;
    const int lineId = m_payRoom->CheckPayRoom_IsNotFull(target);
    if (lineId == -1) return;
    Customer* head = m_customerQueue.front();
    m_customerQueue.pop_front();
    head->EnterToPay(*target, lineId);
    // Moves every place up by one: number 7 with 2 gone stands at place 5, the first of the side
    // row, and now gets place 4, the last in front of the door. The line is woken only after this,
    // so that it sees the new places.
    ++m_goneCount;
    WakeLine();
}

void Entrance::WakeHead() {
    if (!m_customerQueue.empty()) m_customerQueue.front()->Wake();
}

void Entrance::WakeLine() {
    for (Customer* customer : m_customerQueue) customer->Wake();
}

void Entrance::EnterRoom(PayRoomPoint& payPoint) {
    if (!m_gameMap || m_gameMap->machineRooms.empty()) return;
    const int count = static_cast<int>(m_gameMap->machineRooms.size());
    MachineRoom* room = m_gameMap->machineRooms[indextetet % count];
    Machine* machine = nullptr;
    // Tries a single room per call. The index moves on even when that room is full or null, so the
    // next call asks the next room; with four rooms, 3 is followed by 0.
    if (room && room->CheckRoom_IsNotFull(machine)) payPoint.EnterRoom(room->RoomId, *machine);
    indextetet = (indextetet + 1) % count;
}

void Entrance::ShowMoneyEffect(const Customer& customer) {
    if (!m_particleNode) return;
    SceneManager& scene = GetNode()->Scene();
    Node* effect = nullptr;
    // Used effects move to the end of the list, so the first child is the one shown longest ago.
    // If even that one is still active, a new one is made instead of searching the rest.
    if (m_particleNode->ChildCount() == 0 || m_particleNode->GetChild(0)->ActiveSelf()) {
        effect = scene.Instantiate(m_moneyParticle, m_particleNode);
        if (!effect) return;
        effect->SetName("moneyEffect_" + std::to_string(index));
        ++index;
    } else {
        effect = m_particleNode->GetChild(0);
        effect->SetActive(true);
    }
    effect->SetAsLastSibling();
    effect->SetPosition(customer.GetNode()->Position() + Vector3(0.0f, 1.0f, 0.0f));
}

int Entrance::CustomersInShop() const {
    if (!m_customNode) return 0;
    int n = 0;
    for (int g = 0; g < m_customNode->ChildCount(); ++g) {
        const Node* group = m_customNode->GetChild(g);
        for (int i = 0; i < group->ChildCount(); ++i) n += group->GetChild(i)->ActiveSelf() ? 1 : 0;
    }
    return n;
}

void Entrance::GiveBack(Customer& customer) { Pool().GiveBack(customer.GetNode()); }
