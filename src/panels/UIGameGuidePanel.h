#pragma once
// One tutorial step on screen: a dark mask with a clear hole over the highlighted control
// of another panel (touches pass only inside the hole), a bouncing arrow, the text bubble
// and, for text-only steps, the Next button. The game stands still (time scale 0) from the
// opening of a step to its end; using the highlighted control or Next ends the step and asks
// the tutorial service for the following one.
#include "engine/ui/UIPanel.h"
#include "progression/UIGameGuidePanelData.h"

#include <functional>
#include <memory>
#include <string>

class Node;
class RectGuideCtrl;
class UiText;
struct GuideTemplate;

class UIGameGuidePanel : public UIPanel {
public:
    static constexpr const char* kName = "UIGameGuidePanel";
    static constexpr float kArrowRise = 50.0f;    // reference pixels of the arrow's bounce
    static constexpr float kArrowPeriod = 0.5f;   // seconds per half bounce
    static constexpr float kCameraMoveTime = 0.5f;
    static constexpr int kInvestorStep = 23;
    static constexpr int kShopCentreClosingStep = 15;
    static constexpr int kShoppingAreaStep = 21;

    // What the steps reach in the shop scene; the shell fills them in.
    struct SceneHooks {
        std::function<Node*()> mainCamera;
        std::function<void()> showRichMan;
        std::function<void()> resetRichMan;
    };
    static void SetSceneHooks(SceneHooks hooks);

    static void BuildAsset(UiNode& root);

    int CurGuideKey() const { return m_curGuideKey; }
    // Whether this step moves, remembers or resets the camera (its row's camereMove or
    // followCamera).
    bool MovesCamera() const;
    UiNode* TargetImg() const { return m_targetImg.lock().get(); }
    // Ends the step as its control or the Next button does.
    void GuideEnd();

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void OnClose() override;

private:
    void FindTarget(UIPanel& panel);
    void SetTargetBtn(UiNode& img);
    void UnhookTarget();
    void tarBtnOnClickListener();
    void PlayArrow();
    void MoveCamera();
    void RunStepExtras();

    RectGuideCtrl* guideCtrl = nullptr;
    // The panel's own controls, found once in OnInit.
    struct Controls {
        UiNode* next = nullptr;  // BtnNext
        UiNode* arrow = nullptr;
        UiNode* frame = nullptr;
        UiText* info = nullptr;  // Frame/LocalTextInfo
    };
    Controls m_ui;
    int m_curGuideKey = 0;
    const GuideTemplate* m_config = nullptr;
    std::weak_ptr<UiNode> m_targetImg;
    std::weak_ptr<UiNode> m_targetBtn;    // node holding the hooked button or toggle
    int m_targetListener = 0;
    bool m_targetIsToggle = false;
    std::shared_ptr<bool> m_hookAlive;    // cleared when the hook goes: a listener already
                                          // queued by the control's event then does nothing
    bool m_isShowNextBtn = true;
    bool m_isShowFrame = true;
    bool m_ended = false;
    bool m_listening = false;
    std::shared_ptr<UIGameGuidePanelData> m_data;
};
