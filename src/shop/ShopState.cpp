#include "shop/ShopState.h"

#include "player/UserDataManager.h"
#include "shop/Entrance.h"
#include "shop/GameMap.h"

ShopState::Figures ShopState::Read(SceneManager& scene) {
    Figures f;
    f.rooms = static_cast<int>(UserDataManager::instance().RoomDatas().size());
    const GameMap* map = GameMap::Find(scene);
    if (!map || !map->m_entrance) return f;
    f.lineLength = map->m_entrance->LineLength();
    f.customers = map->m_entrance->CustomersInShop();
    return f;
}

void ShopState::FillDerived(SceneManager& scene, nlohmann::ordered_json& answer) {
    const Figures f = Read(scene);
    nlohmann::ordered_json& derived = answer["derived"];
    derived["lineLength"] = f.lineLength;
    derived["customers"] = f.customers;
    derived["rooms"] = f.rooms;
}
