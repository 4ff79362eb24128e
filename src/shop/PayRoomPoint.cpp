/*
 * Keeps a checkout counter's line and builds its look. Customers are queued by Register, take
 * their place from a line number measured against m_doneCount, and leave from the front through
 * EnterRoom, which moves the line up by raising that count. FlushMachinePart swaps the model when
 * the price level's code changes and then calls FlushPeople, since the staff figure stands inside
 * the model. Model and figure are looked up afresh on each use, so no node pointer is kept across
 * a swap.
 */
#include "shop/PayRoomPoint.h"

#include "config/CarrierTemplate.h"
#include "config/FluidTemplate.h"
#include "engine/scene/Animator.h"
#include "engine/scene/SceneManager.h"
#include "player/CardManager.h"
#include "player/UserDataManager.h"
#include "shop/Customer.h"
#include "shop/Entrance.h"

namespace {
constexpr int kCheckoutRoomId = 1;
}

Node* PayRoomPoint::HudPos() const { return GetNode()->Find("HudPos"); }

// Only queues the customer: WaitingCount is computed from m_registerCount, which is not changed
// here.
void PayRoomPoint::Register(Customer& customer) { m_customerQueue.push_back(&customer); }

Vector3 PayRoomPoint::GetTargetPos(int lineId) const {
    const float s = m_isReverse ? 1.0f : -1.0f;
    // The head stands 1.5 intervals from the counter and each one behind it one more. With 4 done,
    // line number 4 gives 1.5 and 6 gives 3.5; at the default interval a reversed counter puts
    // them at x +0.75 and +1.75, an unreversed one at −0.75 and −1.75.
    const float place = static_cast<float>(lineId - m_doneCount) + 1.5f;
    return GetNode()->Position() - m_intervalDistanceOfLine * (s * place) + Vector3(0.0f, 0.0f, 0.3f);
}

void PayRoomPoint::EnterRoom(int roomId, Machine& targetMachine) {
    if (m_customerQueue.empty()) return;
    Customer* head = m_customerQueue.front();
    m_customerQueue.pop_front();
    head->EnterRoom(roomId, targetMachine, m_isReverse);
    // Raised before the wake-ups, so that GetTargetPos and IsQueneTop already give the new places:
    // as the count goes from 4 to 5, line number 5 becomes the head.
    ++m_doneCount;
    // Every place of the counter's line moved up: the customers standing in it look again,
    // and so does the head of the door line, waiting for a counter with room.
    for (Customer* customer : m_customerQueue) customer->Wake();
    if (Entrance* entrance = head->GetEntrance()) entrance->WakeHead();
}

void PayRoomPoint::OnEnable() {
    // An opened counter has room: the checkout and the door line are the map's children
    // (looked for among those alone, not through the whole shop).
    Node* checkout = GetNode()->Parent();
    Node* map = checkout ? checkout->Parent() : nullptr;
    // Without a parent or grandparent the loop does not run, and nobody is woken.
    for (int i = 0; map && i < map->ChildCount(); ++i) {
        if (Entrance* entrance = map->GetChild(i)->GetComponent<Entrance>()) {
            entrance->WakeHead();
            return;
        }
    }
}

Node* PayRoomPoint::ModelInstance() const {
    Node* modelPos = GetNode()->Find("ModelPos");
    return modelPos && modelPos->ChildCount() > 0 ? modelPos->GetChild(0) : nullptr;
}

void PayRoomPoint::FlushMachinePart() {
    const RoomData& record = UserDataManager::instance().RoomDatas()[0];
    const int code = UserDataManager::instance().GetRoomModle_CarrierLevelTemplate(record.main_price_lv, kCheckoutRoomId);
    if (code == m_lastModelData) return;
    m_lastModelData = code;
    Node* modelPos = GetNode()->Find("ModelPos");
    const CarrierTemplate* row = CarrierTemplate::Tem(kCheckoutRoomId * 1000 + 1);
    if (!modelPos || !row) return;
    SceneManager& scene = GetNode()->Scene();
    while (modelPos->ChildCount() > 0) scene.DestroyImmediate(modelPos->GetChild(0));
    // The code holds the model number in its hundreds and the count of visible parts in the rest:
    // 203 loads the prefab ending in "02" and shows part01 to part03, hiding part04 and part05.
    Node* instance = scene.Instantiate("Prefabs/" + row->model + "0" + std::to_string(code / 100), modelPos);
    if (!instance) return;
    instance->SetLocalPosition(Vector3::Zero());
    instance->SetLocalEulerAngles(Vector3::Zero());
    for (int i = 1; i <= 5; ++i) {
        if (Node* part = instance->Find("part0" + std::to_string(i))) part->SetActive(code % 100 >= i);
    }
    // The new model brings its own "People" node, so the staff figure has to be placed again.
    FlushPeople();
}

void PayRoomPoint::FlushPeople() {
    Node* instance = ModelInstance();
    Node* people = instance ? instance->Find("People") : nullptr;
    if (!people) return;
    CardManager& cards = CardManager::instance();
    const int card = cards.GetCardId_people_byRoomID(kCheckoutRoomId);
    if (card == 0 || !cards.IsGetCard(std::to_string(card))) return;
    const FluidTemplate* row = FluidTemplate::Tem(card);
    SceneManager& scene = GetNode()->Scene();
    if (!row || !scene.Prefabs().Contains("Prefabs/" + row->model_name)) return;  // keep the old figure
    if (people->ChildCount() > 0) scene.DestroyImmediate(people->GetChild(0));
    Node* figure = scene.Instantiate("Prefabs/" + row->model_name, people);
    if (!figure) return;
    figure->SetLocalPosition(Vector3::Zero());
    figure->SetLocalEulerAngles(Vector3::Zero());
    figure->SetLocalScale(Vector3::One());
    // The new figure takes up the state the last one was in, idle or collecting.
    PlayAnimation(m_lastAnimName != "idle", "1");
}

Animator* PayRoomPoint::StaffAnimator() const {
    Node* instance = ModelInstance();
    Node* people = instance ? instance->Find("People") : nullptr;
    if (!people || people->ChildCount() == 0) return nullptr;
    return people->GetChild(0)->GetComponentInChildren<Animator>(true);
}

void PayRoomPoint::PlayAnimation(bool isOn, const std::string& /*customerId*/) {
    static const std::string kIdle = "idle";
    const std::string& state = isOn ? m_collectAnimName : kIdle;
    if (Animator* animator = StaffAnimator()) {
        animator->SetSpeed(1.0f);
        animator->Play(state);
    }
    // Kept even when there is no figure to animate, so that FlushPeople can start a later one in
    // this state.
    m_lastAnimName = state;
}
