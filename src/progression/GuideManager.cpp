/*
 * Turns a reported trigger into an open tutorial panel: GuideTriggered finds the first step of the
 * trigger's chain and passes its number to OpenStep, which wraps it in panel data. Following steps
 * come through OpenStepLater, which holds at most one waiting step in m_pendingKey and
 * m_pendingTimer.
 */
#include "progression/GuideManager.h"

#include "config/GuideTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/ui/PanelManager.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "progression/UIGameGuidePanelData.h"

#include <memory>
#include <stdexcept>

void GuideManager::RegisterEvent() {
    if (EventMgr::IsRegistered(EventUtil::onGuideTriggered, this, &GuideManager::GuideTriggered)) return;
    EventMgr::Register(EventUtil::onGuideTriggered, this, &GuideManager::GuideTriggered);
}

void GuideManager::GuideTriggered(int type) {
    const GuideTemplate* start = GuideTemplate::StartOf(type);
    if (!start) {
        Debuger::Log("(引导条件触发，但未找到相关的key)");
        return;
    }
    // std::stoi throws on a key with no leading number or one beyond int, so a bad table row ends
    // in a log entry here.
    try {
        OpenStep(std::stoi(start->key));
    } catch (const std::exception&) {
        Debuger::LogError("tutorial: the step key " + start->key + " is not a number");
    }
}

void GuideManager::OpenStep(int guideKey) {
    PanelManager& panels = PanelManager::Instance();
    if (!panels.IsRegistered(kPanelName)) {
        Debuger::LogWarning("tutorial: the tutorial panel is not part of this program");
        return;
    }
    auto data = std::make_shared<UIGameGuidePanelData>();
    data->guideKey = guideKey;
    panels.Open(kPanelName, UILevel::Toast, data);
}

void GuideManager::DropPending() {
    if (m_pendingTimer && m_pendingTimer->IsLive()) Timer::DestroyTimer(m_pendingTimer);
    m_pendingTimer.reset();
    m_pendingKey = 0;
}

void GuideManager::OpenStepLater(int guideKey) {
    DropPending();
    m_pendingKey = guideKey;
    m_pendingTimer = Timer::DelayCallBack(kNextStepDelay, [this](TimerObjects) {
        // Both fields are cleared before the panel opens, so a step queued while it opens is not
        // wiped afterwards.
        const int key = m_pendingKey;
        m_pendingKey = 0;
        m_pendingTimer.reset();
        if (key > 0) OpenStep(key);
    });
}

void GuideManager::CloseAll() {
    // Without this the timer could reopen the panel after it was closed.
    DropPending();
    PanelManager& panels = PanelManager::Instance();
    if (panels.IsOpen(kPanelName)) panels.Close(kPanelName);
}
