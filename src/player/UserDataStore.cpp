#include "player/UserDataStore.h"

#include "engine/core/Debuger.h"
#include "engine/store/KeyValueStore.h"
#include "player/UserDataJson.h"

#include <fmt/format.h>

namespace {

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

UserDataStore::UserDataStore(KeyValueStore& store, SaveCipher cipher) : m_store(store), m_codec(std::move(cipher)) {}

bool UserDataStore::IsEncrypted() const { return m_store.GetInt(kKeyEncrypted, 0) == 1; }

bool UserDataStore::HasSave() const { return !m_store.GetString(kKeyUserData, "").empty(); }

SaveResult<std::string> UserDataStore::ReadStoredJson() const {
    const std::string stored = m_store.GetString(kKeyUserData, "");
    if (stored.empty()) return SaveResult<std::string>::Failure(SaveError::NoSave, "there is no saved record");
    if (!IsEncrypted()) return SaveResult<std::string>::Success(stored);
    return m_codec.Decode(stored);
}

SaveResult<UserData> UserDataStore::ReadStored() const {
    auto text = ReadStoredJson();
    if (!text.Ok()) return SaveResult<UserData>::Failure(text.error, text.message);
    auto record = UserDataJson::Read(*text.value);
    // A plain save predates the current task list; the task service builds a new one.
    if (record.Ok() && !IsEncrypted()) record.value->curTasks.reset();
    return record;
}

LoadOutcome UserDataStore::Load(UserData& record) {
    if (!HasSave()) return LoadOutcome::NoSave;
    const bool encrypted = IsEncrypted();
    auto loaded = ReadStored();
    if (loaded.error == SaveError::BadCipherSettings) {
        Debuger::LogError("save: the stored record was not read and is left as it is: " + loaded.message);
        return LoadOutcome::BadCipher;
    }
    if (!loaded.Ok()) {
        const std::string key = Quarantine(m_store.GetString(kKeyUserData, ""));
        Debuger::LogError(fmt::format("save: the stored record cannot be read ({}); it is kept under \"{}\" and the "
                                      "game starts from a fresh record",
                                      loaded.message, key));
        return LoadOutcome::Quarantined;
    }
    record = std::move(*loaded.value);
    return encrypted ? LoadOutcome::Loaded : LoadOutcome::LoadedPlain;
}

bool UserDataStore::Save(const UserData& record, SaveError* why) {
    auto encoded = m_codec.Encode(UserDataJson::Write(record));
    if (!encoded.Ok()) {
        Debuger::LogError(fmt::format("save: the record was not saved: {}", encoded.message));
        if (why) *why = encoded.error;
        return false;
    }
    m_store.SetString(kKeyUserData, *encoded.value);
    m_store.SetInt(kKeyEncrypted, 1);
    const bool committed = m_store.Save();
    if (why) *why = committed ? SaveError::None : SaveError::StoreFailed;
    return committed;
}

SaveResult<std::string> UserDataStore::ExportBackup() const {
    if (!HasSave()) return SaveResult<std::string>::Failure(SaveError::NoSave, "there is no saved record");
    if (IsEncrypted()) return SaveResult<std::string>::Success(m_store.GetString(kKeyUserData, ""));
    // Enciphered as the game would save it after loading, so the backup loads the same way.
    auto record = ReadStored();
    if (!record.Ok()) return SaveResult<std::string>::Failure(record.error, record.message);
    return m_codec.Encode(UserDataJson::Write(*record.value));
}

SaveResult<UserData> UserDataStore::ImportBackup(std::string_view base64) {
    const std::string text = Trimmed(base64);
    auto json = m_codec.Decode(text);
    if (!json.Ok()) return SaveResult<UserData>::Failure(json.error, json.message);
    auto record = UserDataJson::Read(*json.value);
    if (!record.Ok()) return record;
    m_store.SetString(kKeyUserData, text);
    m_store.SetInt(kKeyEncrypted, 1);
    if (!m_store.Save()) {
        return SaveResult<UserData>::Failure(SaveError::StoreFailed,
                                             fmt::format("the store refused the write: {}", m_store.LastError()));
    }
    return record;
}

std::string UserDataStore::Quarantine(const std::string& storedText) {
    int number = 1;
    while (m_store.HasKey(kBrokenPrefix + std::to_string(number))) ++number;
    const std::string key = kBrokenPrefix + std::to_string(number);
    m_store.SetString(key, storedText);
    // Moved, not copied: a crash before the next save must not quarantine it twice.
    m_store.DeleteKey(kKeyUserData);
    m_store.Save();
    return key;
}

std::optional<std::string> UserDataStore::QuarantinedText(int number) const {
    const std::string key = kBrokenPrefix + std::to_string(number);
    if (!m_store.HasKey(key)) return std::nullopt;
    return m_store.GetString(key, "");
}
