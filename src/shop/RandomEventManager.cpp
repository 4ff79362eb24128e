/*
 * Offers timed random events and runs the one that begins. Awake hangs the manager on the map's
 * hooks; the map's call to Init then loads the event rows and starts a repeating timer for each
 * row with a positive CD, which passes the row's key to the offer opener. A begin notification
 * spawns the thief or the scattered targets, asks for their health bars and may move the camera.
 * Bars reaching zero count m_paraNum down; at zero, or when time runs out, ReturnToStart clears
 * the targets and brings the camera back.
 */
#include "shop/RandomEventManager.h"

#include "engine/core/Debuger.h"
#include "engine/core/NumberChars.h"
#include "engine/core/Random.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/AnimSystem.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "numbers/GameCommon.h"
#include "player/UserDataManager.h"
#include "shop/Entrance.h"
#include "shop/GameMap.h"
#include "shop/WayPointManager.h"

#include <charconv>
#include <optional>
#include <utility>

namespace {

// One opener shared by all managers. It is created on first use and OnDestroy leaves it set, so it
// still serves after the scene is rebuilt.
RandomEventManager::OfferOpener& Opener() {
    static RandomEventManager::OfferOpener opener;
    return opener;
}

// Leading spaces are skipped, so the second number of "3, 4" can be read. Text after the number is
// ignored, as the stopping point is compared only with the start; empty or blank text gives
// nullopt.
std::optional<float> ParseFloat(const std::string& text) {
    float value = 0.0f;
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    const auto [stop, ec] = NumberChars::FromChars(begin, end, value);
    if (ec != std::errc() || stop == begin) return std::nullopt;
    return value;
}

}  // namespace

void RandomEventManager::SetOfferOpener(OfferOpener opener) { Opener() = std::move(opener); }

void RandomEventManager::Awake() {
    // The hooks capture this object, so they must not outlive it; OnDestroy empties them.
    GameMap::Hooks& hooks = GameMap::GetHooks();
    hooks.initRandomEvents = [this](GameMap& map) {
        // A map without an entrance gives null way points: events still run, but ChangeThiefPos
        // then leaves the thief where it was created.
        Init(map.m_entrance ? map.m_entrance->m_wayPointManager : nullptr);
    };
    hooks.updateRandomEvents = [this](float deltaTime) { MyUpdate(deltaTime); };
    hooks.onTargetTapped = [this](Node& /*target*/) {
        if (CurEventType == kThiefType) ChangeThiefPos(-1);
    };
}

void RandomEventManager::OnDestroy() {
    // The scene is rebuilt on every new game life: nothing may call into this one afterwards.
    GameMap::Hooks& hooks = GameMap::GetHooks();
    hooks.initRandomEvents = nullptr;
    hooks.updateRandomEvents = nullptr;
    hooks.onTargetTapped = nullptr;
    for (const TimerEventPtr& timer : m_offerTimers) {
        if (timer && timer->IsLive()) Timer::DestroyTimer(timer);
    }
    m_offerTimers.clear();
    // Init may never have run, in which case there is nothing to unregister.
    if (!m_registered) return;
    EventMgr::Unregister(EventUtil::onRandomEventBegin, this, &RandomEventManager::OnRandomEventBegin);
    EventMgr::Unregister(EventUtil::onRandomEventHpZere, this, &RandomEventManager::OnRandomEventHpZere);
    EventMgr::Unregister(EventUtil::onRandomEventTimeEnd, this, &RandomEventManager::OnRandomEventTimeEnd);
    m_registered = false;
}

void RandomEventManager::Init(WayPointManager* wayPointManager) {
    std::vector<RandomEventTemplate> rows;
    for (const RandomEventTemplate* row : RandomEventTemplate::Dic().Rows()) rows.push_back(*row);
    Init(wayPointManager, std::move(rows));
}

// May be called again: the timers of the earlier rows are stopped first, and m_registered keeps
// the handlers from being registered twice, which would count each emptied bar more than once.
void RandomEventManager::Init(WayPointManager* wayPointManager, std::vector<RandomEventTemplate> rows) {
    mWayPointManager = wayPointManager;
    m_rows = std::move(rows);
    for (const TimerEventPtr& timer : m_offerTimers) {
        if (timer && timer->IsLive()) Timer::DestroyTimer(timer);
    }
    // Sized before the loop, because ScheduleOffer stores its timer by row index.
    m_offerTimers.assign(m_rows.size(), nullptr);
    for (std::size_t i = 0; i < m_rows.size(); ++i) ScheduleOffer(i);
    if (!m_registered) {
        EventMgr::Register(EventUtil::onRandomEventBegin, this, &RandomEventManager::OnRandomEventBegin);
        EventMgr::Register(EventUtil::onRandomEventHpZere, this, &RandomEventManager::OnRandomEventHpZere);
        EventMgr::Register(EventUtil::onRandomEventTimeEnd, this, &RandomEventManager::OnRandomEventTimeEnd);
        m_registered = true;
    }
    // The models are templates standing in the scene. They stay hidden, and each copy is switched
    // on after it is created.
    for (Node* model : {mArea1Model, mArea2Model, mArea3Model}) {
        if (model) model->SetActive(false);
    }
}

