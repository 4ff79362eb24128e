#pragma once
// Persistent key-value store: texts, integers and floats by key, kept in one SQLite
// database file per data dir. Writes are buffered in memory and Save() commits them in
// one transaction (WAL journal), so a crash loses at most what was not yet saved and
// never leaves a half-written value. Reads see buffered writes at once.
//
// One process at a time: Open() takes an exclusive lock on the data dir; a second
// process gets a clear error instead of sharing or corrupting the file.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class KeyValueStore {
public:
    KeyValueStore();
    ~KeyValueStore();  // commits nothing: callers Save() first
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (creating when needed) DIR/pawlor.db. false with `error` filled when the
    // folder cannot be made, the file is not a database, or another process holds it.
    // A store already open on a file is closed first (its unsaved writes are dropped).
    // A file that can be read but not written opens with its values; Save() then fails
    // until the disk allows writing.
    bool Open(const std::string& dataDir, std::string* error);
    // Reads DIR/pawlor.db as it stands, without taking the lock and without creating or
    // writing anything, so a tool can look at the data dir of a game that is running.
    // false with `error` filled when there is no database or it cannot be read. Writes
    // stay in memory: Save() refuses them and the file is never touched.
    bool OpenReadOnly(const std::string& dataDir, std::string* error);
    // A store without a file (tests, tools): everything works, Save() keeps it in memory.
    void OpenInMemory();
    // True after Open or OpenInMemory. A store never opened still works, in memory; Open
    // carries those values over as unsaved writes on top of the file's values.
    bool IsOpen() const;
    bool IsReadOnly() const;
    void Close();  // releases the lock; unsaved writes are dropped

    // A value read as another type than it was stored: an integer or float reads as its
    // text; a text reads as a number only when it is entirely that number; a float reads
    // as an integer only when it is whole. Anything else gives the default.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    // Every key that starts with `prefix`, in byte order, unsaved writes included.
    std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits the buffered writes in one transaction. false (with the reason in
    // LastError() and the log) when the disk refuses; the writes stay buffered and the
    // next Save() tries again.
    bool Save();
    const std::string& LastError() const;
    // True while some write waits for the next Save (a crash now would lose it).
    bool HasUnsavedWrites() const;
    // On by default: every commit reaches the disk before Save returns, so a saved value
    // survives a power cut. Off (a simulation's throw-away store), a commit stays whole
    // but the last ones may be lost with the power. Kept for later opens.
    void SetSyncEveryCommit(bool sync);

    // True from a failed Save until one succeeds again.
    bool SaveFailing() const;

    // Told when saving starts to fail (false, with the reason) and when it works again
    // (true), once per change rather than at every attempt: the player is told once,
    // and a game that saves every few seconds does not fill its log.
    using SaveStateListener = std::function<void(bool saving, const std::string& why)>;
    void SetSaveStateListener(SaveStateListener listener);

    // Told after every commit that reached the file. The web edition's file lives in
    // memory; this is where it copies the file to the browser's storage.
    using CommitListener = std::function<void()>;
    void SetCommitListener(CommitListener listener);

    // The process-wide store the game uses; opened by the shell at start-up, in memory
    // until then.
    static KeyValueStore& Shared();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
