/*
 * Reads and writes single settings through the shared key-value store, where each setter stores
 * its value under the type it was given and the getters pass the caller's default along.
 */
#include "platform/GameSetting.h"

#include "engine/store/KeyValueStore.h"

void GameSetting::SetConfig(const std::string& name, const std::string& value) {
    KeyValueStore::Shared().SetString(name, value);
    KeyValueStore::Shared().Save();
}

void GameSetting::SetConfig(const std::string& name, int value) {
    KeyValueStore::Shared().SetInt(name, value);
    KeyValueStore::Shared().Save();
}

// A double such as 1.5 is ambiguous between this and the int overload, so callers write 1.5f.
void GameSetting::SetConfig(const std::string& name, float value) {
    KeyValueStore::Shared().SetFloat(name, value);
    KeyValueStore::Shared().Save();
}

std::string GameSetting::GetConfig(const std::string& name, const std::string& defaultValue) {
    return KeyValueStore::Shared().GetString(name, defaultValue);
}

int GameSetting::GetConfig_Int(const std::string& name, int defaultValue) {
    return KeyValueStore::Shared().GetInt(name, defaultValue);
}

float GameSetting::GetConfig_Float(const std::string& name, float defaultValue) {
    return KeyValueStore::Shared().GetFloat(name, defaultValue);
}
