#pragma once
// The player record in the key-value store: the Base64 save text under "myUserData4" with
// the integer 1 under "encrypted". A stored text that cannot be read is never dropped:
// loading moves it to a quarantine key of its own and starts from a fresh record. Neither
// is a save that an import replaces: it is kept under a key of its own.
#include "player/SaveCodec.h"
#include "player/SaveResult.h"
#include "player/UserData.h"
#include "player/UserDataJson.h"

#include <optional>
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
    // Saves replaced by an import go to "myUserData4_replaced_1", "_2", … as they were
    // stored, each with its "encrypted" integer under the same key + "_encrypted".
    static constexpr const char* kReplacedPrefix = "myUserData4_replaced_";

    struct Imported {
        UserData record;
        std::string replacedKey;  // where the replaced save is kept; empty: there was none
    };

    explicit UserDataStore(KeyValueStore& store, SaveCipher cipher = {});

    // Replaces `record` by the saved one when there is one. An unreadable save is
    // quarantined (committed at once), logged as an error, and `record` is kept. Cipher
    // settings of the wrong length are a configuration fault, not a damaged save: the
    // store is not touched. Values the game cannot work with are repaired (UserDataCheck)
    // and logged.
    LoadOutcome Load(UserData& record);
    // Writes the record and commits the store; false when the cipher settings are bad or
    // the disk refuses (the previous save then stays as it was). `why` tells the two apart:
    // StoreFailed leaves the new text pending in the store, which commits it at its next
    // successful save; any other error means nothing of this record reached the store.
    bool Save(const UserData& record, SaveError* why = nullptr);

    // Without side effects (tools): the stored record as the game would load it, and its
    // text as it was saved. `report` receives what loading would leave out, fill in or
    // repair (the repairs among `ignored`).
    bool HasSave() const;
    SaveResult<UserData> ReadStored(UserDataJson::Report* report = nullptr) const;
    SaveResult<std::string> ReadStoredJson() const;
    // The save as a player's backup: the stored Base64 text; a plain save is enciphered.
    SaveResult<std::string> ExportBackup() const;
    // Replaces the save by a backup only when the game would load the backup as it stands,
    // with no key missing and nothing to leave out or repair; otherwise nothing in the
    // store changes and the error (NeedsRepair) says why. The replaced save is kept.
    SaveResult<Imported> ImportBackup(std::string_view base64);
    // The record a backup holds, refused as ImportBackup refuses it; touches no store.
    SaveResult<UserData> ReadBackup(std::string_view base64) const;
    // The save most recently replaced by an import, as a backup (as ExportBackup gives it),
    // and how many replaced saves are kept.
    SaveResult<std::string> PreviousBackup() const;
    int ReplacedCount() const;

    // The key the text was kept under.
    std::string Quarantine(const std::string& storedText);
    // The text kept under quarantine entry `number` (1, 2, …), as it was stored.
    std::optional<std::string> QuarantinedText(int number) const;
    int QuarantinedCount() const;

private:
    bool IsEncrypted() const;
    // The one loader of stored texts: decode, read, drop an old task list, repair.
    SaveResult<UserData> Decode(const std::string& stored, bool encrypted, UserDataJson::Report* report) const;
    SaveResult<std::string> Backup(const std::string& stored, bool encrypted) const;

    KeyValueStore& m_store;
    SaveCodec m_codec;
};
