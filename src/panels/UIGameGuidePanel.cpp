/*
 * Runs one step of the guided tour: dims the screen, pauses game time, points at a control and
 * waits for the press that ends the step. OnOpen reads the step's GuideTemplate row and moves the
 * mask's target, the arrow and a listener to the control it names, or falls back to the Next
 * button. A press on the control raises onNotifyGuideEnd, which leads to GuideEnd; Next calls
 * GuideEnd directly. GuideEnd closes the panel, records progress and may queue another step.
 * OnClose releases the listeners and restores the time scale.
 */
#include "panels/UIGameGuidePanel.h"

#include "config/GuideTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/ui/AnimSystem.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "panels/MainScreenKit.h"
#include "panels/RectGuideCtrl.h"
#include "player/UserDataManager.h"
#include "progression/GuideManager.h"
#include "progression/TaskManager.h"
#include "services/StarloftHelper.h"

#include <cmath>
#include <sstream>

namespace {

constexpr float kScreenWidth = 1536.0f;
constexpr float kScreenHeight = 2726.0f;
constexpr float kFrameWidth = 1320.0f;
constexpr float kFrameHeight = 430.0f;
constexpr float kNextWidth = 520.0f;
constexpr float kNextHeight = 180.0f;
constexpr float kArrowSize = 150.0f;
constexpr UiColor kMaskColour{0.0f, 0.0f, 0.0f, 0.7f};
constexpr const char* kShopCentrePanel = "UIGameCenterPanel";

// Created on first use with empty hooks, so callers test a hook before calling it.
UIGameGuidePanel::SceneHooks& Hooks() {
    static UIGameGuidePanel::SceneHooks hooks;
    return hooks;
}

// "x,y,z" with blanks allowed around the numbers; only x and y are used. False for an
// empty or malformed text.
bool ParseCameraTarget(const std::string& text, float* x, float* y) {
    std::stringstream in(text);
    std::string part;
    float values[2] = {0.0f, 0.0f};
    int count = 0;
    // Stops after two numbers, so the third is neither needed nor checked: "3, 4" gives x = 3 and
    // y = 4.
    while (count < 2 && std::getline(in, part, ',')) {
        try {
            std::size_t used = 0;
            const float v = std::stof(part, &used);
            // stof stops at the first character it cannot use, so the remainder is checked here:
            // "12 " passes and "12m" fails. It also accepts "inf" and "nan", which the finite test
            // turns away.
            if (part.find_first_not_of(" \t", used) != std::string::npos || !std::isfinite(v)) return false;
            values[count++] = v;
        } catch (const std::exception&) {
            // stof throws when a part holds no number, as in "5,,0", or one too large for a float.
            return false;
        }
    }
    // The outputs are written only once both numbers are read, so a failed parse leaves the
    // caller's values alone.
    if (count < 2) return false;
    *x = values[0];
    *y = values[1];
    return true;
}

// Phase 0 is sent when a step opens and phase 1 when GuideEnd finishes it. A step closed in
// another way sends no phase 1.
void TrackStep(int step, int phase) { StarloftHelper::Track(StarloftHelper::QZ_EVENT_NEWGUIDE, {step, phase}); }

}  // namespace

void UIGameGuidePanel::SetSceneHooks(SceneHooks hooks) { Hooks() = std::move(hooks); }

void UIGameGuidePanel::BuildAsset(UiNode& root) {
    UiNode* mask = root.CreateChild("Mask");
    mask->StretchToParent();
    MainScreenKit::AddImage(*mask, "", kMaskColour);

    UiNode* frame = root.CreateChild("Frame");
    frame->SetSize(kFrameWidth, kFrameHeight);
    MainScreenKit::AddImage(*frame, "bg_diban_baise")->SetRaycastTarget(false);
    UiText* text = MainScreenKit::Text(*frame, "LocalTextInfo", 60.0f, 40.0f, kFrameWidth - 120.0f, kFrameHeight - 80.0f,
                                       58.0f, MainScreenKit::kInk);
    text->SetRaycastTarget(false);

    // Half the screen less the frame's upward y is the frame's centre measured from the top; half
    // the frame's height plus 40 then puts Next below it, at 1618 minus the default y. OnOpen
    // moves only the frame, so Next stays here for other frame positions.
    const float nextTop = kScreenHeight * 0.5f - UIGameGuidePanelData::kDefaultFrameY + kFrameHeight * 0.5f + 40.0f;
    UiNode* next = MainScreenKit::Button(root, "BtnNext", "btn_lvse", (kScreenWidth - kNextWidth) * 0.5f, nextTop,
                                         kNextWidth, kNextHeight, "1062", 64.0f);

    UiNode* arrow = root.CreateChild("Arrow");
    arrow->SetSize(kArrowSize, kArrowSize);
    arrow->Layout().pivot = {0.5f, 1.0f};  // the tip: it points down at what it shows
    MainScreenKit::AddImage(*arrow, "guide_arrow_down")->SetRaycastTarget(false);

    // Text-only steps keep this authored target: the hole sits around the Next button.
    auto* ctrl = mask->AddComponent<RectGuideCtrl>();
    ctrl->SetTarget(next);
}

