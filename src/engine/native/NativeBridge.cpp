#include "engine/native/NativeBridge.h"

NativeBridge& NativeBridge::Instance() {
    static NativeBridge bridge;
    return bridge;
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

void NativeBridge::PostAnswer(std::string message) { m_pending.push_back(std::move(message)); }

void NativeBridge::DeliverPending() {
    std::deque<std::string> batch;
    batch.swap(m_pending);
    for (const std::string& message : batch) {
        if (m_receiver) m_receiver(message);
    }
}
