#pragma once
// Small settings in the key-value store. Every write is committed at once.
#include <string>

class GameSetting {
public:
    static void SetConfig(const std::string& name, const std::string& value);
    static void SetConfig(const std::string& name, int value);
    static void SetConfig(const std::string& name, float value);
    static std::string GetConfig(const std::string& name, const std::string& defaultValue);
    static int GetConfig_Int(const std::string& name, int defaultValue);
    static float GetConfig_Float(const std::string& name, float defaultValue);
};
