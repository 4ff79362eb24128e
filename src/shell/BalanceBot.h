#pragma once
// A bot player for the balance simulator. It plays one game life through the game's own
// controls, as a player would: taps on the main panel, the upgrade panel, the shop centre,
// the skill and task panels and the investor in the shop; it reads only what a player can
// see or what those panels compute (step costs, room prices). It never edits the record.
//
// Policies:
//   greedy  buys the next room whenever it is affordable, otherwise the cheapest
//           affordable step of any built room; takes every offered skill; accepts every
//           random event and taps its targets; claims every finished task
//   idle    never buys and never taps anything but the tutorial
// Both follow a tutorial step that is on screen: the highlighted control, or its Next.
#include "engine/scene/Vector2.h"
#include "numbers/BigDecimal.h"

#include <memory>
#include <optional>
#include <string>

class GameLife;
class Node;

class BalanceBot {
public:
    enum class Policy { Greedy, Idle };
    // "greedy" or "idle"; nothing for any other name.
    static std::optional<Policy> ParsePolicy(const std::string& name);

    BalanceBot(GameLife& life, Policy policy) : m_life(life), m_policy(policy) {}

    // One look at the screen and whatever the policy does about it. Taps run one frame each
    // (the game answers a touch in the next frame), so a think advances the game a little.
    void Think();

    long long Purchases() const { return m_purchases; }
    long long SkillsTaken() const { return m_skills; }
    long long TasksClaimed() const { return m_tasks; }
    long long TutorialTaps() const { return m_guideTaps; }
    long long RandomEventTaps() const { return m_eventTaps; }

    // Limits that keep one think bounded even when a control does not do what it shows.
    static constexpr int kMaxBuysPerThink = 400;
    static constexpr int kMaxClaimsPerThink = 40;

private:
    struct Step {
        enum class Kind { None, Room, Price, Carrier, Speed } kind = Kind::None;
        int room = 0;  // 1 … 5
        BigDecimal cost;
    };

    bool FollowGuide();
    void CloseStrayPanels();
    void TakeSkills();
    void TakeInvestor();
    void PlayRandomEvent();
    // Taps where a scene node is seen on screen; false when it is not in view.
    bool TapSceneNode(const Node& node);
    void ClaimTasks();
    void ClaimList(const std::string& tabToggle, const std::string& content, int type);
    void Buy();
    Step CheapestStep() const;
    bool BuyStep(const Step& step);
    bool BuildRoom(int room);
    bool ShowRoomInUpgradePanel(int room);
    bool TakeOfferedSkill();

    // Taps the centre of a visible control through normal input and runs the frame that
    // answers it. The path of what received the touch; "" when the control is not visible.
    std::string Tap(const std::string& path);
    std::string TapAt(Vector2 referencePoint);
    bool Visible(const std::string& path) const;
    void CloseIfOpen(const std::string& panel, const std::string& closeButton);

    GameLife& m_life;
    Policy m_policy;
    // The node of the shop's surroundings, found once instead of by a scene walk each look
    // (the shop has one; a new scene or a destroyed node sends the bot looking again).
    std::weak_ptr<Node> m_aroundNode;
    bool m_taskPanelSeen = false;
    long long m_purchases = 0;
    long long m_skills = 0;
    long long m_tasks = 0;
    long long m_guideTaps = 0;
    long long m_eventTaps = 0;
};
