/*
 * Queues the plugin's answers and hands them out once per frame, while calls to the plugin go
 * straight through. An answer carries an object name, and an empty name means the shell's
 * receiver. PostAnswer and PostAnswerTo share one queue, so DeliverPending keeps a single order
 * across both kinds of receiver. It looks receivers up at delivery, so one registered after the
 * post still gets the answer.
 */
#include "engine/native/NativeBridge.h"

#include "engine/core/Debuger.h"

NativeBridge& NativeBridge::Instance() {
    static NativeBridge bridge;
    return bridge;
}

void NativeBridge::Reset() {
    m_plugin.reset();
    m_pending.clear();
    m_receiver = nullptr;
    m_objectReceivers.clear();
}

void NativeBridge::SetPlugin(std::shared_ptr<NativePlugin> plugin) { m_plugin = std::move(plugin); }

void NativeBridge::CallActionVoid(int action, const std::string& param) {
    if (m_plugin) m_plugin->CallActionVoid(action, param);
}

std::string NativeBridge::CallActionRetString(int action, const std::string& param) {
    return m_plugin ? m_plugin->CallActionRetString(action, param) : std::string();
}

void NativeBridge::CallActionVoidCallback(int action, int callbackTag, const std::string& param) {
    if (m_plugin) m_plugin->CallActionVoidCallback(action, callbackTag, param);
}

void NativeBridge::PostAnswer(std::string message) { m_pending.push_back({std::string(), std::move(message)}); }

void NativeBridge::PostAnswerTo(const std::string& objectName, std::string message) {
    m_pending.push_back({objectName, std::move(message)});
}

void NativeBridge::SetObjectReceiver(const std::string& objectName, Receiver receiver) {
    // Erasing instead of storing an empty function matters: DeliverPending calls whatever it finds
    // in the map, and calling an empty std::function throws.
    if (receiver) m_objectReceivers[objectName] = std::move(receiver);
    else m_objectReceivers.erase(objectName);
}

void NativeBridge::DeliverPending() {
    // Called every frame; an empty deque still allocates, so most frames stop here.
    if (m_pending.empty()) return;
    std::deque<Answer> batch;
    // Receivers may post while the loop runs. Swapping first sends those posts to m_pending, so
    // they neither disturb this iteration nor extend it endlessly.
    batch.swap(m_pending);
    for (const Answer& answer : batch) {
        if (answer.objectName.empty()) {
            if (m_receiver) m_receiver(answer.message);
            continue;
        }
        auto it = m_objectReceivers.find(answer.objectName);
        if (it == m_objectReceivers.end()) {
            Debuger::LogWarning("native answer to " + answer.objectName + " dropped: no such object");
            continue;
        }
        const Receiver receiver = it->second;  // the receiver may replace itself
        receiver(answer.message);
    }
}
