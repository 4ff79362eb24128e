/*
 * Fills one row of the building tab from its mission entry and carries out the purchase of that
 * room. The row's state comes from comparing its numeric key with the number of owned rooms, which
 * is counted afresh on a press because the row may be out of date by then. A purchase takes the
 * coins first, then stores the room and makes it current, and only then notifies, so listeners
 * find the new room in the user data.
 */
#include "panels/DivClone.h"

#include "config/Localization.h"
#include "config/MissionTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/ui/ExpandMethod.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"

#include <utility>
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "numbers/BigDecimal.h"
#include "numbers/UnitConversion.h"
#include "panels/RoomPanelKit.h"
#include "player/CoinManager.h"
#include "player/RoomData.h"
#include "player/TaskRedDot.h"
#include "player/UserDataManager.h"

namespace {
using K = RoomPanelKit;

// std::stoi alone would read "12a" as 12, so the consumed length must match the whole key.
// Malformed, empty or overflowing keys give 0: InitData then shows the row as built, and OnBuild
// refuses it because n + 1 is at least 1.
int KeyNumber(const std::string& key) {
    try {
        std::size_t used = 0;
        const int k = std::stoi(key, &used);
        return used == key.size() ? k : 0;
    } catch (...) {
        return 0;
    }
}

int BuiltRooms() { return static_cast<int>(UserDataManager::instance().RoomDatas().size()); }
}  // namespace

std::unique_ptr<UiComponent> DivClone::Clone() const {
    auto copy = std::make_unique<DivClone>();
    CopyElementTo(*copy);
    copy->m_key = m_key;
    copy->m_price = m_price;
    return copy;
}

void DivClone::InitData(const MissionTemplate& missionTemplate, const std::string& iconSprite) {
    m_key = missionTemplate.key;
    m_price = K::PlainDecimal(missionTemplate.golden);
    const int n = BuiltRooms();
    const int k = KeyNumber(m_key);

    // Each row is filled once, when its tab is set up: its controls are found here.
    UiText* name = FindControlComponent<UiText>("TextName");
    UiText* des = FindControlComponent<UiText>("TextDes");
    UiNode* needCoin = FindControl("BtnUp/TextNeedCoin");
    UiNode* icon = FindControl("Icon");
    UiNode* built = FindControl("BtnUpMax");
    UiNode* build = FindControl("BtnUp");

    if (name) name->SetLocalizeKey(std::to_string(missionTemplate.mission_name));
    if (des) des->SetLocalizeKey(std::to_string(missionTemplate.mission_des));
    K::SetText(needCoin, UnitConversion::StringDisplay(m_price));
    K::SetSprite(icon, UGUIAtlas::AtlasType::Card, iconSprite, true);

    ExpandMethod::SetActiveOptimize(built, n >= k);
    ExpandMethod::SetActiveOptimize(build, n < k);
    // With 2 rooms owned, key 3 gets the green picture if the coins suffice; key 4 also shows its
    // build button, but grey.
    const bool canBuild = k == n + 1 && CoinManager::instance().IsEnoughToBuy(MontyType::coin, BigDecimal(m_price));
    K::SetBuyPicture(build, canBuild);

    if (auto* button = build ? build->GetComponent<UiButton>() : nullptr) {
        // InitData may run again on the same row; without this, one press would call OnBuild
        // twice.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener([this] { OnBuild(); });
    }
}

void DivClone::OnBuild() {
    const int n = BuiltRooms();
    // Rooms are built strictly in table order: only the next one.
    if (KeyNumber(m_key) != n + 1) return;
    // Tested after the order check, so a row that is out of turn costs nothing.
    if (!CoinManager::instance().TryUseMoney(MontyType::coin, BigDecimal(m_price))) return;

    UserDataManager& user = UserDataManager::instance();
    RoomData room;
    room.id = std::to_string(n + 1);
    room.main_price_lv = 1;
    room.main_carrierNum_lv = 1;
    room.main_speed_lv = 1;
    user.RoomDatas().push_back(room);
    user.SetCurRoomId(n + 1);
    EventMgr::Notify(EventUtil::onRoomChange, true);
    EventMgr::Notify(EventUtil::onRoomBuilt, n + 1);  // the shop shows its new room
    // The rows were filled when the panel was made: the next opening shows the new room.
    if (UIPanel* panel = Panel()) panel->CloseSelf();
    TaskRedDot::Request();
}
