#include "shop/CustomerClock.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "shop/BehaviourWithMovement.h"
#include "shop/Customer.h"
#include "shop/Entrance.h"
#include "shop/ShopMath.h"

#include <array>
#include <optional>

namespace {
constexpr unsigned kNoPass = ~0u;
}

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
    if (!m_enabled || customer.RoomId < 1 || customer.RoomId > kRooms || !customer.GetNode()) return false;
    SceneManager& scene = customer.GetNode()->Scene();
    return HoldServed(customer, Served{&customer, &scene, &serviceTime, serviceTime, needTime, customer.RoomId,
                                       ServiceTimeCache::TempoOf(customer.RoomId), scene.TreeVersion(), kNoPass, 0.0f});
}

bool CustomerClock::HoldPayment(Customer& customer, float& payTime, float needTime) {
    Release(customer);
    if (!m_enabled || !customer.GetNode()) return false;
    SceneManager& scene = customer.GetNode()->Scene();
    return HoldServed(customer, Served{&customer, &scene, &payTime, payTime, needTime, 0, {}, 0, kNoPass, 0.0f});
}

bool CustomerClock::HoldServed(Customer& customer, const Served& served) {
    customer.m_clockWalker = false;
    customer.m_clockIndex = static_cast<int>(m_served.size());
    m_served.push_back(served);
    Sleep(customer, *served.scene);
    return true;
}

bool CustomerClock::HoldWalker(Customer& customer, const Walker& walker) {
    customer.m_clockWalker = true;
    customer.m_clockIndex = static_cast<int>(m_walkers.size());
    m_walkers.push_back(walker);
    Sleep(customer, *walker.scene);
    return true;
}

bool CustomerClock::HoldWalk(Customer& customer, BehaviourWithMovement& walk) {
    Release(customer);
    Node* node = customer.GetNode();
    if (!m_enabled || !node) return false;
    Movement& movement = walk.GetMovement();
    return HoldWalker(customer, Walker{&customer, &node->Scene(), &movement, node, nullptr, walk.m_currentNode,
                                movement.Destination, customer.Speed(), 0, walk.StepsAlone(), movement.GetFacing(),
                                kNoPass, {}, {}});
}

bool CustomerClock::HoldLineWalk(Customer& customer, Movement& movement, const Entrance& entrance) {
    Release(customer);
    Node* node = customer.GetNode();
    if (!m_enabled || !node) return false;
    // In the walking pose a frame off its place only steps (LineUpToDoor::Behave).
    const bool walking = customer.m_curAnimatorControllerType == AnimatorControllerType::walk;
    return HoldWalker(customer, Walker{&customer, &node->Scene(), &movement, node, &entrance, {}, movement.Destination,
                                customer.Speed(), customer.EntranceLineId, walking, movement.GetFacing(), kNoPass,
                                {}, {}});
}

void CustomerClock::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (enabled) return;
    while (!m_served.empty() || !m_walkers.empty()) {
        Customer* customer = m_served.empty() ? m_walkers.back().customer : m_served.back().customer;
        Release(*customer);
        customer->SetUpdateAsleep(false);
    }
}

bool CustomerClock::TakesBack(const Customer& customer, SceneManager& scene, unsigned steppedPass) {
    return steppedPass == scene.UpdatePassNumber() && scene.UpdateTurnAhead(customer);
}

bool CustomerClock::Release(const Customer& customer) {
    if (customer.m_clockIndex < 0) return false;
    const auto index = static_cast<std::size_t>(customer.m_clockIndex);
    if (customer.m_clockWalker) {
        const Walker& w = m_walkers[index];
        ForgetWalker(index, TakesBack(customer, *w.scene, w.steppedPass));
    } else {
        const Served& s = m_served[index];
        ForgetServed(index, TakesBack(customer, *s.scene, s.steppedPass));
    }
    return true;
}

