#pragma once
// The tutorial service: a trigger reported by the game (start-up, the first customer, the
// first payment, the first finished service) opens the step that starts its chain in the
// tutorial panel; the panel asks for the following step, which opens half a second later.
#include "frame/BaseSingleton.h"
#include "frame/Timer.h"

#include <string>

class GuideManager : public BaseSingleton<GuideManager> {
public:
    static constexpr const char* kPanelName = "UIGameGuidePanel";
    // Gap between the end of a step and the opening of the next one, in game seconds.
    static constexpr float kNextStepDelay = 0.5f;

    // Listens to onGuideTriggered for the life of the process; once, however often called.
    void RegisterEvent();
    void GuideTriggered(int type);

    // Opens the tutorial panel on the step (on its layer).
    void OpenStep(int guideKey);
    // Opens the step after the gap; a step already waiting is replaced.
    void OpenStepLater(int guideKey);
    // The step waiting for the gap to pass, or 0.
    int PendingStep() const { return m_pendingKey; }
    // Drops the waiting step and closes the open one (the developer's skip).
    void CloseAll();

private:
    friend class BaseSingleton<GuideManager>;
    GuideManager() = default;
    void DropPending();

    int m_pendingKey = 0;
    TimerEventPtr m_pendingTimer;
};
