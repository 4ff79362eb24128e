#pragma once
// The platform plugin as the game reaches it: three static calls by action number.
// Answers come back later as NativeMessage texts through the NativeBridge.
#include <string>

class NativeBilling;

class NativePlugin {
public:
    virtual ~NativePlugin() = default;
    virtual void CallActionVoid(int action, const std::string& param) = 0;
    virtual std::string CallActionRetString(int action, const std::string& param) = 0;
    virtual void CallActionVoidCallback(int action, int callbackTag, const std::string& param) = 0;
    // The billing object ("getIabHelper"); nothing where the platform has no store.
    virtual NativeBilling* GetIabHelper() { return nullptr; }
};