// Arms one timer, whose callback arms the next. A row with CD 60 is triggered after a delay of 60
// and again 60 after each trigger, whether or not the offer was opened.
void RandomEventManager::ScheduleOffer(std::size_t rowIndex) {
    const RandomEventTemplate& row = m_rows[rowIndex];
    // A cool-down of nothing would offer the event in every frame.
    if (row.CD <= 0) {
        Debuger::LogError("RandomEventTemplate " + row.key + ": CD must be positive; the event is never offered");
        return;
    }
    // The callback checks the node through a weak reference before it touches this object, which
    // may have gone with the node.
    auto self = GetNode()->WeakRef();
    const std::string key = row.key;
    const int cd = row.CD;
    m_offerTimers[rowIndex] = Timer::DelayCallBack(static_cast<float>(cd), [this, self, key, cd, rowIndex] {
        const auto alive = self.lock();
        if (!alive || alive->IsDestroyPending()) return;
        onRandomEventTrigger(key, cd);
        // The trigger runs outside code, and the rows may have been replaced meanwhile; the index
        // is used only while it still holds the same key.
        if (rowIndex < m_rows.size() && m_rows[rowIndex].key == key) ScheduleOffer(rowIndex);
    });
}

void RandomEventManager::onRandomEventTrigger(const std::string& key, int /*cd*/) {
    Debuger::Log(key + ":随机事件触发");
    // Until the guide is finished the offer is dropped, not saved up: the next chance comes with
    // the row's next timer.
    if (!UserDataManager::instance().IsGuideAllOK()) return;
    if (Opener()) Opener()(key);
}

