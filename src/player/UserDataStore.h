#pragma once
// The player record in the key-value store: the Base64 save text under "myUserData4" with
// the integer 1 under "encrypted". A stored text that cannot be read is never dropped:
// loading moves it to a quarantine key of its own and starts from a fresh record.
#include "player/SaveCodec.h"
#include "player/SaveResult.h"
#include "player/UserData.h"

#include <string>
#include <string_view>

class KeyValueStore;

enum class LoadOutcome {
    NoSave,       // first run: the record was left as it was
    Loaded,       // enciphered save read
    LoadedPlain,  // save from before enciphering read; its task list was dropped
    Quarantined,  // unreadable save kept aside; the record was left as it was
    BadCipher,    // key or vector of the wrong length: nothing read, the save left in place
};

class UserDataStore {
public:
    static constexpr const char* kKeyUserData = "myUserData4";
    static constexpr const char* kKeyEncrypted = "encrypted";
    static constexpr const char* kKeyResetMark = "QZ_LEVEL";
    // Unreadable saves go to "myUserData4_broken_1", "_2", …; none is ever overwritten.
    static constexpr const char* kBrokenPrefix = "myUserData4_broken_";

    explicit UserDataStore(KeyValueStore& store, SaveCipher cipher = {});

    // Replaces `record` by the saved one when there is one. An unreadable save is
    // quarantined (committed at once), logged as an error, and `record` is kept. Cipher
    // settings of the wrong length are a configuration fault, not a damaged save: the
    // store is not touched.
    LoadOutcome Load(UserData& record);
    // Writes the record and commits the store; false when the cipher settings are bad or
    // the disk refuses (the previous save then stays as it was). `why` tells the two apart:
    // StoreFailed leaves the new text pending in the store, which commits it at its next
    // successful save; any other error means nothing of this record reached the store.
    bool Save(const UserData& record, SaveError* why = nullptr);

    // Without side effects (tools): the stored record and its text as it was saved.
    bool HasSave() const;
    SaveResult<UserData> ReadStored() const;
    SaveResult<std::string> ReadStoredJson() const;
    // The save as a player's backup: the stored Base64 text; a plain save is enciphered.
    SaveResult<std::string> ExportBackup() const;
    // Replaces the save by a backup only when it decodes to a record; otherwise nothing
    // in the store changes and the error says why.
    SaveResult<UserData> ImportBackup(std::string_view base64);

    // The key the text was kept under.
    std::string Quarantine(const std::string& storedText);
    // The text kept under quarantine entry `number` (1, 2, …), as it was stored.
    std::optional<std::string> QuarantinedText(int number) const;

private:
    bool IsEncrypted() const;

    KeyValueStore& m_store;
    SaveCodec m_codec;
};
