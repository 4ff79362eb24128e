#pragma once
// Carries calls to the plugin and its answers back. Answers are queued and handed to the
// receiver (the shell's Native_Callback) at the start of a frame on the main thread, so
// no answer ever arrives in the middle of the call that caused it.
#include "engine/native/NativePlugin.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

class NativeBridge {
public:
    static NativeBridge& Instance();

    void SetPlugin(std::shared_ptr<NativePlugin> plugin);
    NativePlugin* Plugin() const { return m_plugin.get(); }

    // The three calls; without a plugin they do nothing and return "".
    void CallActionVoid(int action, const std::string& param);
    std::string CallActionRetString(int action, const std::string& param);
    void CallActionVoidCallback(int action, int callbackTag, const std::string& param);

    // The plugin queues its answers here (any thread is not supported: main thread only).
    void PostAnswer(std::string message);
    // An answer addressed to another named object than the shell (the billing object
    // answers the purchase service). Delivered in the same order as every other answer.
    void PostAnswerTo(const std::string& objectName, std::string message);

    using Receiver = std::function<void(const std::string& message)>;
    void SetReceiver(Receiver receiver) { m_receiver = std::move(receiver); }
    // The object that takes answers addressed to `objectName`; an empty receiver removes
    // it. Answers to a name nobody took are logged and dropped.
    void SetObjectReceiver(const std::string& objectName, Receiver receiver);

    // Hands every queued answer to the receiver, oldest first. Answers posted while this
    // runs wait for the next frame.
    void DeliverPending();
    std::size_t PendingCount() const { return m_pending.size(); }

    // Back to the state of a fresh process: no plugin, no receivers, no queued answers
    // (an answer left queued would otherwise reach whoever takes the receiver next).
    void Reset();

private:
    struct Answer {
        std::string objectName;  // empty: the shell
        std::string message;
    };
    std::shared_ptr<NativePlugin> m_plugin;
    std::deque<Answer> m_pending;
    Receiver m_receiver;
    std::map<std::string, Receiver> m_objectReceivers;
};
