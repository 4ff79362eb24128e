/*
 * Starts the shop scene and keeps it running: it initialises the entrance and the rooms, then
 * listens for room, card and skill events. Income comes from a one-second callback that arms
 * itself again after each payout. Every frame counts down the visitor buff, runs the random events
 * and, for a finished touch that was no camera drag, casts rays into the scene. What lies outside
 * the shop is reached through one static set of hooks, each tested before it is called.
 */
#include "shop/GameMap.h"

#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/SceneManager.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"
#include "platform/Common.h"
#include "player/CoinManager.h"
#include "player/UserDataManager.h"
#include "shop/CameraCtrl.h"
#include "shop/Entrance.h"
#include "shop/MachineRoom.h"
#include "shop/ShopTouch.h"

#include <charconv>

// Replaces the whole set: a hook left empty in the new one is unset afterwards, even if it was set
// before.
void GameMap::SetHooks(Hooks hooks) { GetHooks() = std::move(hooks); }

GameMap::Hooks& GameMap::GetHooks() {
    // Shared by all maps and independent of any scene, so hooks can be set before a map exists and
    // stay when it is destroyed.
    static Hooks hooks;
    return hooks;
}

GameMap* GameMap::Find(SceneManager& scene) {
    Node* node = scene.Find("GameMap");
    return node ? node->GetComponent<GameMap>() : nullptr;
}

void GameMap::Init() {
    Hooks& hooks = GetHooks();
    if (hooks.initRandomEvents) hooks.initRandomEvents(*this);
    if (m_entrance) m_entrance->Init(*this);
    for (int i = 0; i < static_cast<int>(machineRooms.size()); ++i) {
        // Room ids start at 2, so machineRooms[0] is room 2. ShowNewRoom undoes this offset, and
        // the two must change together.
        if (machineRooms[i]) machineRooms[i]->Init(*this, i + 2);
    }
    // A repeated Init must not register the handlers a second time, or one event would run them
    // twice.
    if (!m_registered) {
        EventMgr::Register(EventUtil::onRoomChange, this, &GameMap::FlushRooms);
        EventMgr::Register(EventUtil::onRoomBuilt, this, &GameMap::ShowNewRoom);
        EventMgr::Register(EventUtil::onFlushPeopleCard, this, &GameMap::FlushPeoples);
        EventMgr::Register(EventUtil::onUseSkill, this, &GameMap::OnUseSkill);
        EventMgr::Register(EventUtil::onUseSkillEnd, this, &GameMap::OnUseSkillEnd);
        m_registered = true;
    }
    ScheduleIncome();
}

void GameMap::ScheduleIncome() {
    // The callback can come due after the map is gone or while its node waits for destruction. In
    // both cases it does nothing, and since only onShopEarned arms the next one, the chain ends
    // there.
    auto self = GetNode()->WeakRef();
    Timer::DelayCallBack(1.0f, [this, self](const TimerObjects& objs) {
        if (const auto alive = self.lock(); alive && !alive->IsDestroyPending()) onShopEarned(objs);
    });
}

void GameMap::onShopEarned(const TimerObjects& /*objs*/) {
    UserDataManager& user = UserDataManager::instance();
    // The income is a per-second figure and the tick is one second, so it is paid unscaled: 2.5
    // adds 2.5 to the running total and 2.5 to the coins.
    const float income = user.GetBeverageIncomeSec();
    user.SetTotalGetCoinWithPig(user.TotalGetCoinWithPig() + income);
    CoinManager::instance().AddCoin(income, false);
    ScheduleIncome();
}

// Only skills 2 and 3 have an effect node here; other ids pass without a change. The node stays on
// until OnUseSkillEnd arrives with the same id, as the duration is not used.
void GameMap::OnUseSkill(int skillId, float /*duration*/) {
    if (skillId == 2 && m_skill_2_VFX) m_skill_2_VFX->SetActive(true);
    if (skillId == 3 && m_skill_3_VFX) m_skill_3_VFX->SetActive(true);
}

void GameMap::OnUseSkillEnd(int skillId) {
    if (skillId == 2 && m_skill_2_VFX) m_skill_2_VFX->SetActive(false);
    if (skillId == 3 && m_skill_3_VFX) m_skill_3_VFX->SetActive(false);
}

void GameMap::FlushRooms(bool bo) {
    for (MachineRoom* room : machineRooms) {
        if (room) room->FlushRoom(bo);
    }
}

