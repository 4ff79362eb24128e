/*
 * Builds the main screen's buttons and runs its skill offers. OnInit finds the controls, wires
 * taps to the other panels, hides the offers and starts one timer per slot; OnOpen subscribes to
 * the events that move a slot on. A slot's timer shows its button through CreateNewSkill; the use
 * or refusal of the skill comes back as an event, and RecycleSkill hides the button and starts the
 * wait for the next offer. Slots 2 and 3 are recycled after use only when onUseSkillEnd arrives.
 * OnClose drops the listeners and slot timers, while the save chain started in OnInit goes on by
 * rearming itself.
 */
#include "panels/UIMainPanel.h"

#include "config/GlobalTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/core/Time.h"
#include "engine/ui/ButtonSoundEffect.h"
#include "engine/ui/ExpandMethod.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"
#include "panels/MainScreenKit.h"
#include "panels/UIGrowUpPanel.h"
#include "panels/UISkillPanel.h"
#include "player/SkillEnum.h"
#include "player/TaskRedDot.h"
#include "player/UserDataManager.h"

#include <array>

namespace {

constexpr float kColumnWidth = 280.0f;
constexpr float kIconSize = 200.0f;
constexpr float kLabelHeight = 72.0f;
// 200 for the icon, 8 of gap and 72 for the strip make 280; with 24 between buttons, one column
// step is 304. IconButton places the strip at kIconSize + 8, so the two 8s must change together.
constexpr float kButtonHeight = kIconSize + kLabelHeight + 8.0f;
constexpr float kSkillStep = kButtonHeight + 24.0f;
// Label sizes at which the longest label of each group fits its strip in either language,
// so no label is shrunk and the labels of a group read alike.
constexpr float kLabelFont = 37.0f;
constexpr float kSkillLabelFont = 26.0f;
// The buttons the tutorial's step 4 unlocks.
constexpr std::array<const char*, 4> kUnlockedByGuide{"BtnGrowUp", "BtnManager", "BtnWelfare", "BtnOffLine"};

// A missing row is logged and read as 0, so a slot timer is then added with a delay of 0.
float GlobalValue(const char* key) {
    const GlobalTemplate* row = GlobalTemplate::Tem(key);
    if (!row) {
        Debuger::LogError(std::string("GlobalTemplate has no row ") + key);
        return 0.0f;
    }
    return row->goobal_num;
}

// A round icon with its name under it on a dark strip, readable over any part of the shop.
UiNode* IconButton(UiNode& parent, const std::string& name, const std::string& sprite, const std::string& labelKey,
                   float x, float y) {
    UiNode* node = parent.CreateChild(name);
    node->SetTopLeftRect(x, y, kColumnWidth, kButtonHeight);
    MainScreenKit::AddImage(*node, "white", UiColor::Clear());  // the whole column takes the tap
    node->AddComponent<UiButton>();
    node->AddComponent<ButtonSoundEffect>();

    UiNode* icon = node->CreateChild("Icon");
    icon->SetTopLeftRect((kColumnWidth - kIconSize) * 0.5f, 0.0f, kIconSize, kIconSize);
    MainScreenKit::AddImage(*icon, sprite)->SetPreserveAspect(true);

    // The strip is no raycast target, which leaves the tap to the column's own image. BuildAsset
    // reaches the label as LabelBg/Text to change its font, so these names must stay in step.
    UiNode* strip = node->CreateChild("LabelBg");
    strip->SetTopLeftRect(0.0f, kIconSize + 8.0f, kColumnWidth, kLabelHeight);
    MainScreenKit::AddImage(*strip, "white", {0.16f, 0.11f, 0.08f, 0.62f})->SetRaycastTarget(false);
    UiText* label = MainScreenKit::LocalText(*strip, "Text", labelKey, 6.0f, 0.0f, kColumnWidth - 12.0f, kLabelHeight,
                                             kLabelFont, MainScreenKit::kWhite);
    label->SetBold(true);
    label->SetWrap(false);
    return node;
}

// Screens taller or wider than the reference keep the row at the bottom edge and the
// column at the right edge, where the thumb finds them.
void PinToBottom(UiNode& node, float x, float margin) {
    // Anchor and pivot both sit on the bottom edge, where y is 1, so the node's lower side stays
    // `margin` above it at any screen height. At the reference height of 2726 with a margin of 40,
    // a button 280 high starts at 2406, which is kBottomY.
    UiLayout& l = node.Layout();
    l.anchorMin = l.anchorMax = {0.0f, 1.0f};
    l.pivot = {0.0f, 1.0f};
    l.anchoredPosition = {x, -margin};
}

// Ties the node's right side to the parent's, `margin` units in, with y still counted from the
// top. In a parent 1536 wide, a 280 wide column with a margin of 24 lands at x 1232, which is
// kRightX; in a wider one it moves out with the edge.
void PinToRight(UiNode& node, float margin, float y) {
    UiLayout& l = node.Layout();
    l.anchorMin = l.anchorMax = {1.0f, 0.0f};
    l.pivot = {1.0f, 0.0f};
    l.anchoredPosition = {-margin, y};
}

// The dot starts 180 units in and is 72 wide, so it ends at 252 and hangs 12 past the icon's right
// side at 240. It is built hidden; FlushTaskRed and OnFlushCardRed switch it.
void AddRedDot(UiNode& button) {
    UiNode* red = button.CreateChild("Red");
    red->SetTopLeftRect(kColumnWidth * 0.5f + kIconSize * 0.5f - 60.0f, -6.0f, 72.0f, 72.0f);
    MainScreenKit::AddImage(*red, "red_dot")->SetRaycastTarget(false);
    red->SetActive(false);
}

// The ring is 220 wide and starts 30 units in, so it reaches 10 units beyond the 200 wide icon on
// each side. It starts empty and is filled through SetSchedule.
void AddSchedule(UiNode& button) {
    UiNode* schedule = button.CreateChild("Schedule");
    schedule->SetTopLeftRect((kColumnWidth - kIconSize) * 0.5f - 10.0f, -10.0f, kIconSize + 20.0f, kIconSize + 20.0f);
    UiImage* fill = MainScreenKit::AddImage(*schedule, "schedule_ring");
    fill->SetType(UiImage::ImageType::Filled);
    fill->SetFillMethod(UiImage::FillMethod::Radial360);
    fill->SetFillOriginIndex(2);  // from the top, like a clock
    fill->SetFillAmount(0.0f);
    fill->SetRaycastTarget(false);
}

// OnUseSkill stops this pulse when the skill starts and OnUseSkillEnd turns it on again, both
// through SetSkillAnimator.
void AddAttention(UiNode& button) {
    auto* pulse = button.AddComponent<UiAnimator>();
    pulse->SetClip(UiAnimator::Clip::Pulse);
    pulse->SetDuration(1.2f);
    pulse->SetAmplitude(0.08f);
}

void Open(const std::string& name, std::shared_ptr<UIPanelData> data = nullptr) {
    PanelManager::Instance().Open(name, UILevel::Common, std::move(data));
}

// The skill panel learns from this data what to present. The three slot buttons pass isFree as
// false; BtnRichMan passes true.
void OpenSkill(SkillEnum skill, bool isFree) {
    auto data = std::make_shared<UISkillPanelData>();
    data->SkillType = skill;
    data->isFree = isFree;
    Open(UISkillPanel::kName, data);
}

// The upgrade panel of the reception (room "1").
std::shared_ptr<UIPanelData> GrowUpData() { return std::make_shared<UIGrowUpPanelData>("1"); }

// The save chain lives apart from the panel: it runs for as long as the game does.
void StillSaveDatas(float interval) {
    // Each run saves and then adds the next timer under the same name, so OnInit can find the
    // pending link and destroy it. The interval is captured by value and nothing here touches the
    // panel, so the chain can outlive it.
    UserDataManager::instance().SaveUserData();
    Timer::AddTimer(interval, false, 1, std::string(UIMainPanel::kAutoSaveTimer), [interval] { StillSaveDatas(interval); });
}

}  // namespace