void UIGameGuidePanel::OnInit(const std::shared_ptr<UIPanelData>&) {
    guideCtrl = FindComponent<RectGuideCtrl>("Mask");
    m_ui.next = Find("BtnNext");
    m_ui.arrow = Find("Arrow");
    m_ui.frame = Find("Frame");
    m_ui.info = FindComponent<UiText>("Frame/LocalTextInfo");
    if (auto* next = m_ui.next ? m_ui.next->GetComponent<UiButton>() : nullptr) next->onClick().AddListener([this] { GuideEnd(); });
}

void UIGameGuidePanel::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    // A step opened over another one replaces it.
    UnhookTarget();
    m_targetImg.reset();
    // GuideEnd acts once per step; clearing the flag lets the new step be ended too.
    m_ended = false;
    m_data = DataOrDefault<UIGameGuidePanelData>(data);
    SetData(m_data);

    // Set before the early exits below, which rely on OnClose to bring the scale back to 1.
    Time::timeScale = 0.0f;
    // A step that replaces an open one is registered already; a second registration could deliver
    // the end event twice.
    if (!m_listening) {
        EventMgr::Register(EventUtil::onNotifyGuideEnd, this, &UIGameGuidePanel::GuideEnd);
        m_listening = true;
    }
    m_curGuideKey = m_data->guideKey;
    m_config = GuideTemplate::Tem(std::to_string(m_curGuideKey));
    Debuger::Log("打开了引导：" + std::to_string(m_curGuideKey));
    TrackStep(m_curGuideKey, 0);
    if (!m_config) {
        Debuger::LogError("（引导界面）引用key不存在：" + std::to_string(m_curGuideKey));
        CloseSelf();
        return;
    }
    // Has to precede FindTarget, which can switch Next on when the named control is missing.
    m_isShowNextBtn = m_config->panelUrl.empty();
    m_isShowFrame = m_config->desStringId != 0;

    UiNode* next = m_ui.next;
    // Next is the default target. This also drops the target of a step being replaced, before
    // FindTarget picks a new one.
    if (guideCtrl) guideCtrl->SetTarget(next);
    if (!m_config->panelUrl.empty()) {
        UIPanel* panel = Manager().Get(m_config->panelUrl);
        if (!panel) {
            Debuger::LogError("（引导界面）引用panelUrl不存在：" + m_config->panelUrl + ".key:" + m_config->key);
            CloseSelf();
            return;
        }
        FindTarget(*panel);
    }
    if (m_config->toHome) Manager().CloseAll();
    UserDataManager::instance().SaveUserData();

    // The target is settled by now, so the mask and the arrow start on the final choice.
    if (guideCtrl) guideCtrl->Play();
    PlayArrow();
    if (UiText* text = m_ui.info) {
        if (m_config->desStringId != 0) text->SetLocalizeKey(std::to_string(m_config->desStringId));
        else text->SetText("");
    }
    if (next) next->SetActive(m_isShowNextBtn);
    if (UiNode* frame = m_ui.frame) {
        frame->SetActive(m_isShowFrame);
        frame->SetLocalPosition({0.0f, -m_data->frameY});  // the record's y points up
    }
    MoveCamera();
    RunStepExtras();
}

void UIGameGuidePanel::FindTarget(UIPanel& panel) {
    UiNode* btn = panel.Root().Find(m_config->btnUrl);
    if (!btn) {
        Debuger::LogError("（引导界面）引用btnUrl不存在：" + m_config->btnUrl + ".key:" + m_config->key);
        // The player keeps a way on: without its control the step offers Next.
        m_isShowNextBtn = true;
        return;
    }
    // A control without a picture is only logged; the step still uses it as its target.
    if (!btn->GetComponent<UiImage>()) {
        Debuger::LogError("（引导界面）引用btn不存在Image组件：" + m_config->btnUrl + ".key:" + m_config->key);
    }
    if (guideCtrl) guideCtrl->SetTarget(btn);
    SetTargetBtn(*btn);
}