void GameMap::ShowNewRoom(int roomId) {
    const int index = roomId - 2;  // the service rooms are 2 … 5
    // Room 3 is index 1. Id 1 gives -1 and is ignored, like an id past the list or an empty slot.
    if (index < 0 || index >= static_cast<int>(machineRooms.size()) || !machineRooms[index]) return;
    const Vector3 at = machineRooms[index]->GetNode()->Position();
    SceneManager& scene = GetNode()->Scene();
    const Hooks& hooks = GetHooks();
    // Without a cameraHeld hook the camera counts as free. A held camera only skips the turn to
    // the room; burst and sound still follow.
    const bool held = hooks.cameraHeld && hooks.cameraHeld();
    if (Node* rig = scene.Find("CameraRoot/CameraRig"); rig && !held) {
        if (auto* camera = rig->GetComponent<CameraCtrl>()) camera->FocusOn(at);
    }
    Node* holder = GetNode()->Find(kCelebrationsNode);
    if (!holder) holder = GetNode()->CreateChild(kCelebrationsNode);
    // One burst per room, reused if the same room were celebrated again.
    const std::string name = "Burst" + std::to_string(roomId);
    Node* burst = holder->Find(name);
    if (!burst) {
        burst = holder->CreateChild(name);
        auto* effect = burst->AddComponent<ParticleEffect>();
        effect->SetDuration(kCelebrationSeconds);
        effect->SetUseUnscaledTime(true);  // it plays even while a tutorial step holds the game
    }
    burst->SetPosition(at);
    // The component is there for a reused burst too, since it is added when the node is created
    // under this name.
    burst->GetComponent<ParticleEffect>()->Play();
    Common::PlaySoundEffect(kCelebrationSound);
}

void GameMap::FlushPeoples() {
    for (MachineRoom* room : machineRooms) {
        if (room) room->FlushPeoples();
    }
}

void GameMap::ShowRichMan() {
    if (GetHooks().showRichMan) GetHooks().showRichMan();
}

void GameMap::ResetRichMan() {
    if (GetHooks().resetRichMan) GetHooks().resetRichMan();
}

void GameMap::UpdateVisitorBuff() {
    UserDataManager& user = UserDataManager::instance();
    // With no time left nothing is touched, so the rate id is reset only in the frame that uses up
    // the time: 0.01 s left and a frame of 0.016 s give -0.006, and both values go to 0.
    if (user.VisitorBuffTime() <= 0.0f) return;
    user.SetVisitorBuffTime(user.VisitorBuffTime() - Time::deltaTime);
    if (user.VisitorBuffTime() <= 0.0f) {
        user.SetVisitorRateId(0);
        user.SetVisitorBuffTime(0.0f);
    }
}

void GameMap::Update() {
    // Buff and random events come before the tap checks, because those return early in most frames
    // and would stop the countdown.
    UpdateVisitorBuff();
    if (GetHooks().updateRandomEvents) GetHooks().updateRandomEvents(Time::deltaTime);
    if (!ShopTouch::ReleasedThisFrame()) return;
    // Touches over the interface never reach the scene (the shell routes them to the UI).
    if (UserDataManager::instance().IsDragCamera) return;
    const auto screen = ShopTouch::ScreenSize();
    const auto point = ShopTouch::Position();
    HandleTap(point.x, point.y, screen.x, screen.y);
}

// Closes the frame's touch state after Update has asked for the release; done earlier, the tap
// could be missed.
void GameMap::LateUpdate() { ShopTouch::EndFrame(); }

void GameMap::HandleTap(float screenX, float screenY, float screenWidth, float screenHeight) {
    SceneManager& scene = GetNode()->Scene();
    Camera* camera = scene.MainCamera();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay({screenX, screenY}, screenWidth, screenHeight);
    Hooks& hooks = GetHooks();
    // Each layer gets its own ray, so an object on one layer does not hide one on another. A hit
    // here does not return: the same tap can also reach a target or a room behind it.
    if (scene.Raycast(ray, kTapDistance, LayerMask::Of(kInvestorLayer))) {
        if (hooks.openCoinSkillPanel) hooks.openCoinSkillPanel();
        ResetRichMan();
    }
    if (const auto target = scene.Raycast(ray, kTapDistance, LayerMask::Of(kTargetLayer))) {
        EventMgr::Notify(EventUtil::onHitHudHpOwner, target->node);
        if (hooks.onTargetTapped) hooks.onTargetTapped(*target->node);
        // A target takes the tap, so the room behind it does not open its panel as well.
        return;
    }
    const auto room = scene.Raycast(ray, kTapDistance, LayerMask::Of(kRoomLayer));
    if (!room) return;
    const std::string& name = room->node->Name();
    int roomId = 0;
    // The whole name must be a number. "3" parses to its end; "3b" stops before the b and "Room3"
    // fails at once, and both are turned away below.
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), roomId);
    if (ec != std::errc() || end != name.data() + name.size()) return;  // a tap area must be named by its id
    // Ids above the number of room records open nothing: with five records, a tap on area 6 is
    // ignored.
    if (roomId <= static_cast<int>(UserDataManager::instance().RoomDatas().size()) && hooks.openGrowUpPanel) {
        hooks.openGrowUpPanel(name);
    }
}

void GameMap::OnDestroy() {
    // A map whose Init never ran has no handlers to remove.
    if (!m_registered) return;
    EventMgr::Unregister(EventUtil::onRoomChange, this, &GameMap::FlushRooms);
    EventMgr::Unregister(EventUtil::onRoomBuilt, this, &GameMap::ShowNewRoom);
    EventMgr::Unregister(EventUtil::onFlushPeopleCard, this, &GameMap::FlushPeoples);
    // The skill handlers stay registered as the map keeps them for the life of the game;
    // a destroyed map must not be called, so they go too.
    EventMgr::Unregister(EventUtil::onUseSkill, this, &GameMap::OnUseSkill);
    EventMgr::Unregister(EventUtil::onUseSkillEnd, this, &GameMap::OnUseSkillEnd);
    m_registered = false;
}
