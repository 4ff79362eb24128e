/*
 * Takes a snapshot of the shop's figures for a console answer. Read goes from the map to its
 * entrance, from there to the checkout, and then through the service rooms, counting only what is
 * active. FillDerived calls Read once and writes that one snapshot out as JSON.
 */
#include "shop/ShopState.h"

#include "engine/scene/Node.h"
#include "player/UserDataManager.h"
#include "shop/Entrance.h"
#include "shop/GameMap.h"
#include "shop/Machine.h"
#include "shop/MachineRoom.h"
#include "shop/PayRoom.h"
#include "shop/PayRoomPoint.h"

ShopState::Figures ShopState::Read(SceneManager& scene) {
    Figures f;
    f.rooms = static_cast<int>(UserDataManager::instance().RoomDatas().size());
    const GameMap* map = GameMap::Find(scene);
    // Without a map or entrance only the room count is filled, since it comes from the user data;
    // the rest stays zero or empty.
    if (!map || !map->m_entrance) return f;
    f.lineLength = map->m_entrance->LineLength();
    f.customers = map->m_entrance->CustomersInShop();
    if (const PayRoom* payRoom = map->m_entrance->m_payRoom) {
        for (const PayRoomPoint* point : payRoom->Points()) {
            if (point->GetNode()->ActiveSelf()) f.counterQueues.push_back(point->WaitingCount());
        }
    }
    for (const MachineRoom* room : map->machineRooms) {
        if (!room) continue;
        // The lookup creates the entry, so a room without active machines is still listed, with 0
        // open and 0 busy.
        Figures::Stations& s = f.stations[room->RoomId];
        for (const Machine* machine : room->m_machines) {
            if (!machine || !machine->GetNode()->ActiveInHierarchy()) continue;
            ++s.open;
            s.busy += machine->IsBusy() ? 1 : 0;
        }
    }
    return f;
}

void ShopState::FillDerived(SceneManager& scene, nlohmann::ordered_json& answer) {
    const Figures f = Read(scene);
    nlohmann::ordered_json& derived = answer["derived"];
    derived["lineLength"] = f.lineLength;
    derived["customers"] = f.customers;
    derived["rooms"] = f.rooms;
    derived["counterQueues"] = f.counterQueues;
    nlohmann::ordered_json stations = nlohmann::ordered_json::object();
    // JSON object keys are text, so room 2 becomes "2".
    for (const auto& [id, s] : f.stations) stations[std::to_string(id)] = {{"open", s.open}, {"busy", s.busy}};
    derived["stations"] = stations;
}