void UIGameGuidePanel::SetTargetBtn(UiNode& img) {
    m_targetImg = img.WeakRef();
    // The listeners hold this flag weakly. UnhookTarget clears and releases it, so a listener
    // called after that does nothing, and the click listener does not reach into a panel that has
    // let go of its target.
    m_hookAlive = std::make_shared<bool>(true);
    std::weak_ptr<bool> alive = m_hookAlive;
    auto* button = img.GetComponent<UiButton>();
    if (!button) {
        // A control without a button may be the picture of a toggle, so the toggle is looked for
        // on its parent. The shop centre's tabs have this shape: "Background" is a child of
        // "Toggle1".
        Debuger::Log("（引导界面）img没有button组件：" + img.Name());
        UiNode* parent = img.Parent();
        auto* toggle = parent ? parent->GetComponent<UiToggle>() : nullptr;
        if (!toggle) return;
        m_targetBtn = parent->WeakRef();
        m_targetIsToggle = true;
        // Any change of value ends the step, whether the toggle goes on or off.
        m_targetListener = toggle->onValueChanged().AddListener([alive](bool) {
            if (auto a = alive.lock(); a && *a) EventMgr::Notify(EventUtil::onNotifyGuideEnd);
        });
        return;
    }
    m_targetBtn = img.WeakRef();
    m_targetIsToggle = false;
    // Ahead of the control's own action, which may close this panel (the skill grant does).
    m_targetListener = button->onClick().AddListenerFirst([this, alive] {
        if (auto a = alive.lock(); a && *a) tarBtnOnClickListener();
    });
    if (m_curGuideKey == kInvestorStep && Hooks().showRichMan) Hooks().showRichMan();
    // Shows the button in case it was hidden, as it must be visible to be pressed. For the
    // investor step, tarBtnOnClickListener hides it again.
    img.SetActive(true);
}

void UIGameGuidePanel::tarBtnOnClickListener() {
    // Taken before UnhookTarget resets m_targetBtn; otherwise the investor step would have no node
    // left to hide.
    std::shared_ptr<UiNode> btn = m_targetBtn.lock();
    const bool investor = m_curGuideKey == kInvestorStep;
    UnhookTarget();
    if (investor) {
        if (btn) btn->SetActive(false);
        if (Hooks().resetRichMan) Hooks().resetRichMan();
    }
    // Comes last because it leads to GuideEnd, which closes this panel.
    EventMgr::Notify(EventUtil::onNotifyGuideEnd);
}

// May run repeatedly: OnOpen, the target's click and OnClose all call it. After the first run the
// listener id is 0 and there is nothing more to remove.
void UIGameGuidePanel::UnhookTarget() {
    if (m_hookAlive) *m_hookAlive = false;
    m_hookAlive.reset();
    // The target belongs to another panel and may be gone by now; in that case only the fields are
    // reset.
    if (auto node = m_targetBtn.lock(); node && m_targetListener != 0) {
        if (m_targetIsToggle) {
            if (auto* toggle = node->GetComponent<UiToggle>()) toggle->onValueChanged().RemoveListener(m_targetListener);
        } else if (auto* button = node->GetComponent<UiButton>()) {
            button->onClick().RemoveListener(m_targetListener);
        }
    }
    m_targetBtn.reset();
    m_targetListener = 0;
    m_targetIsToggle = false;
}

void UIGameGuidePanel::PlayArrow() {
    UiNode* arrow = m_ui.arrow;
    if (!arrow) return;
    // A replaced step may have left the endless bobbing running, which would pull the arrow away
    // from its new place.
    AnimSystem::StopAnim(*arrow);
    UiNode* pointAt = TargetImg();
    if (!pointAt) pointAt = m_ui.next;
    if (!pointAt) return;
    const UiRect r = pointAt->Rect();
    // The pivot is the arrow's tip, so the tip touches the middle of the target's top edge: a
    // target from x = 100 to 300 with its top at 500 puts it at (200, 500).
    arrow->SetWorldPosition({r.Center().x, r.Top()});
    // Read back as a local position for the movement below. y grows downward, so subtracting
    // kArrowRise lifts the arrow.
    const Vector2 rest = arrow->LocalPosition();
    // Game time: the arrow stands still while the step keeps the game paused.
    AnimSystem::UguiMove(*arrow, rest, {rest.x, rest.y - kArrowRise}, kArrowPeriod, 0.0f, InterpType::Default, false,
                         RepeatType::PingPang, -1);
}

