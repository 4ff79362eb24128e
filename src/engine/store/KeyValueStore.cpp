#include "engine/store/KeyValueStore.h"

#include "engine/core/Debuger.h"
#include "engine/core/NumberChars.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

enum class Kind : int { Text = 0, Int = 1, Float = 2 };

struct Value {
    Kind kind = Kind::Text;
    std::string text;
    long long integer = 0;
    double real = 0.0;
};

constexpr const char* kDbName = "pawlor.db";
constexpr const char* kLockName = "pawlor.lock";

std::optional<long long> ParseInteger(const std::string& text) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = NumberChars::FromChars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return v;
}

std::optional<double> ParseReal(const std::string& text) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = NumberChars::FromChars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return v;
}

// Floats are stored as doubles; their text is the shortest that reads back as the float.
std::string RealText(float v) {
    char buf[64];
    auto [ptr, ec] = NumberChars::ToChars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

// Closes a statement however the function leaves.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt != nullptr; }
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

struct KeyValueStore::Impl {
    bool open = false;           // Open or OpenInMemory succeeded
    bool readOnly = false;       // OpenReadOnly: no lock, no connection kept, Save refuses
    std::string dataDir;         // empty: in memory
    int lockFd = -1;
    sqlite3* db = nullptr;       // null while the file cannot be written; Save reopens it
    bool syncEveryCommit = true;
    std::map<std::string, Value> committed;                  // what the file holds
    std::map<std::string, std::optional<Value>> pending;     // nullopt: deleted
    bool pendingDeleteAll = false;
    std::string lastError;
    int failedSaves = 0;         // in a row, since the last Save that worked
    SaveStateListener saveStateListener;
    CommitListener commitListener;
    // The write statements, prepared once per connection: preparing them again at every
    // Save cost more than the few rows a Save usually writes.
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* removeStmt = nullptr;

    const Value* Find(const std::string& key) const {
        if (auto it = pending.find(key); it != pending.end()) return it->second ? &*it->second : nullptr;
        if (pendingDeleteAll) return nullptr;
        auto it = committed.find(key);
        return it == committed.end() ? nullptr : &it->second;
    }

    std::string DbPath() const { return (std::filesystem::path(dataDir) / kDbName).string(); }

    void CloseDb() {
        // A connection with statements left open would not close.
        sqlite3_finalize(upsertStmt);
        sqlite3_finalize(removeStmt);
        upsertStmt = nullptr;
        removeStmt = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    void ReleaseLock() {
        if (lockFd >= 0) {
            flock(lockFd, LOCK_UN);
            ::close(lockFd);
        }
        lockFd = -1;
    }

    void Reset() {
        CloseDb();
        ReleaseLock();
        open = false;
        readOnly = false;
        dataDir.clear();
        committed.clear();
        pending.clear();
        pendingDeleteAll = false;
        failedSaves = 0;
    }

    bool TakeLock(const std::string& dir, std::string* error) {
        const std::string path = (std::filesystem::path(dir) / kLockName).string();
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only dir may still be locked
        if (fd < 0) {
            *error = "cannot open the lock file " + path + ": " + std::strerror(errno);
            return false;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            *error = err == EWOULDBLOCK ? "the data dir " + dir + " is in use by another Pawlor process"
                                        : "cannot lock " + path + ": " + std::strerror(err);
            return false;
        }
        lockFd = fd;
        return true;
    }

    // A writable connection with the table in place, or null with `error` set.
    sqlite3* OpenWritable(std::string* error) {
        sqlite3* handle = nullptr;
        int rc = sqlite3_open_v2(DbPath().c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK && sqlite3_db_readonly(handle, "main") == 1) {
            *error = DbPath() + ": the database file or its folder is read-only";
            sqlite3_close(handle);
            return nullptr;
        }
        // WAL keeps a committed transaction whole across a crash; FULL syncs the WAL at
        // every commit so a saved value also survives a power cut. The store holds every
        // value in memory itself, so SQLite's page cache is kept small (64 KiB): a larger
        // one would only hold second copies of values rewritten for the whole session.
        if (rc == SQLITE_OK) {
            rc = sqlite3_exec(handle,
                              "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-64;"
                              "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL,"
                              " kind INTEGER NOT NULL, value)",
                              nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK && !syncEveryCommit) {
            rc = sqlite3_exec(handle, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
        }
        if (rc != SQLITE_OK) {
            *error = DbPath() + ": " + (handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
            sqlite3_close(handle);
            return nullptr;
        }
        return handle;
    }

    // The data of a file that cannot be written (read-only dir): read it so the game
    // starts with its values; Save keeps failing until the disk allows writing.
    sqlite3* OpenReadOnly() {
        const std::string path = DbPath();
        if (!std::filesystem::exists(path)) return nullptr;
        for (const char* flags : {"?mode=ro", "?mode=ro&immutable=1"}) {
            sqlite3* handle = nullptr;
            const std::string uri = "file:" + path + flags;
            if (sqlite3_open_v2(uri.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
                Exec(handle, "SELECT count(*) FROM kv")) {
                return handle;
            }
            sqlite3_close(handle);
        }
        return nullptr;
    }

    // A reader that leaves no trace in the data dir. Without a WAL file no connection is
    // open and the database file is complete: read it as immutable, which creates no
    // -wal and -shm files. With one, a game is running (or was killed): read through its
    // WAL, which holds the commits not yet copied back into the file.
    sqlite3* OpenSnapshot() {
        const std::string path = DbPath();
        const bool wal = std::filesystem::exists(path + "-wal");
        sqlite3* handle = nullptr;
        const std::string uri = "file:" + path + (wal ? "?mode=ro" : "?mode=ro&immutable=1");
        if (sqlite3_open_v2(uri.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            Exec(handle, "SELECT count(*) FROM kv")) {
            return handle;
        }
        sqlite3_close(handle);
        return nullptr;
    }

    bool Load(sqlite3* handle, std::string* error) {
        Statement q(handle, "SELECT key, kind, value FROM kv");
        if (!q) {
            *error = DbPath() + ": " + sqlite3_errmsg(handle);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
            Value v;
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
            v.kind = static_cast<Kind>(sqlite3_column_int(q.stmt, 1));
            switch (v.kind) {
                case Kind::Int: v.integer = sqlite3_column_int64(q.stmt, 2); break;
                case Kind::Float: v.real = sqlite3_column_double(q.stmt, 2); break;
                default: {
                    v.kind = Kind::Text;
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 2));
                    v.text.assign(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(q.stmt, 2)));
                }
            }
            committed[key ? key : ""] = std::move(v);
        }
        if (rc != SQLITE_DONE) {
            *error = DbPath() + ": " + sqlite3_errmsg(handle);
            return false;
        }
        return true;
    }

    bool Write(std::string* error) {
        auto fail = [&](const char* what) {
            *error = std::string(what) + " " + DbPath() + ": " + sqlite3_errmsg(db);
            Exec(db, "ROLLBACK");
            return false;
        };
        if (!Exec(db, "BEGIN IMMEDIATE")) return fail("cannot begin a transaction on");
        if (pendingDeleteAll && !Exec(db, "DELETE FROM kv")) return fail("cannot clear");
        if (!upsertStmt) {
            sqlite3_prepare_v2(db,
                               "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3)"
                               " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                               -1, &upsertStmt, nullptr);
        }
        if (!removeStmt) sqlite3_prepare_v2(db, "DELETE FROM kv WHERE key = ?1", -1, &removeStmt, nullptr);
        if (!upsertStmt || !removeStmt) return fail("cannot prepare a write on");
        // The pending values outlive each step, so SQLite reads them in place
        // (SQLITE_STATIC): a large value such as the saved record is not copied again.
        // The bindings are cleared after the step, before ApplyPending moves the values.
        for (const auto& [key, value] : pending) {
            sqlite3_stmt* s = value ? upsertStmt : removeStmt;
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) {
                sqlite3_bind_int(s, 2, static_cast<int>(value->kind));
                switch (value->kind) {
                    case Kind::Int: sqlite3_bind_int64(s, 3, value->integer); break;
                    case Kind::Float: sqlite3_bind_double(s, 3, value->real); break;
                    case Kind::Text:
                        sqlite3_bind_text(s, 3, value->text.data(), static_cast<int>(value->text.size()), SQLITE_STATIC);
                        break;
                }
            }
            if (sqlite3_step(s) != SQLITE_DONE) {
                *error = "cannot write to " + DbPath() + ": " + sqlite3_errmsg(db);  // before the reset
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
                Exec(db, "ROLLBACK");
                return false;
            }
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
        if (!Exec(db, "COMMIT")) return fail("cannot commit to");
        return true;
    }

    std::map<std::string, std::optional<Value>> MemoryValues() const {
        std::map<std::string, std::optional<Value>> values;
        if (!pendingDeleteAll) values.insert(committed.begin(), committed.end());
        for (const auto& [key, value] : pending) {
            if (value) values[key] = value;
            else values.erase(key);
        }
        return values;
    }

    void ApplyPending() {
        if (pendingDeleteAll) committed.clear();
        for (auto& [key, value] : pending) {
            if (value) committed[key] = std::move(*value);
            else committed.erase(key);
        }
        pending.clear();
        pendingDeleteAll = false;
    }
};

KeyValueStore::KeyValueStore() : m_impl(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() { m_impl->Reset(); }

void KeyValueStore::SetSyncEveryCommit(bool sync) {
    m_impl->syncEveryCommit = sync;
    if (m_impl->db) Exec(m_impl->db, sync ? "PRAGMA synchronous=FULL;" : "PRAGMA synchronous=NORMAL;");
}

bool KeyValueStore::Open(const std::string& dataDir, std::string* error) {
    std::string local;
    std::string& err = error ? *error : local;
    // A store still in memory (the shared one is usable from the start) hands its values
    // over as unsaved writes on top of the file's values; they land at the next Save.
    std::map<std::string, std::optional<Value>> carried;
    if (m_impl->dataDir.empty()) carried = m_impl->MemoryValues();
    m_impl->Reset();

    auto failed = [&](const std::string& why) {
        err = why;
        m_impl->lastError = why;
        m_impl->Reset();
        m_impl->pending = std::move(carried);  // still an in-memory store: keep its values
        Debuger::LogError("KeyValueStore: " + why);
        return false;
    };
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!std::filesystem::is_directory(dataDir)) return failed("cannot make the data dir " + dataDir + ": " + ec.message());
    m_impl->dataDir = dataDir;
    if (!m_impl->TakeLock(dataDir, &err)) return failed(err);

    std::string why;
    m_impl->db = m_impl->OpenWritable(&why);
    sqlite3* reader = m_impl->db;
    if (!reader) {
        reader = m_impl->OpenReadOnly();
        if (!reader) return failed(why);
        Debuger::LogWarning("KeyValueStore: " + why + "; values are read but cannot be saved until the disk allows");
    }
    const bool loaded = m_impl->Load(reader, &why);
    if (reader != m_impl->db) sqlite3_close(reader);
    if (!loaded) return failed(why);

    m_impl->pending = std::move(carried);
    m_impl->open = true;
    return true;
}

bool KeyValueStore::OpenReadOnly(const std::string& dataDir, std::string* error) {
    std::string local;
    std::string& err = error ? *error : local;
    m_impl->Reset();
    m_impl->dataDir = dataDir;
    auto failed = [&](const std::string& why) {
        err = why;
        m_impl->lastError = why;
        m_impl->Reset();
        return false;
    };
    if (!std::filesystem::exists(m_impl->DbPath())) return failed("there is no store " + m_impl->DbPath());
    // Not the lock: a running game holds it, and reading a committed snapshot needs none
    // (WAL readers never block the writer nor see half a transaction).
    sqlite3* reader = m_impl->OpenSnapshot();
    if (!reader) return failed(m_impl->DbPath() + ": cannot be read as a store");
    std::string why;
    const bool loaded = m_impl->Load(reader, &why);
    sqlite3_close(reader);
    if (!loaded) return failed(why);
    m_impl->readOnly = true;
    m_impl->open = true;
    return true;
}

void KeyValueStore::OpenInMemory() {
    m_impl->Reset();
    m_impl->open = true;
}

bool KeyValueStore::IsOpen() const { return m_impl->open; }

bool KeyValueStore::IsReadOnly() const { return m_impl->readOnly; }

void KeyValueStore::Close() { m_impl->Reset(); }

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const Value* v = m_impl->Find(key);
    if (!v) return defaultValue;
    switch (v->kind) {
        case Kind::Int: return std::to_string(v->integer);
        case Kind::Float: return RealText(static_cast<float>(v->real));
        case Kind::Text: break;
    }
    return v->text;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    const Value* v = m_impl->Find(key);
    if (!v) return defaultValue;
    auto fits = [](long long n) { return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max(); };
    switch (v->kind) {
        case Kind::Int: return fits(v->integer) ? static_cast<int>(v->integer) : defaultValue;
        case Kind::Float:
            // Only a whole number reads as an integer; rounding would invent a value.
            if (std::isfinite(v->real) && std::trunc(v->real) == v->real && std::fabs(v->real) < 2147483648.0) {
                return static_cast<int>(v->real);
            }
            return defaultValue;
        case Kind::Text: {
            auto n = ParseInteger(v->text);
            return n && fits(*n) ? static_cast<int>(*n) : defaultValue;
        }
    }
    return defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    const Value* v = m_impl->Find(key);
    if (!v) return defaultValue;
    switch (v->kind) {
        case Kind::Int: return static_cast<float>(v->integer);
        case Kind::Float: return static_cast<float>(v->real);
        case Kind::Text: {
            auto r = ParseReal(v->text);
            return r ? static_cast<float>(*r) : defaultValue;
        }
    }
    return defaultValue;
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Value v;
    v.kind = Kind::Text;
    v.text = value;
    m_impl->pending[key] = std::move(v);
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    Value v;
    v.kind = Kind::Int;
    v.integer = value;
    m_impl->pending[key] = std::move(v);
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
    Value v;
    v.kind = Kind::Float;
    v.real = value;
    m_impl->pending[key] = std::move(v);
}

bool KeyValueStore::HasKey(const std::string& key) const { return m_impl->Find(key) != nullptr; }

std::vector<std::string> KeyValueStore::KeysWithPrefix(std::string_view prefix) const {
    const Impl& s = *m_impl;
    std::vector<std::string> keys;
    auto collect = [&](const auto& map) {
        for (auto it = map.lower_bound(std::string(prefix)); it != map.end(); ++it) {
            if (std::string_view(it->first).substr(0, prefix.size()) != prefix) break;
            if (s.Find(it->first)) keys.push_back(it->first);
        }
    };
    if (!s.pendingDeleteAll) collect(s.committed);
    collect(s.pending);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    Impl& s = *m_impl;
    // A key the file does not hold needs no deletion, only its unsaved write dropped: keys
    // written and deleted between two saves (a queue's messages) leave nothing behind,
    // however long saving fails.
    if (s.pendingDeleteAll || s.committed.find(key) == s.committed.end()) {
        s.pending.erase(key);
        return;
    }
    s.pending[key] = std::nullopt;
}

void KeyValueStore::DeleteAll() {
    m_impl->pending.clear();
    m_impl->pendingDeleteAll = true;
}

bool KeyValueStore::Save() {
    Impl& s = *m_impl;
    if (s.dataDir.empty()) {
        s.ApplyPending();
        return true;
    }
    if (s.pending.empty() && !s.pendingDeleteAll) return true;
    if (s.readOnly) {
        s.lastError = "Save refused: the store was opened read-only";
        return false;
    }
    std::string why;
    if (!s.db) s.db = s.OpenWritable(&why);
    if (s.db && s.Write(&why)) {
        s.ApplyPending();
        s.lastError.clear();
        if (s.failedSaves > 0) {
            Debuger::Log("KeyValueStore: saved again after " + std::to_string(s.failedSaves) + " failed attempt(s)");
            s.failedSaves = 0;
            if (s.saveStateListener) s.saveStateListener(true, {});
        }
        if (s.commitListener) s.commitListener();
        return true;
    }
    // Drop the connection so the next Save starts afresh once the disk allows writing.
    s.CloseDb();
    const std::string error = "Save failed, the changes stay unsaved: " + why;
    const bool changed = s.failedSaves == 0 || error != s.lastError;
    s.lastError = error;
    ++s.failedSaves;
    // The same failure again is not news: it is logged once per stretch of failures.
    if (changed) Debuger::LogError("KeyValueStore: " + s.lastError);
    if (s.failedSaves == 1 && s.saveStateListener) s.saveStateListener(false, s.lastError);
    return false;
}

const std::string& KeyValueStore::LastError() const { return m_impl->lastError; }

bool KeyValueStore::HasUnsavedWrites() const { return !m_impl->pending.empty() || m_impl->pendingDeleteAll; }

bool KeyValueStore::SaveFailing() const { return m_impl->failedSaves > 0; }

void KeyValueStore::SetSaveStateListener(SaveStateListener listener) { m_impl->saveStateListener = std::move(listener); }

void KeyValueStore::SetCommitListener(CommitListener listener) { m_impl->commitListener = std::move(listener); }

KeyValueStore& KeyValueStore::Shared() {
    static KeyValueStore store;
    return store;
}
