/*
 * Keeps the scenery around the shop in step with the player's progress: built or unbuilt rooms,
 * figures for owned cards, and the rich man who appears after a delay. Start brings all of it up
 * to date and then subscribes to events and fills GameMap's hooks, so later changes arrive through
 * those. Each refresh reads the current player data and sets the nodes from it, so running one
 * again does no harm. OnDestroy takes back what Start handed out.
 */
#include "shop/AroundEnvironment.h"

#include "config/FluidTemplate.h"
#include "config/GlobalTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/scene/Node.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"
#include "player/CardManager.h"
#include "player/UserDataManager.h"
#include "shop/GameMap.h"

namespace {

void Show(Node* node, bool show) {
    if (node) node->SetActive(show);
}

}  // namespace

void AroundEnvironment::Start() {
    FlushRooms(false);
    FlushCards();
    ResetRichMan();
    EventMgr::Register<>(EventUtil::onOpenScenePart, this, [this] { FlushCards(); });
    EventMgr::Register<bool>(EventUtil::onRoomChange, this, [this](bool bo) { FlushRooms(bo); });
    GameMap::Hooks& hooks = GameMap::GetHooks();
    // The hooks hold this object's address, so OnDestroy has to empty them.
    hooks.showRichMan = [this] { ForceShowRichMan(); };
    hooks.resetRichMan = [this] { ResetRichMan(); };
    m_registered = true;
}

void AroundEnvironment::OnDestroy() {
    // The scene is rebuilt on every new game life: handlers and the timer must not outlive it.
    if (!m_registered) return;
    EventMgr::Unregister<>(EventUtil::onOpenScenePart, this);
    EventMgr::Unregister<bool>(EventUtil::onRoomChange, this);
    if (Timer::GetIsExistTimer(kRichManTimer)) Timer::DestroyTimer(kRichManTimer);
    GameMap::Hooks& hooks = GameMap::GetHooks();
    hooks.showRichMan = nullptr;
    hooks.resetRichMan = nullptr;
    m_registered = false;
}

// The event's flag is not used; the number of room records decides. With 3 records, slots 1 and 2
// show as built and slots from 3 on as unbuilt.
void AroundEnvironment::FlushRooms(bool /*bo*/) {
    const std::size_t open = UserDataManager::instance().RoomDatas().size();
    // Slot 0 is the checkout, always built.
    for (std::size_t i = 1; i < Incompletes.size(); ++i) {
        Show(Incompletes[i], i >= open);
        // The lists may differ in length, so each index is checked before use.
        if (i < Completes.size()) Show(Completes[i], i < open);
        if (i < CardAreas.size()) Show(CardAreas[i], i < open);
    }
}

void AroundEnvironment::FlushCards() {
    CardManager& cards = CardManager::instance();
    for (const FluidTemplate* row : FluidTemplate::Dic().Rows()) {
        if (row->isComplex != 0) continue;
        const bool owned = cards.IsGetCard(row->key);
        if (Node* figure = FindGoByName(row->model_name)) {
            figure->SetActive(owned);
        } else {
            Debuger::LogError("显示：Card节点下没有找到配置数据:" + row->model_name);
        }
        if (row->disappear.empty()) continue;
        if (Node* other = FindGoByName(row->disappear)) {
            // The node named in `disappear` stands in the figure's place until the card is owned.
            other->SetActive(!owned);
        } else {
            Debuger::LogError("隐藏：Card节点下没有找到配置数据:" + row->disappear);
        }
    }
}

// Hides him and starts the wait again. The old timer goes first, so its earlier deadline cannot
// bring him back too soon.
void AroundEnvironment::ResetRichMan() {
    Show(RichMan, false);
    if (Timer::GetIsExistTimer(kRichManTimer)) Timer::DestroyTimer(kRichManTimer);
    const GlobalTemplate* row = GlobalTemplate::Tem(std::string(kRichManTimer));
    if (!row) {
        Debuger::LogError(std::string("GlobalTemplate has no row ") + kRichManTimer);
        // Without the row no timer starts, and he stays hidden until the showRichMan hook is
        // called.
        return;
    }
    Timer::CallBackOfIntervalTimer(row->goobal_num, false, 1, std::string(kRichManTimer),
                                   [this] { ForceShowRichMan(); });
}

void AroundEnvironment::ForceShowRichMan() { Show(RichMan, true); }

// Looks exactly two levels down, at the children of each group under CardTrs, and returns the
// first match. The groups' own names are not compared.
Node* AroundEnvironment::FindGoByName(const std::string& modelName) const {
    if (!CardTrs || modelName.empty()) return nullptr;
    for (int g = 0; g < CardTrs->ChildCount(); ++g) {
        Node* group = CardTrs->GetChild(g);
        for (int f = 0; f < group->ChildCount(); ++f) {
            if (group->GetChild(f)->Name() == modelName) return group->GetChild(f);
        }
    }
    return nullptr;
}
