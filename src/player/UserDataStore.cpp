/*
 * Turns the text kept in a key-value store into a player record and back, and moves whole saves in
 * and out as backups. Records are read along one path: the stored text is deciphered when its flag
 * says so, parsed as JSON, then repaired, with the repairs noted in a report. Loading adds the
 * decision on what to do with a save that fails; importing runs the same path first and writes
 * only when the report is empty. Text and flag are written together, because the flag decides how
 * the text is read.
 */
#include "player/UserDataStore.h"

#include "engine/core/Debuger.h"
#include "engine/store/KeyValueStore.h"
#include "player/UserDataCheck.h"

#include <fmt/format.h>

namespace {

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// "a, b, c and 4 more": a record that lacks most keys would otherwise fill a screen.
std::string ShortList(const std::vector<std::string>& items, std::size_t shown, const char* separator = ", ") {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < shown; ++i) text += (i ? separator : "") + items[i];
    // With ten items and a limit of 8 the text ends in " and 2 more"; with eight or fewer nothing
    // is added.
    if (items.size() > shown) text += fmt::format(" and {} more", items.size() - shown);
    return text;
}

// The first free entry of a numbered family of keys ("…_1", "…_2", …).
int FreeNumber(const KeyValueStore& store, const char* prefix) {
    // Probing stops at the first gap: with _1 and _2 taken the result is 3. The counting methods
    // return the result minus 1, so the numbers must stay contiguous; with _1 alone removed, the
    // count would be 0 although _2 exists.
    int number = 1;
    while (store.HasKey(prefix + std::to_string(number))) ++number;
    return number;
}

}  // namespace

UserDataStore::UserDataStore(KeyValueStore& store, SaveCipher cipher) : m_store(store), m_codec(std::move(cipher)) {}

// A missing flag, or one with a value other than 1, means plain JSON.
bool UserDataStore::IsEncrypted() const { return m_store.GetInt(kKeyEncrypted, 0) == 1; }

bool UserDataStore::HasSave() const { return !m_store.GetString(kKeyUserData, "").empty(); }

// Stops after deciphering: the JSON is neither parsed nor repaired, so even text that the record
// reader would refuse can be looked at.
SaveResult<std::string> UserDataStore::ReadStoredJson() const {
    const std::string stored = m_store.GetString(kKeyUserData, "");
    if (stored.empty()) return SaveResult<std::string>::Failure(SaveError::NoSave, "there is no saved record");
    if (!IsEncrypted()) return SaveResult<std::string>::Success(stored);
    return m_codec.Decode(stored);
}

SaveResult<UserData> UserDataStore::Decode(const std::string& stored, bool encrypted,
                                           UserDataJson::Report* report) const {
    if (stored.empty()) return SaveResult<UserData>::Failure(SaveError::NoSave, "there is no saved record");
    std::string text = stored;
    if (encrypted) {
        auto json = m_codec.Decode(stored);
        if (!json.Ok()) return SaveResult<UserData>::Failure(json.error, json.message);
        text = std::move(*json.value);
    }
    UserDataJson::Report local;
    // Repairs are noted even when the caller wants no report; the local one then takes them and is
    // dropped.
    UserDataJson::Report& notes = report ? *report : local;
    auto record = UserDataJson::Read(text, &notes);
    if (!record.Ok()) return record;
    // A plain save predates the current task list; the task service builds a new one.
    if (!encrypted) record.value->curTasks.reset();
    for (std::string& repair : UserDataCheck::Repair(*record.value)) {
        // Logged before the move below, since the content of a moved-from string can no longer be
        // relied on.
        Debuger::LogWarning("save: " + repair);
        notes.ignored.push_back(std::move(repair));
    }
    return record;
}

SaveResult<UserData> UserDataStore::ReadStored(UserDataJson::Report* report) const {
    return Decode(m_store.GetString(kKeyUserData, ""), IsEncrypted(), report);
}

LoadOutcome UserDataStore::Load(UserData& record) {
    if (!HasSave()) return LoadOutcome::NoSave;
    const bool encrypted = IsEncrypted();
    UserDataJson::Report report;
    auto loaded = ReadStored(&report);
    // Must come before the general failure test: with wrong cipher settings the save itself may be
    // intact, and the next branch would move it out of its place.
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
    if (!report.missing.empty()) {
        Debuger::LogWarning(fmt::format("save: the record has no {}; they keep their starting values",
                                        ShortList(report.missing, 8)));
    }
    // The only assignment to the caller's record; the earlier returns leave it untouched.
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
    // A plain save becomes an enciphered one here. With the flag left at 0 the next load would
    // parse the enciphered text as JSON and quarantine it.
    m_store.SetInt(kKeyEncrypted, 1);
    const bool committed = m_store.Save();
    if (why) *why = committed ? SaveError::None : SaveError::StoreFailed;
    return committed;
}