void CustomerClock::ForgetServed(std::size_t index, bool takeBack) {
    Served& served = m_served[index];
    *served.serviceTime = takeBack ? served.timeBefore : served.time;
    served.customer->m_clockIndex = -1;
    served = m_served.back();
    m_served.pop_back();
    if (index < m_served.size()) served.customer->m_clockIndex = static_cast<int>(index);
}

void CustomerClock::ForgetWalker(std::size_t index, bool takeBack) {
    Walker& walker = m_walkers[index];
    if (takeBack) walker.node->RestoreLocalTransform(walker.localPosition, walker.localRotation);
    // The facing it kept is only a shortcut past turning again: taken back, the step's own
    // turn toward its point (should it come) finds the same rotation.
    walker.movement->SetFacing(takeBack ? Movement::Facing{} : walker.facing);
    walker.movement->Destination = walker.destination;
    walker.customer->m_clockIndex = -1;
    walker = m_walkers.back();
    m_walkers.pop_back();
    if (index < m_walkers.size()) walker.customer->m_clockIndex = static_cast<int>(index);
}

bool CustomerClock::Holds(const Customer& customer) const { return customer.m_clockIndex >= 0; }

void CustomerClock::Step(SceneManager& scene) {
    const float dt = Time::deltaTime;
    const unsigned pass = scene.UpdatePassNumber();
    // From the back: a woken entry is replaced by the last one, already stepped.
    for (std::size_t i = m_walkers.size(); i-- > 0;) {
        Walker& w = m_walkers[i];
        if (w.scene != &scene) continue;
        // Off its point or place, the step its own Update would make; on it, its Update
        // takes this frame.
        if (w.stepsAlone) {
            const Vector3 p = w.node->Position();
            bool off;
            if (w.line) {
                // Its place as its turn would find it: the line moves up only when its head
                // leaves, which takes this step back for those whose turn is still ahead.
                const Vector3 place = w.line->GetTargePos(w.lineId);
                off = !ShopMath::IsSamePoint(p, place);
                // Along the street first, then up to the place.
                if (off) w.destination = place.x != p.x ? Vector3(place.x, place.y, p.z) : place;
            } else {
                off = !ShopMath::IsSamePoint(p, w.point);
            }
            if (off) {
                w.steppedPass = pass;
                w.localPosition = w.node->LocalPosition();
                w.localRotation = w.node->LocalRotation();
                Movement::Step(*w.node, p, w.speed * dt, w.destination, w.facing);
                continue;
            }
        }
        Customer* customer = w.customer;
        ForgetWalker(i, false);
        customer->SetUpdateAsleep(false);
    }
    if (m_served.empty()) return;
    // The tempo of a room is read once per pass, however many of its customers are held.
    std::array<std::optional<ServiceTimeCache::Tempo>, kRooms + 1> tempos{};
    const unsigned tree = scene.TreeVersion();
    for (std::size_t i = m_served.size(); i-- > 0;) {
        Served& s = m_served[i];
        if (s.scene != &scene) continue;
        // The customer's own sum and test, one frame ahead: the frame that reaches the need
        // is left to the customer, which ends its service or payment in it. A changed tempo
        // or tree wakes one being served at once: its own Update sets things right and adds
        // this frame's time.
        const float next = s.time + dt;
        bool counting;
        if (s.roomId == 0) {
            counting = s.need > next;  // LineUpToPay::Behave's test
        } else {
            auto& tempo = tempos[static_cast<std::size_t>(s.roomId)];
            if (!tempo) tempo = ServiceTimeCache::TempoOf(s.roomId);
            counting = s.treeVersion == tree && s.tempo == *tempo && !(s.need <= next);
        }
        if (counting) {
            s.steppedPass = pass;
            s.timeBefore = s.time;
            s.time = next;
            continue;
        }
        Customer* customer = s.customer;
        ForgetServed(i, false);
        customer->SetUpdateAsleep(false);
    }
}