// Layout: the top of the screen belongs to the top bar; the left column holds the shop's
// services, the right column the skill offers and the investor; the bottom row the
// everyday buttons, the upgrade button in the middle under the thumb.
void UIMainPanel::BuildAsset(UiNode& root) {
    constexpr float kTop = 400.0f;
    constexpr float kLeftX = 24.0f;
    constexpr float kRightX = 1536.0f - 24.0f - kColumnWidth;

    IconButton(root, "BtnSetting", "btn_setting", "1005", kLeftX, kTop);
    IconButton(root, "BtnWelfare", "btn_welfare_gift", "1016", kLeftX, kTop + kSkillStep);
    IconButton(root, "BtnOffLine", "btn_offline_clock", "1018", kLeftX, kTop + 2 * kSkillStep);

    // The skill offers stack from the top in sibling order (LayoutSkills): the newest
    // offer, moved last, shows at the bottom of the stack.
    UiNode* skill = root.CreateChild("Skill");
    skill->SetTopLeftRect(kRightX, kTop, kColumnWidth, 3 * kSkillStep);
    PinToRight(*skill, 24.0f, kTop);
    UiNode* horn = IconButton(*skill, "BtnSkill4_addPeople", "btn_skill_people", "1066", 0, 0);
    UiNode* paper = IconButton(*skill, "BtnSkill3_paper", "btn_skill_paper", "1065", 0, kSkillStep);
    UiNode* cola = IconButton(*skill, "BtnSkill2_cola", "btn_skill_cola", "1064", 0, 2 * kSkillStep);
    // The whole right column (the offers and the investor under them) reads alike.
    UiNode* richMan = IconButton(root, "BtnRichMan", "btn_skill_investor", "1019", kRightX, kTop + 3 * kSkillStep);
    for (UiNode* b : {horn, paper, cola, richMan}) {
        if (UiText* t = b->Find("LabelBg/Text")->GetComponent<UiText>()) t->SetFontSize(kSkillLabelFont);
    }
    AddSchedule(*paper);
    AddSchedule(*cola);
    AddAttention(*paper);
    AddAttention(*cola);

    // The free investor gift is the tutorial's: it shows the button for its step only.
    PinToRight(*richMan, 24.0f, kTop + 3 * kSkillStep);
    richMan->SetActive(false);

    constexpr float kBottomY = 2726.0f - 40.0f - kButtonHeight;  // on the reference screen
    // Five columns and six equal gaps fill the width: (1536 - 1400) / 6 is about 22.7. The third
    // button then starts at x 628, and its middle is at 768, half of 1536.
    constexpr float kGap = (1536.0f - 5 * kColumnWidth) / 6.0f;
    const std::array<std::array<const char*, 3>, 5> bottom{{{"BtnCard", "btn_card_album", "1004"},
                                                            {"BtnTask", "btn_task_list", "1003"},
                                                            {"BtnGrowUp", "btn_growup", "1001"},
                                                            {"BtnManager", "btn_shop_manager", "1002"},
                                                            {"BtnEgg", "btn_egg", "1017"}}};
    for (std::size_t i = 0; i < bottom.size(); ++i) {
        const float x = kGap + static_cast<float>(i) * (kColumnWidth + kGap);
        UiNode* b = IconButton(root, bottom[i][0], bottom[i][1], bottom[i][2], x, kBottomY);
        PinToBottom(*b, x, 40.0f);
    }
    // The buttons are looked up by name, so this has to follow the loop that creates them.
    AddRedDot(*root.Find("BtnTask"));
    AddRedDot(*root.Find("BtnCard"));
}