// The pointer leads into m_rows and holds only until Init replaces them.
const RandomEventTemplate* RandomEventManager::Row(const std::string& key) const {
    for (const RandomEventTemplate& row : m_rows) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

void RandomEventManager::OnRandomEventBegin(std::string key) {
    const RandomEventTemplate* row = Row(key);
    if (!row) {
        Debuger::LogError("RandomEventManager: no event " + key);
        return;
    }
    // Set for types that spawn nothing too; a nonzero value is what lets OnRandomEventHpZere
    // count.
    CurEventType = row->Type;
    if (row->Type == kThiefType) SpawnThief(*row);
    else if (row->Type == kSpreadType) SpawnTargets(*row);
    if (!row->Camera.empty()) MoveCamera(row->Camera);
}

void RandomEventManager::ClearChildren(Node* parent) {
    if (!parent) return;
    SceneManager& scene = GetNode()->Scene();
    // Going backwards keeps the remaining indexes right whether a child leaves the list at once or
    // later.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) scene.Destroy(parent->GetChild(i));
}

void RandomEventManager::SpawnThief(const RandomEventTemplate& row) {
    ClearChildren(mArea3Parent);
    if (!mArea3Model || !mArea3Parent) {
        Debuger::LogError("RandomEventManager: the thief has no template or parent");
        return;
    }
    Node* thief = GetNode()->Scene().Instantiate(*mArea3Model, mArea3Parent);
    if (!thief) return;
    thief->SetActive(true);
    // Must follow the creation of the thief, which ChangeThiefPos finds through the parent's
    // children.
    ChangeThiefPos(kThiefStartPlace);
    // The thief is the one target to clear: whatever an earlier event of several targets
    // left in the count, its bar reaching zero finishes this event.
    m_paraNum = 1;
    // Para is the health of the single thief here, whereas SpawnTargets reads it as the number of
    // targets, each with a health of 1.
    EventMgr::Notify(EventUtil::onShowHudHP, thief, static_cast<int>(row.Para));
}

void RandomEventManager::SpawnTargets(const RandomEventTemplate& row) {
    ClearChildren(mArea1Parent);
    if (!mArea1Model || !mArea1Parent) {
        Debuger::LogError("RandomEventManager: area 1 has no target template or parent");
        return;
    }
    // Without a lower corner the parent's position is used, and without an upper one the area
    // shrinks to the lower corner. Height always comes from the lower corner.
    const Vector3 min = mArea1Min ? mArea1Min->Position() : mArea1Parent->Position();
    const Vector3 max = mArea1Max ? mArea1Max->Position() : min;
    SceneManager& scene = GetNode()->Scene();
    for (int i = 0; i < row.Para; ++i) {
        Node* target = scene.Instantiate(*mArea1Model, mArea1Parent);
        if (!target) continue;
        target->SetActive(true);
        target->SetName("RandomEvent" + std::to_string(i));
        target->SetPosition({Random::Range(min.x, max.x), min.y, Random::Range(min.z, max.z)});
        EventMgr::Notify(EventUtil::onShowHudHP, target, 1);
    }
    m_paraNum = row.Para;
}

Node* RandomEventManager::Thief() const {
    if (!mArea3Parent) return nullptr;
    // Targets of an earlier event wait for the end of the frame to go.
    for (int i = 0; i < mArea3Parent->ChildCount(); ++i) {
        Node* child = mArea3Parent->GetChild(i);
        if (!child->IsDestroyPending()) return child;
    }
    return nullptr;
}

void RandomEventManager::ChangeThiefPos(int pos) {
    if (!mWayPointManager) return;
    const Node* places = mWayPointManager->GetNode();
    const int count = places->ChildCount();
    if (pos == -1) pos = Random::Range(0, count);
    // Place 2 is not used as drawn: it is exchanged for the starting place.
    if (pos == 2) pos = kThiefStartPlace;
    Debuger::Log("小偷路点::::::_____" + std::to_string(pos));
    Node* thief = Thief();
    if (!thief) return;
    // Also catches a way point node without children, and a starting place beyond the last child.
    if (pos < 0 || pos >= count) {
        Debuger::LogWarning("RandomEventManager: no hiding place " + std::to_string(pos) + "; the thief stays");
        return;
    }
    thief->SetPosition(places->GetChild(pos)->Position());
}

void RandomEventManager::OnRandomEventHpZere() {
    // A bar can only reach zero while an event runs; anything else must not finish (and
    // so pay) an offer that was never played.
    if (CurEventType == 0) return;
    // With three targets the first two empty bars leave 2 and 1 and return here; the third leaves
    // 0 and finishes the event.
    --m_paraNum;
    if (m_paraNum > 0) return;
    Debuger::Log("Game Finish");
    // Comes before the notification, so listeners find CurEventType at 0 and a further empty bar
    // is ignored.
    ReturnToStart();
    EventMgr::Notify(EventUtil::onRandomEventFinish);
}

// Running out of time clears up in the same way but sends no onRandomEventFinish.
void RandomEventManager::OnRandomEventTimeEnd() { ReturnToStart(); }

void RandomEventManager::ReturnToStart() {
    EventMgr::Notify(EventUtil::onClearMachineHud_HP);
    CurEventType = 0;
    ClearChildren(mArea1Parent);
    ClearChildren(mArea2Parent);
    ClearChildren(mArea3Parent);
    MoveCameraBack();
}

void RandomEventManager::MyUpdate(float /*deltaTime*/) {}

// The text "3.5,-2" moves the camera to local x 3.5, y −2 and z 0. Further parts are ignored;
// fewer than two, or one that does not parse, leave the camera alone.
void RandomEventManager::MoveCamera(const std::string& camera) {
    const std::vector<std::string> parts = GameCommon::StringToList_comma(camera);
    const std::optional<float> x = parts.size() >= 2 ? ParseFloat(parts[0]) : std::nullopt;
    const std::optional<float> y = parts.size() >= 2 ? ParseFloat(parts[1]) : std::nullopt;
    if (!x || !y) {
        Debuger::LogError("RandomEventManager: camera target \"" + camera + "\" is not two numbers; the camera stays");
        return;
    }
    Camera* main = GetNode()->Scene().MainCamera();
    if (!main) return;
    Node& node = *main->GetNode();
    Node* rig = node.Parent();
    // The resting places are recorded only on the first move: a second event starting before the
    // return would otherwise take the first event's view for home.
    if (!m_cameraMoved) {
        m_cameraHome = node.LocalPosition();
        if (rig) m_rigHome = rig->LocalPosition();
    }
    m_cameraMoved = true;
    // A move still running is stopped first, so that two do not pull the node to different places.
    AnimSystem::StopAnim(node);
    AnimSystem::Move(node, std::nullopt, {*x, *y, 0.0f}, 0.0f, kCameraMoveSeconds, true, InterpType::Default, true);
    // The event's view is measured from the rig at rest: a view the player panned (or that
    // turned to a new room) would leave the target off the screen.
    if (rig) {
        AnimSystem::StopAnim(*rig);
        AnimSystem::Move(*rig, std::nullopt, {0.0f, 0.0f, m_rigHome.z}, 0.0f, kCameraMoveSeconds, true,
                         InterpType::Default, true);
    }
}

// The event's view is an offset on top of the rig the player drags: left in place, it would
// shift the drag range for the rest of the session and put part of the shop out of reach.
void RandomEventManager::MoveCameraBack() {
    // Events that never moved the camera also end here, and must not send it to a home that was
    // not recorded.
    if (!m_cameraMoved) return;
    m_cameraMoved = false;
    Camera* main = GetNode()->Scene().MainCamera();
    if (!main) return;
    Node& node = *main->GetNode();
    AnimSystem::StopAnim(node);
    AnimSystem::Move(node, std::nullopt, m_cameraHome, 0.0f, kCameraMoveSeconds, true, InterpType::Default, true);
    if (Node* rig = node.Parent()) {
        AnimSystem::StopAnim(*rig);
        // The rig returns to where it stood when the event's view began, so the player's own
        // panning is restored.
        AnimSystem::Move(*rig, std::nullopt, m_rigHome, 0.0f, kCameraMoveSeconds, true, InterpType::Default, true);
    }
}