bool UIGameGuidePanel::MovesCamera() const {
    return m_config && (!m_config->camereMove.empty() || m_config->followCamera != 0);
}

void UIGameGuidePanel::MoveCamera() {
    Node* camera = Hooks().mainCamera ? Hooks().mainCamera() : nullptr;
    UserDataManager& user = UserDataManager::instance();
    // Values 1 and 2 work as a pair: 1 stores the angles of the camera's parent and raises the
    // follow flag, 2 restores those angles and lowers it. A step with 2 therefore relies on an
    // earlier one with 1.
    if (m_config->followCamera == 1) {
        if (Node* rig = camera ? camera->Parent() : nullptr) user.MainCameraRotateData = rig->LocalEulerAngles();
        user.IsFollowCameraInGuide = true;
    } else if (m_config->followCamera == 2) {
        if (camera) {
            // Stops a glide still under way, which would otherwise overwrite the reset position.
            AnimSystem::StopAnim(*camera);
            camera->SetLocalRotation(Quaternion());
            camera->SetLocalPosition(Vector3());
            if (Node* rig = camera->Parent()) rig->SetLocalEulerAngles(user.MainCameraRotateData);
        }
        user.IsFollowCameraInGuide = false;
    }
    float x = 0.0f, y = 0.0f;
    // Runs after the follow handling, so a step with both resets the camera before the glide
    // begins. "5,2,9" leads to (5, 2, 0); malformed text is logged and the step goes on without a
    // glide.
    if (!m_config->camereMove.empty()) {
        if (!ParseCameraTarget(m_config->camereMove, &x, &y)) {
            Debuger::LogError("（引导界面）camereMove is not x,y,z: " + m_config->camereMove + ".key:" + m_config->key);
        } else if (camera) {
            // Real time: the camera glides while the game stands still.
            AnimSystem::Move(*camera, std::nullopt, {x, y, 0.0f}, 0.0f, kCameraMoveTime, true, InterpType::Default,
                             true);
        }
    }
}

void UIGameGuidePanel::RunStepExtras() {
    UserDataManager& user = UserDataManager::instance();
    if (m_curGuideKey == kShoppingAreaStep && !m_config->camereMove.empty()) {
        user.SetIsOpenLannes(true);
        TaskManager& tasks = TaskManager::instance();
        tasks.GetCurTasksByType(TaskType::achievement);
        tasks.CheckRed();
    }
    if (m_curGuideKey == kShopCentreClosingStep) Manager().Close(kShopCentrePanel);
    // Relies on keys running from 1 to the number of rows: with 30 rows, step 30 counts as the
    // last. The flag is set when that step opens, not when it ends.
    if (static_cast<std::size_t>(m_curGuideKey) == GuideTemplate::Dic().Count()) user.SetIsGuideAllOK(true);
}

void UIGameGuidePanel::GuideEnd() {
    // Next, the target and the event can each lead here, so a second call for the same step, or
    // one after closing, is ignored.
    if (m_ended || IsClosed()) return;
    m_ended = true;
    // Copied before closing, since the members may belong to another step once the next one opens.
    const int key = m_curGuideKey;
    const int next = m_config ? m_config->nextGoOn : 0;
    Time::timeScale = 1.0f;
    CloseSelf();
    // Requested only after CloseSelf, because OnClose sets the time scale to 1 and could undo the
    // pause of a step opened earlier. A value of 0 or less ends the chain.
    if (next > 0) GuideManager::instance().OpenStepLater(next);
    TrackStep(key, 1);
    UserDataManager& user = UserDataManager::instance();
    // The flags run one behind the keys: ending step 2 sets the flag for step 1, and so on up to
    // step 4.
    if (key == 2) user.SetIsOkGuideStep1(true);
    else if (key == 3) user.SetIsOkGuideStep2(true);
    else if (key == 4) user.SetIsOkGuideStep3(true);
}

void UIGameGuidePanel::OnClose() {
    // Also covers closing without GuideEnd, for example when the step's row is missing, so no
    // listener or paused clock outlives the panel.
    UnhookTarget();
    if (m_listening) {
        EventMgr::Unregister(EventUtil::onNotifyGuideEnd, this, &UIGameGuidePanel::GuideEnd);
        m_listening = false;
    }
    if (UiNode* arrow = m_ui.arrow) AnimSystem::StopAnim(*arrow);
    Time::timeScale = 1.0f;
}