std::string UIMainPanel::SkillTimerName(int slot) { return "SkillCD_" + std::to_string(slot); }

// The numbers in the node names run against the slots: slot 1 is BtnSkill4, slot 2 BtnSkill3 and
// slot 3 BtnSkill2. Go through this function instead of building a name from the slot number.
const char* UIMainPanel::SkillButtonName(int slot) {
    switch (slot) {
        case 1: return "BtnSkill4_addPeople";
        case 2: return "BtnSkill3_paper";
        case 3: return "BtnSkill2_cola";
        default: return "";
    }
}

// Slot numbers arrive with events, so the range is checked before the array is indexed. Outside
// 1..3 the result is null, which the callers test for.
UiNode* UIMainPanel::SkillButton(int slot) const {
    if (slot < 1 || slot > Skill_TotalNum) return nullptr;
    return m_ui.skillButtons[static_cast<std::size_t>(slot)];
}

void UIMainPanel::FindControls() {
    m_ui.skill = Find("Skill");
    for (int slot = 1; slot <= Skill_TotalNum; ++slot) {
        const std::string path = std::string("Skill/") + SkillButtonName(slot);
        m_ui.skillButtons[static_cast<std::size_t>(slot)] = Find(path);
        // Slot 1 has no ring; its entry stays null and SetSchedule passes over it.
        if (slot == 2 || slot == 3) m_ui.schedules[static_cast<std::size_t>(slot)] = FindComponent<UiImage>(path + "/Schedule");
    }
    m_ui.taskRed = Find("BtnTask/Red");
    m_ui.cardRed = Find("BtnCard/Red");
    for (std::size_t i = 0; i < kUnlockedByGuide.size(); ++i) m_ui.unlockedByGuide[i] = Find(kUnlockedByGuide[i]);
}

