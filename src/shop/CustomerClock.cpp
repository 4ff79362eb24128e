#include "shop/CustomerClock.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "shop/BehaviourWithMovement.h"
#include "shop/Customer.h"

#include <array>
#include <optional>

CustomerClock& CustomerClock::Shared() {
    static CustomerClock clock;
    return clock;
}

void CustomerClock::Add(Customer& customer, const Held& held) {
    m_held.push_back(held);
    SceneManager& scene = *held.scene;
    if (!scene.HasUpdatePassStep(this)) scene.SetUpdatePassStep(this, [this, &scene] { Step(scene); });
    customer.SetUpdateAsleep(true);
}

bool CustomerClock::Hold(Customer& customer, float& serviceTime, float needTime) {
    Release(customer);
    if (customer.RoomId < 1 || customer.RoomId > kRooms || !customer.GetNode()) return false;
    SceneManager& scene = customer.GetNode()->Scene();
    Add(customer, Held{&customer, &scene, nullptr, &serviceTime, serviceTime, needTime, customer.RoomId,
                       ServiceTimeCache::TempoOf(customer.RoomId), scene.TreeVersion()});
    return true;
}

void CustomerClock::HoldWalk(Customer& customer, BehaviourWithMovement& walk) {
    Release(customer);
    if (!customer.GetNode()) return;
    Add(customer, Held{&customer, &customer.GetNode()->Scene(), &walk, nullptr, 0.0f, 0.0f, 0, {}, 0});
}

bool CustomerClock::Release(const Customer& customer) {
    for (std::size_t i = 0; i < m_held.size(); ++i) {
        if (m_held[i].customer != &customer) continue;
        Forget(i);
        return true;
    }
    return false;
}

void CustomerClock::Forget(std::size_t index) {
    Held& held = m_held[index];
    if (held.serviceTime) *held.serviceTime = held.time;
    held = m_held.back();
    m_held.pop_back();
}

bool CustomerClock::Holds(const Customer& customer) const {
    for (const Held& h : m_held) {
        if (h.customer == &customer) return true;
    }
    return false;
}

void CustomerClock::Wake(std::size_t index) {
    Customer* customer = m_held[index].customer;
    Forget(index);
    customer->SetUpdateAsleep(false);
}

void CustomerClock::Step(SceneManager& scene) {
    if (m_held.empty()) return;
    // The tempo of a room is read once per pass, however many of its customers are held.
    std::array<std::optional<ServiceTimeCache::Tempo>, kRooms + 1> tempos{};
    const unsigned tree = scene.TreeVersion();
    const float dt = Time::deltaTime;
    // From the back: a woken entry is replaced by the last one, already stepped.
    for (std::size_t i = m_held.size(); i-- > 0;) {
        Held& h = m_held[i];
        if (h.scene != &scene) continue;
        if (h.walk) {
            // Not on its point: the step its own Update would make (its turn in the pass
            // matters to nobody), else its Update takes this frame.
            if (!h.walk->StepOnly()) Wake(i);
            continue;
        }
        auto& tempo = tempos[static_cast<std::size_t>(h.roomId)];
        if (!tempo) tempo = ServiceTimeCache::TempoOf(h.roomId);
        if (h.treeVersion != tree || !(h.tempo == *tempo)) {
            Wake(i);  // its own Update sets things right and adds this frame's time
            continue;
        }
        // The customer's own sum and test, one frame ahead: the frame that reaches the need
        // is left to the customer, which ends its service in it.
        const float next = h.time + dt;
        if (h.need <= next) {
            Wake(i);
        } else {
            h.time = next;
        }
    }
}
