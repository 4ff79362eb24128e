#include "shop/CustomerClock.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "shop/BehaviourWithMovement.h"
#include "shop/Customer.h"
#include "shop/ShopMath.h"

#include <array>
#include <optional>

CustomerClock& CustomerClock::Shared() {
    static CustomerClock clock;
    return clock;
}

void CustomerClock::Sleep(Customer& customer, SceneManager& scene) {
    if (!scene.HasUpdatePassStep(this)) scene.SetUpdatePassStep(this, [this, &scene] { Step(scene); });
    customer.SetUpdateAsleep(true);
}

bool CustomerClock::Hold(Customer& customer, float& serviceTime, float needTime) {
    Release(customer);
    if (customer.RoomId < 1 || customer.RoomId > kRooms || !customer.GetNode()) return false;
    SceneManager& scene = customer.GetNode()->Scene();
    m_served.push_back(Served{&customer, &scene, &serviceTime, serviceTime, needTime, customer.RoomId,
                              ServiceTimeCache::TempoOf(customer.RoomId), scene.TreeVersion()});
    Sleep(customer, scene);
    return true;
}

void CustomerClock::HoldWalk(Customer& customer, BehaviourWithMovement& walk) {
    Release(customer);
    Node* node = customer.GetNode();
    if (!node) return;
    const Movement& movement = walk.GetMovement();
    m_walkers.push_back(Walker{&customer, &node->Scene(), &walk, node, walk.m_currentNode, movement.Destination,
                               customer.Speed(), walk.StepsAlone(), movement.GetFacing()});
    Sleep(customer, node->Scene());
}

bool CustomerClock::Release(const Customer& customer) {
    for (std::size_t i = 0; i < m_served.size(); ++i) {
        if (m_served[i].customer != &customer) continue;
        ForgetServed(i);
        return true;
    }
    for (std::size_t i = 0; i < m_walkers.size(); ++i) {
        if (m_walkers[i].customer != &customer) continue;
        ForgetWalker(i);
        return true;
    }
    return false;
}

void CustomerClock::ForgetServed(std::size_t index) {
    Served& served = m_served[index];
    *served.serviceTime = served.time;
    served = m_served.back();
    m_served.pop_back();
}

void CustomerClock::ForgetWalker(std::size_t index) {
    Walker& walker = m_walkers[index];
    walker.walk->GetMovement().SetFacing(walker.facing);
    walker = m_walkers.back();
    m_walkers.pop_back();
}

bool CustomerClock::Holds(const Customer& customer) const {
    for (const Served& s : m_served) {
        if (s.customer == &customer) return true;
    }
    for (const Walker& w : m_walkers) {
        if (w.customer == &customer) return true;
    }
    return false;
}

void CustomerClock::Step(SceneManager& scene) {
    const float dt = Time::deltaTime;
    // From the back: a woken entry is replaced by the last one, already stepped.
    for (std::size_t i = m_walkers.size(); i-- > 0;) {
        Walker& w = m_walkers[i];
        if (w.scene != &scene) continue;
        // Off its point, the step its own Update would make (its turn in the pass matters to
        // nobody); on it, its Update takes this frame.
        if (w.stepsAlone && !ShopMath::IsSamePoint(w.node->Position(), w.point)) {
            Movement::Step(*w.node, w.speed * dt, w.destination, w.facing);
            continue;
        }
        Customer* customer = w.customer;
        ForgetWalker(i);
        customer->SetUpdateAsleep(false);
    }
    if (m_served.empty()) return;
    // The tempo of a room is read once per pass, however many of its customers are held.
    std::array<std::optional<ServiceTimeCache::Tempo>, kRooms + 1> tempos{};
    const unsigned tree = scene.TreeVersion();
    for (std::size_t i = m_served.size(); i-- > 0;) {
        Served& s = m_served[i];
        if (s.scene != &scene) continue;
        auto& tempo = tempos[static_cast<std::size_t>(s.roomId)];
        if (!tempo) tempo = ServiceTimeCache::TempoOf(s.roomId);
        // The customer's own sum and test, one frame ahead: the frame that reaches the need
        // is left to the customer, which ends its service in it. A changed tempo or tree
        // wakes it at once: its own Update sets things right and adds this frame's time.
        const float next = s.time + dt;
        if (s.treeVersion == tree && s.tempo == *tempo && !(s.need <= next)) {
            s.time = next;
            continue;
        }
        Customer* customer = s.customer;
        ForgetServed(i);
        customer->SetUpdateAsleep(false);
    }
}