void UIMainPanel::OnInit(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UIMainPanelData>(data));
    // This has to come before InitSkill, which hides the buttons and lays out the stack through
    // the pointers filled here.
    FindControls();
    WireButtons();
    InitSkill();
    // A chain started by an earlier panel may still be pending under this name; without destroying
    // it, two chains would save side by side. Nothing is saved at once: with the default interval
    // of 10, the first save is due at 10 and the next at 20.
    if (Timer::GetIsExistTimer(kAutoSaveTimer)) Timer::DestroyTimer(std::string(kAutoSaveTimer));
    const float interval = saveDataTime;
    Timer::AddTimer(interval, false, 1, std::string(kAutoSaveTimer), [interval] { StillSaveDatas(interval); });
}

void UIMainPanel::WireButtons() {
    auto on = [this](const char* path, std::function<void()> action) {
        // A path without a button is skipped. Listeners are added and not removed, so this belongs
        // in OnInit alone; a second call would give each button its action twice.
        if (auto* b = FindComponent<UiButton>(path)) b->onClick().AddListener(std::move(action));
    };
    on("BtnGrowUp", [] { Open("UIGrowUpPanel", GrowUpData()); });
    on("BtnManager", [] { Open("UIGameCenterPanel"); });
    on("BtnOffLine", [] { Open("UIOfflineManager"); });
    on("BtnEgg", [] { Open("UIGetCardPanel"); });
    on("Skill/BtnSkill2_cola", [] { OpenSkill(SkillEnum::speedBuff_smallBell, false); });
    on("Skill/BtnSkill3_paper", [] { OpenSkill(SkillEnum::gainBuff_cate, false); });
    on("Skill/BtnSkill4_addPeople", [] { OpenSkill(SkillEnum::addCustomer, false); });
    on("BtnRichMan", [] { OpenSkill(SkillEnum::getCoin, true); });
    on("BtnWelfare", [] { Open("UIWelfarePanel"); });
    on("BtnSetting", [] { Open("UISettingPanel"); });
    on("BtnCard", [] { Open("UICardPanel"); });
    on("BtnTask", [] { Open("UITaskPanel"); });
}

void UIMainPanel::InitSkill() {
    for (int slot = 1; slot <= Skill_TotalNum; ++slot) {
        if (UiNode* b = SkillButton(slot)) b->SetActive(false);
    }
    // Slot 2 takes its delays from the investor rows, although its button is BtnSkill3_paper.
    // BtnRichMan, which opens the coin skill, has no timer here.
    AddSkillTimer(1, "drainage_cd");
    AddSkillTimer(2, "investor_cd_first");
    AddSkillTimer(3, "cola_cd_first");
    LayoutSkills();
}

void UIMainPanel::AddSkillTimer(int slot, const char* delayKey) {
    const std::string name = SkillTimerName(slot);
    // A slot has at most one pending timer.
    while (Timer::GetIsExistTimer(name)) Timer::DestroyTimer(name);
    // The timer may fire after the panel is gone, so the callback tests a weak reference to the
    // root first and only then calls IsClosed through `this`.
    std::weak_ptr<UiNode> alive = RootRef();
    Timer::AddTimer(GlobalValue(delayKey), false, 1, name, [this, alive, slot] {
        if (alive.expired() || IsClosed()) return;
        CreateNewSkill(slot);
    });
}

