#pragma once
// Root script of the shop scene: wires the entrance (and through it the checkout) and the
// service rooms at start-up, runs the shop's one-second income tick, counts down the
// visitor buff and turns a finished tap on the scene into an action.
#include "engine/scene/Behaviour.h"
#include "frame/TimerCallBack.h"

#include <functional>
#include <string>
#include <vector>

class Entrance;
class MachineRoom;
class SceneManager;

class GameMap : public Behaviour {
public:
    static constexpr int kInvestorLayer = 12;
    static constexpr int kTargetLayer = 10;
    static constexpr int kRoomLayer = 13;
    static constexpr float kTapDistance = 100.0f;

    // What a scene tap opens, and the parts of the scene other modules add (surroundings,
    // random events). Unset hooks are skipped.
    struct Hooks {
        std::function<void(const std::string& roomId)> openGrowUpPanel;  // UIGrowUpPanel, RoomId
        std::function<void()> openCoinSkillPanel;                        // UISkillPanel, getCoin
        std::function<void(GameMap&)> initRandomEvents;                  // before the entrance
        std::function<void(float deltaTime)> updateRandomEvents;
        std::function<void(Node& target)> onTargetTapped;  // after onHitHudHpOwner (thief moves)
        std::function<void()> showRichMan;
        std::function<void()> resetRichMan;
        // True while something else moves the camera (a tutorial step, a random event's
        // view of its target): the shop then leaves it alone.
        std::function<bool()> cameraHeld;
    };
    static constexpr const char* kCelebrationsNode = "Celebrations";  // coin bursts of new rooms
    static constexpr float kCelebrationSeconds = 1.2f;
    static constexpr const char* kCelebrationSound = "Common:sound_level";
    static void SetHooks(Hooks hooks);
    static Hooks& GetHooks();

    Entrance* m_entrance = nullptr;
    std::vector<MachineRoom*> machineRooms;
    std::vector<Node*> Missions;
    Node* m_skill_2_VFX = nullptr;
    Node* m_skill_3_VFX = nullptr;

    // The map of a scene: the root named "GameMap".
    static GameMap* Find(SceneManager& scene);

    void Init();
    void onShopEarned(const TimerObjects& objs);
    void OnUseSkill(int skillId, float duration);
    void OnUseSkillEnd(int skillId);
    void FlushRooms(bool bo);
    // A room was just built: the camera turns to it (unless the camera is held), a coin
    // burst rises over it and a fanfare plays.
    void ShowNewRoom(int roomId);
    void FlushPeoples();
    void ShowRichMan();
    void ResetRichMan();

    // The tap step on its own (the per-frame step runs it for a finished touch).
    void HandleTap(float screenX, float screenY, float screenWidth, float screenHeight);

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ScheduleIncome();
    void UpdateVisitorBuff();
    bool m_registered = false;
};
