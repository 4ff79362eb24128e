/*
 * Fills the prefab registry with builder functions, each stored under an asset path and run on a
 * root node to add its components and child nodes in code. The paths come from the config tables
 * and the shop layout, so a model name must be spelled alike there and wherever the prefab is
 * asked for. The builders capture their animation names, durations and colliders by value, so they
 * don't refer to the layout once registration is over. Registration has to come before the first
 * instantiation by path.
 */
#include "shop/ShopPrefabs.h"

#include "config/CarrierTemplate.h"
#include "config/FluidTemplate.h"
#include "engine/scene/Animator.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/PrefabRegistry.h"
#include "player/CardManager.h"
#include "shop/Customer.h"
#include "shop/GameMap.h"
#include "shop/Machine.h"
#include "shop/ShopLayout.h"

#include <cstdlib>
#include <set>

namespace {

Node* Child(Node& parent, const char* name, const Vector3& position = Vector3::Zero()) {
    Node* child = parent.CreateChild(name);
    child->SetLocalPosition(position);
    return child;
}

// The set must contain "idle", which is started here as soon as the states are in; CustomerStates
// and StaffStates both put it there.
void AddStates(Animator& animator, const std::set<std::string>& states) {
    for (const std::string& state : states) animator.AddState(state, 1.0f);
    animator.Play("idle");
}

// A customer may be sent to any room, so its animator gets the customer animation of each one; the
// set drops names that rooms share.
std::set<std::string> CustomerStates(const ShopLayout& layout) {
    std::set<std::string> states{"idle", "run", "sidle"};
    for (const ShopRoomLayout& room : layout.rooms) states.insert(room.customerAnimName);
    return states;
}

std::set<std::string> StaffStates(const ShopLayout& layout) {
    std::set<std::string> states{"idle", layout.checkout.staffAnimName};
    for (const ShopRoomLayout& room : layout.rooms) states.insert(room.animName);
    return states;
}

void RegisterCustomers(PrefabRegistry& prefabs, const ShopLayout& layout) {
    const auto states = CustomerStates(layout);
    for (const FluidTemplate* row : FluidTemplate::Dic().Rows()) {
        // Key 999 still counts as a customer and 1000 does not. A row without a model name is
        // skipped too, as it would register the bare path "Prefabs/".
        if (std::atoi(row->key.c_str()) >= 1000 || row->model_name.empty()) continue;  // items are no customers
        prefabs.Register("Prefabs/" + row->model_name, [states](Node& root) {
            root.AddComponent<Customer>();
            AddStates(*Child(root, "Figure")->AddComponent<Animator>(), states);
        });
    }
}

void RegisterStaff(PrefabRegistry& prefabs, const ShopLayout& layout) {
    const auto states = StaffStates(layout);
    for (int card : CardManager::m_peopleCards) {
        const FluidTemplate* row = FluidTemplate::Tem(card);
        // A card with no row in the table is passed over and the remaining cards are still
        // registered.
        if (!row) continue;
        prefabs.Register("Prefabs/" + row->model_name,
                         [states](Node& root) { AddStates(*root.AddComponent<Animator>(), states); });
    }
}

void AddPlaceholderStaff(Node& people, const std::set<std::string>& states) {
    AddStates(*people.CreateChild(ShopPrefabs::kPlaceholderStaff)->AddComponent<Animator>(), states);
}

// The five parts stand in a row 0.2 apart, centred on the model: x runs from -0.4 for part01
// through 0 for part03 to 0.4 for part05.
void AddParts(Node& model) {
    static const char* const kParts[] = {"part01", "part02", "part03", "part04", "part05"};
    for (int i = 0; i < 5; ++i) Child(model, kParts[i], {-0.4f + 0.2f * static_cast<float>(i), 0.0f, -0.45f});
}

void RegisterStations(PrefabRegistry& prefabs, const ShopLayout& layout) {
    const auto staff = StaffStates(layout);
    for (const ShopRoomLayout& room : layout.rooms) {
        // The first carrier of a room names its models: room 2 looks up key 2001. Without that row
        // the room gets neither a station root nor model variants.
        const CarrierTemplate* carrier = CarrierTemplate::Tem(room.id * 1000 + 1);
        if (!carrier) continue;
        const std::string anim = room.animName;
        const std::string customerAnim = room.customerAnimName;
        prefabs.Register("Prefabs/" + carrier->model + "_Root", [anim, customerAnim](Node& root) {
            Machine* machine = root.AddComponent<Machine>();
            machine->AnimName = anim;
            machine->customer_AnimName = customerAnim;
            Child(root, "Model");
            Child(root, "HudScheduleTrs", {0.0f, 1.6f, 0.0f});
        });
        // Variants 1 to 4 end in "01" to "04". The zero is a fixed character, so a variant 10
        // would end in "010".
        for (int variant = 1; variant <= ShopPrefabs::kVariants; ++variant) {
            prefabs.Register("Prefabs/" + carrier->model + "0" + std::to_string(variant), [staff](Node& root) {
                // The effect node starts hidden, so it shows only after something activates it.
                Child(root, "vfx", {0.0f, 0.8f, 0.0f})->SetActive(false);
                AddPlaceholderStaff(*Child(root, "People", {0.45f, 0.0f, -0.2f}), staff);
                Child(root, "customPos", {0.0f, 0.3f, 0.0f});
                Child(root, "enterPos", {0.0f, 0.0f, 0.7f});
                AddParts(root);
            });
        }
    }
}

void RegisterCounters(PrefabRegistry& prefabs, const ShopLayout& layout) {
    const auto staff = StaffStates(layout);
    for (int variant = 1; variant <= ShopPrefabs::kVariants; ++variant) {
        prefabs.Register("Prefabs/" + layout.checkout.model + "0" + std::to_string(variant), [staff](Node& root) {
            AddPlaceholderStaff(*Child(root, "People", {-0.5f, 0.0f, 0.0f}), staff);
            AddParts(root);
        });
    }
}

void RegisterEffectsAndTargets(PrefabRegistry& prefabs, const ShopLayout& layout) {
    const float seconds = layout.entrance.coinEffectSeconds;
    prefabs.Register("Prefabs/" + layout.entrance.coinEffect,
                     [seconds](Node& root) { root.AddComponent<ParticleEffect>()->SetDuration(seconds); });
    const ShopCollider collider = layout.targetCollider;
    const auto target = [collider](Node& root) {
        root.SetLayer(GameMap::kTargetLayer);
        root.AddComponent<BoxCollider>(collider.center, collider.size);
        // The HUD anchor sits 0.3 above the top of the collider: with centre y 0.5 and height 1.0
        // it lands at 0.5 + 0.5 + 0.3 = 1.3.
        Child(root, "HudPos", {0.0f, collider.center.y + collider.size.y * 0.5f + 0.3f, 0.0f});
    };
    prefabs.Register(ShopPrefabs::kThief, target);
    prefabs.Register(ShopPrefabs::kTarget, target);
}

}  // namespace

void ShopPrefabs::Register(PrefabRegistry& prefabs, const ShopLayout& layout) {
    RegisterCustomers(prefabs, layout);
    RegisterStaff(prefabs, layout);
    RegisterStations(prefabs, layout);
    RegisterCounters(prefabs, layout);
    RegisterEffectsAndTargets(prefabs, layout);
}