void UIMainPanel::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UIMainPanelData>(data));
    RemoveListeners();  // opening an open panel registers nothing twice
    EventMgr::Register(EventUtil::onFlushTaskRed, this, &UIMainPanel::FlushTaskRed);
    EventMgr::Register(EventUtil::onFlushCardRed, this, &UIMainPanel::OnFlushCardRed);
    EventMgr::Register(EventUtil::onUseSkill, this, &UIMainPanel::OnUseSkill);
    EventMgr::Register(EventUtil::onUseSkillEnd, this, &UIMainPanel::OnUseSkillEnd);
    EventMgr::Register(EventUtil::onDoNotUseSkill, this, &UIMainPanel::OnDoNotUseSkill);
    EventMgr::Register(EventUtil::onGuideTriggered, this, &UIMainPanel::GuideTriggered);
    m_listening = true;
    // Asked for once the listeners are in place, so that an answer sent as onFlushTaskRed is not
    // missed.
    TaskRedDot::Request();
    ExpandMethod::SetActiveOptimize(m_ui.cardRed, false);
    InitBtns();
}

void UIMainPanel::InitBtns() {
    // The state is read from the player record on each call, so OnOpen and GuideTriggered can both
    // call this in any order and get the same buttons.
    const bool unlocked = UserDataManager::instance().IsOkGuideStep4();
    for (UiNode* button : m_ui.unlockedByGuide) ExpandMethod::SetActiveOptimize(button, unlocked);
}

void UIMainPanel::CreateNewSkill(int slot) {
    UiNode* button = SkillButton(slot);
    if (!button) return;
    if (slot == 2 || slot == 3) SetSchedule(slot, 0.0f);
    // Index 2 is the last place among the three buttons under "Skill"; another child there would
    // need a different index to keep the newest offer at the bottom.
    button->SetSiblingIndex(Skill_TotalNum - 1);
    button->SetActive(true);
    LayoutSkills();
}

void UIMainPanel::RecycleSkill(int slot) {
    UiNode* button = SkillButton(slot);
    if (!button) return;
    if (slot == 2 || slot == 3) SetSchedule(slot, 0.0f);
    static constexpr std::array<const char*, 3> kAgain{"publicity_cd", "investor_cd", "cola_cd"};
    // The repeat delays are indexed by slot - 1, so slot 2 takes investor_cd. The null check above
    // has already turned away slots outside 1..3, which keeps the index in range.
    AddSkillTimer(slot, kAgain[static_cast<std::size_t>(slot - 1)]);
    // The button must be hidden before LayoutSkills runs, or it would still take a place in the
    // stack.
    button->SetActive(false);
    button->SetSiblingIndex(0);
    LayoutSkills();
}

// For slots 2 and 3 this stores the full duration and the time left, which Update counts down. No
// new timer is added for them yet: the wait for the next offer starts in OnUseSkillEnd.
void UIMainPanel::OnUseSkill(int slot, float duration) {
    if (slot == 3 || slot == 2) {
        (slot == 3 ? m_skill3cd : m_skill2cd) = duration;
        (slot == 3 ? m_skill3cd_cur : m_skill2cd_cur) = duration;
        UiNode* button = SkillButton(slot);
        // The pulse is stopped before the scale is put back to 1, so that it can't change the
        // scale again and the next offer starts at normal size.
        SetSkillAnimator(slot, false);
        if (button) {
            button->Layout().localScale = {1.0f, 1.0f};
            button->SetActive(false);
        }
        LayoutSkills();
    } else if (slot == 1) {
        RecycleSkill(1);  // the horn has no running time on the panel
    }
}

void UIMainPanel::OnUseSkillEnd(int slot) {
    if (slot != 2 && slot != 3) return;
    // This starts the wait for the next offer. Clearing the durations afterwards is what ends the
    // countdown in Update.
    RecycleSkill(slot);
    (slot == 3 ? m_skill3cd : m_skill2cd) = 0.0f;
    (slot == 3 ? m_skill3cd_cur : m_skill2cd_cur) = 0.0f;
    if (UiNode* button = SkillButton(slot)) button->SetActive(false);
    SetSkillAnimator(slot, true);
}