SaveResult<std::string> UserDataStore::Backup(const std::string& stored, bool encrypted) const {
    if (stored.empty()) return SaveResult<std::string>::Failure(SaveError::NoSave, "there is no saved record");
    // Handed out without being deciphered; ReadBackup does the checking on the way in.
    if (encrypted) return SaveResult<std::string>::Success(stored);
    // Enciphered as the game would save it after loading, so the backup loads the same way.
    auto record = Decode(stored, false, nullptr);
    if (!record.Ok()) return SaveResult<std::string>::Failure(record.error, record.message);
    return m_codec.Encode(UserDataJson::Write(*record.value));
}

SaveResult<std::string> UserDataStore::ExportBackup() const {
    return Backup(m_store.GetString(kKeyUserData, ""), IsEncrypted());
}

SaveResult<UserData> UserDataStore::ReadBackup(std::string_view base64) const {
    UserDataJson::Report report;
    // A backup carries no flag of its own, so the text is taken as enciphered, the form in which
    // Backup gives it out.
    auto record = Decode(Trimmed(base64), true, &report);
    if (!record.Ok()) return record;
    if (!report.ignored.empty()) {
        return SaveResult<UserData>::Failure(SaveError::NeedsRepair,
                                             fmt::format("the game would have to repair the record to load it ({})",
                                                         ShortList(report.ignored, 5, "; ")));
    }
    if (!report.missing.empty()) {
        return SaveResult<UserData>::Failure(
            SaveError::NeedsRepair,
            fmt::format("the record is not complete (the game would start those values afresh): it has no {}",
                        ShortList(report.missing, 8)));
    }
    return record;
}

SaveResult<UserDataStore::Imported> UserDataStore::ImportBackup(std::string_view base64) {
    using Result = SaveResult<Imported>;
    const std::string text = Trimmed(base64);
    auto record = ReadBackup(text);
    if (!record.Ok()) return Result::Failure(record.error, record.message);

    Imported imported{std::move(*record.value), {}};
    if (HasSave()) {
        imported.replacedKey = kReplacedPrefix + std::to_string(FreeNumber(m_store, kReplacedPrefix));
        m_store.SetString(imported.replacedKey, m_store.GetString(kKeyUserData, ""));
        // PreviousBackup needs the old flag to know whether the kept text is plain JSON or
        // enciphered; a missing flag is kept as 0.
        m_store.SetInt(imported.replacedKey + "_encrypted", m_store.GetInt(kKeyEncrypted, 0));
    }
    // One commit: the backup is in place and the replaced save kept, or neither.
    m_store.SetString(kKeyUserData, text);
    m_store.SetInt(kKeyEncrypted, 1);
    if (!m_store.Save()) {
        return Result::Failure(SaveError::StoreFailed,
                               fmt::format("the store refused the write: {}", m_store.LastError()));
    }
    return Result::Success(std::move(imported));
}

int UserDataStore::ReplacedCount() const { return FreeNumber(m_store, kReplacedPrefix) - 1; }

SaveResult<std::string> UserDataStore::PreviousBackup() const {
    const int count = ReplacedCount();
    if (count == 0) return SaveResult<std::string>::Failure(SaveError::NoSave, "no import has replaced a save yet");
    // Numbers are handed out in rising order, so the count is also the number of the latest entry:
    // with _1 and _2 kept, this reads _2.
    const std::string key = kReplacedPrefix + std::to_string(count);
    return Backup(m_store.GetString(key, ""), m_store.GetInt(key + "_encrypted", 0) == 1);
}

// The flag under kKeyEncrypted stays. HasSave looks at the text alone, so the next load finds no
// save, and the next Save sets the flag again.
std::string UserDataStore::Quarantine(const std::string& storedText) {
    const std::string key = kBrokenPrefix + std::to_string(FreeNumber(m_store, kBrokenPrefix));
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

int UserDataStore::QuarantinedCount() const { return FreeNumber(m_store, kBrokenPrefix) - 1; }