// This event carries a SkillEnum value and not a slot number as onUseSkill does, so it is
// translated here. A refused offer is hidden and comes back after the slot's repeat delay.
void UIMainPanel::OnDoNotUseSkill(int skill) {
    switch (static_cast<SkillEnum>(skill)) {
        case SkillEnum::speedBuff_smallBell: RecycleSkill(3); break;
        case SkillEnum::gainBuff_cate: RecycleSkill(2); break;
        case SkillEnum::addCustomer: RecycleSkill(1); break;
        default: break;  // the coin gift has no slot
    }
}

void UIMainPanel::FlushTaskRed(bool isRed) { ExpandMethod::SetActiveOptimize(m_ui.taskRed, isRed); }

void UIMainPanel::OnFlushCardRed(bool isRed) { ExpandMethod::SetActiveOptimize(m_ui.cardRed, isRed); }

void UIMainPanel::GuideTriggered(int triggerType) {
    // The trigger is only a signal; InitBtns decides from the player record whether the buttons
    // show.
    if (triggerType == 4) InitBtns();
}

void UIMainPanel::SetSchedule(int slot, float fill) {
    if (slot < 1 || slot > Skill_TotalNum) return;
    if (UiImage* ring = m_ui.schedules[static_cast<std::size_t>(slot)]) ring->SetFillAmount(fill);
}

void UIMainPanel::SetSkillAnimator(int slot, bool enabled) {
    UiNode* button = SkillButton(slot);
    if (auto* animator = button ? button->GetComponent<UiAnimator>() : nullptr) animator->SetEnabled(enabled);
}

// Stacks the active offers without holes, in sibling order. With slots 3 and 1 on offer they stand
// at y 0 and 304; once slot 3 is hidden, slot 1 moves up to 0. Call it after every change of a
// button's active state or order.
void UIMainPanel::LayoutSkills() {
    if (!m_ui.skill) return;
    float y = 0.0f;
    for (const auto& child : m_ui.skill->Children()) {
        if (!child->ActiveSelf()) continue;
        child->Layout().anchoredPosition.y = y;
        y += kSkillStep;
    }
}

void UIMainPanel::Update() {
    const float dt = Time::deltaTime;
    // A duration of 0 means that no skill is running, and the test also keeps the division below
    // from dividing by zero. With a duration of 30 and 12 left, the ring is filled to 0.4.
    if (m_skill2cd > 0.0f) {
        m_skill2cd_cur -= dt;
        SetSchedule(2, m_skill2cd_cur / m_skill2cd);
    }
    if (m_skill3cd > 0.0f) {
        m_skill3cd_cur -= dt;
        SetSchedule(3, m_skill3cd_cur / m_skill3cd);
    }
    UserDataManager& user = UserDataManager::instance();
    user.SetCumulativeTime(user.CumulativeTime() + dt);
}

// The list mirrors the one in OnOpen: an event registered there needs its line here too, or its
// handler would stay registered after the panel closes. The flag makes a repeated call do nothing.
void UIMainPanel::RemoveListeners() {
    if (!m_listening) return;
    EventMgr::Unregister(EventUtil::onFlushTaskRed, this, &UIMainPanel::FlushTaskRed);
    EventMgr::Unregister(EventUtil::onFlushCardRed, this, &UIMainPanel::OnFlushCardRed);
    EventMgr::Unregister(EventUtil::onUseSkill, this, &UIMainPanel::OnUseSkill);
    EventMgr::Unregister(EventUtil::onUseSkillEnd, this, &UIMainPanel::OnUseSkillEnd);
    EventMgr::Unregister(EventUtil::onDoNotUseSkill, this, &UIMainPanel::OnDoNotUseSkill);
    EventMgr::Unregister(EventUtil::onGuideTriggered, this, &UIMainPanel::GuideTriggered);
    m_listening = false;
}

void UIMainPanel::OnClose() {
    RemoveListeners();
    // The slot timers call into this panel; a closed panel leaves none behind.
    for (int slot = 1; slot <= Skill_TotalNum; ++slot) {
        const std::string name = SkillTimerName(slot);
        while (Timer::GetIsExistTimer(name)) Timer::DestroyTimer(name);
    }
}
