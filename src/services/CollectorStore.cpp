/*
 * Stores tracking messages and install pings in SQLite and reads them back as rows or JSON lines.
 * A store starts without a connection. Open creates the tables for writing, while OpenReadOnly
 * only checks that the tables needed for listing exist; either one replaces a connection already
 * held. StoreTrack writes a message and its events in one transaction, and StoreInstall writes a
 * single row. Both let the primary key on sign decide whether the input is new. Failures come back
 * as a result value plus optional error text, not as exceptions.
 */
#include "services/CollectorStore.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace {

// IF NOT EXISTS lets Open run this on a file that already has its tables. The primary key on sign
// is what INSERT OR IGNORE relies on to spot repeats, so dropping it would let duplicates in.
// value_count records how many of v1 to v8 were really sent.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS messages (
  sign TEXT PRIMARY KEY,
  body TEXT NOT NULL,
  received_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sign TEXT NOT NULL REFERENCES messages(sign),
  app TEXT, client TEXT, uid TEXT, ver TEXT, conf_version TEXT,
  action TEXT NOT NULL, level INTEGER, time INTEGER,
  v1 TEXT, v2 TEXT, v3 TEXT, v4 TEXT, v5 TEXT, v6 TEXT, v7 TEXT, v8 TEXT,
  value_count INTEGER NOT NULL,
  received_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS installs (
  sign TEXT PRIMARY KEY,
  app TEXT, device_id TEXT, network TEXT, country TEXT, device_name TEXT,
  os_name TEXT, os_version TEXT, target TEXT,
  received_at INTEGER NOT NULL
);
)SQL";

// A prepared statement that finalizes itself.
class Statement {
public:
    // When preparing fails, SQLite leaves the statement null, and finalizing null does nothing, so
    // the destructor needs no check. Callers test Ok() before binding or stepping.
    Statement(sqlite3* db, const char* sql) { m_ok = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return m_ok; }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before Step. Passing
    // the size keeps embedded zero bytes, and an empty string is stored as empty text, not NULL.
    void Text(int index, const std::string& value) {
        sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    void Int(int index, long long value) { sqlite3_bind_int64(m_stmt, index, value); }
    void Null(int index) { sqlite3_bind_null(m_stmt, index); }
    int Step() { return sqlite3_step(m_stmt); }
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its length. NULL reads back as an empty string, so a caller that must tell the two apart
    // needs another column, as Events does with value_count.
    std::string ColumnText(int i) const {
        const auto* p = sqlite3_column_text(m_stmt, i);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, i)))
                 : std::string();
    }
    long long ColumnInt(int i) const { return sqlite3_column_int64(m_stmt, i); }

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_ok = false;
};

// Returns false so that a failing bool method can report and return in one statement. It reads the
// connection's latest error, so it has to run before another SQLite call replaces that text.
bool DbError(sqlite3* db, std::string* error) {
    if (error) *error = db ? sqlite3_errmsg(db) : "no database";
    return false;
}

}  // namespace

CollectorStore::CollectorStore() = default;

CollectorStore::~CollectorStore() {
    if (m_db) sqlite3_close(m_db);
}

// SQLite allocates the message itself, so it is copied out and then released with sqlite3_free,
// which accepts null.
bool CollectorStore::Exec(const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : "SQLite error";
    sqlite3_free(message);
    return false;
}

bool CollectorStore::CreateTables(std::string* error) {
    return Exec("PRAGMA journal_mode=WAL;", error) && Exec(kSchema, error);
}

bool CollectorStore::Open(const std::string& path, std::string* error) {
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. Its message must be read
        // first, and the connection still has to be closed.
        DbError(m_db, error);
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // Waits up to 5000 ms for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
    if (!CreateTables(error)) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

bool CollectorStore::OpenReadOnly(const std::string& path, std::string* error) {
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        DbError(m_db, error);
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, 5000);
    // Opening alone does not prove the file is a database, as SQLite reads it lazily. Preparing
    // these queries makes it load the schema, so a foreign file or a missing table fails here.
    // They are never stepped.
    Statement events(m_db, "SELECT id FROM events LIMIT 0");
    Statement installs(m_db, "SELECT sign FROM installs LIMIT 0");
    if (!events.Ok() || !installs.Ok()) {
        if (error) *error = "not a tracking collector database (" + std::string(sqlite3_errmsg(m_db)) + ")";
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

CollectorStore::Outcome CollectorStore::StoreTrack(const std::string& sign, const std::string& body,
                                                   const CollectorParser::TrackMessage& m, long long receivedAt,
                                                   std::string* error) {
    if (!m_db) {
        DbError(nullptr, error);
        return Outcome::Failed;
    }
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the inserts.
    if (!Exec("BEGIN IMMEDIATE", error)) return Outcome::Failed;
    // The error text is taken before ROLLBACK runs, since a successful ROLLBACK would reset it.
    // ROLLBACK gets no error pointer, so it cannot overwrite the original cause.
    auto rollback = [&] {
        DbError(m_db, error);
        Exec("ROLLBACK", nullptr);
        return Outcome::Failed;
    };
    {
        Statement insert(m_db, "INSERT OR IGNORE INTO messages(sign, body, received_at) VALUES (?, ?, ?)");
        if (!insert.Ok()) return rollback();
        insert.Text(1, sign);
        insert.Text(2, body);
        insert.Int(3, receivedAt);
        if (insert.Step() != SQLITE_DONE) return rollback();
    }
    // OR IGNORE turns a repeated sign into a successful step that changes no row, so zero changes
    // means the message is already stored. Returning here keeps its events from being inserted a
    // second time. A message with no events still counts as Stored.
    if (sqlite3_changes(m_db) == 0) {
        Exec("ROLLBACK", nullptr);
        return Outcome::Duplicate;
    }
    for (const auto& e : m.events) {
        Statement insert(m_db,
                         "INSERT INTO events(sign, app, client, uid, ver, conf_version, action, level, time, "
                         "v1, v2, v3, v4, v5, v6, v7, v8, value_count, received_at) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        if (!insert.Ok()) return rollback();
        insert.Text(1, sign);
        insert.Text(2, m.app);
        insert.Text(3, m.client);
        insert.Text(4, m.uid);
        insert.Text(5, m.ver);
        insert.Text(6, m.confVersion);
        insert.Text(7, e.action);
        insert.Int(8, e.level);
        insert.Int(9, e.time);
        // Parameters 10 to 17 are v1 to v8 and 18 is value_count, so kMaxValues has to match those
        // eight columns. For the values "a" and "", v1 is "a", v2 is empty text, v3 to v8 are NULL
        // and value_count is 2.
        for (std::size_t i = 0; i < CollectorParser::kMaxValues; ++i) {
            const int index = 10 + static_cast<int>(i);
            if (i < e.values.size()) insert.Text(index, e.values[i]);
            else insert.Null(index);
        }
        insert.Int(18, static_cast<long long>(e.values.size()));
        insert.Int(19, receivedAt);
        if (insert.Step() != SQLITE_DONE) return rollback();
    }
    // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail, so it
    // is rolled back as well.
    if (!Exec("COMMIT", error)) return rollback();
    return Outcome::Stored;
}

CollectorStore::Outcome CollectorStore::StoreInstall(const std::string& sign, const std::string& target,
                                                     const CollectorParser::Install& in, long long receivedAt,
                                                     std::string* error) {
    if (!m_db) {
        DbError(nullptr, error);
        return Outcome::Failed;
    }
    // A single INSERT is atomic by itself, so no explicit transaction is needed. As in StoreTrack,
    // a repeated sign changes no row and is reported as Duplicate.
    Statement insert(m_db,
                     "INSERT OR IGNORE INTO installs(sign, app, device_id, network, country, device_name, os_name, "
                     "os_version, target, received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert.Ok()) {
        DbError(m_db, error);
        return Outcome::Failed;
    }
    insert.Text(1, sign);
    insert.Text(2, in.app);
    insert.Text(3, in.id);
    insert.Text(4, in.network);
    insert.Text(5, in.country);
    insert.Text(6, in.deviceName);
    insert.Text(7, in.osName);
    insert.Text(8, in.osVersion);
    insert.Text(9, target);
    insert.Int(10, receivedAt);
    if (insert.Step() != SQLITE_DONE) {
        DbError(m_db, error);
        return Outcome::Failed;
    }
    return sqlite3_changes(m_db) == 0 ? Outcome::Duplicate : Outcome::Stored;
}

// Clears out first, then appends row by row. If a step fails midway, the rows already read stay in
// out, so the return value must be checked before using them.
bool CollectorStore::Events(std::vector<EventRow>* out, std::string* error) const {
    out->clear();
    Statement select(m_db,
                     "SELECT id, sign, app, client, uid, ver, conf_version, action, level, time, "
                     "v1, v2, v3, v4, v5, v6, v7, v8, value_count, received_at FROM events ORDER BY id");
    if (!select.Ok()) return DbError(m_db, error);
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        EventRow row;
        row.id = select.ColumnInt(0);
        row.sign = select.ColumnText(1);
        row.app = select.ColumnText(2);
        row.client = select.ColumnText(3);
        row.uid = select.ColumnText(4);
        row.ver = select.ColumnText(5);
        row.confVersion = select.ColumnText(6);
        row.action = select.ColumnText(7);
        row.level = select.ColumnInt(8);
        row.time = select.ColumnInt(9);
        // The count restores exactly the values that were sent: with value_count 2, an empty v2 is
        // returned but the NULL v3 is not. The second limit keeps a larger stored count from
        // reading past the value columns. Result columns count from 0 and include id, so v1 is at
        // 10 here just as in the insert.
        const long long count = select.ColumnInt(18);
        for (long long i = 0; i < count && i < static_cast<long long>(CollectorParser::kMaxValues); ++i) {
            row.values.push_back(select.ColumnText(10 + static_cast<int>(i)));
        }
        row.receivedAt = select.ColumnInt(19);
        out->push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) return DbError(m_db, error);
    return true;
}

// Works like Events, but orders by the implicit rowid because the table's key is the text sign.
// The target column is stored but not read back.
bool CollectorStore::Installs(std::vector<InstallRow>* out, std::string* error) const {
    out->clear();
    Statement select(m_db,
                     "SELECT sign, app, device_id, network, country, device_name, os_name, os_version, received_at "
                     "FROM installs ORDER BY rowid");
    if (!select.Ok()) return DbError(m_db, error);
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        InstallRow row;
        row.sign = select.ColumnText(0);
        row.install.app = select.ColumnText(1);
        row.install.id = select.ColumnText(2);
        row.install.network = select.ColumnText(3);
        row.install.country = select.ColumnText(4);
        row.install.deviceName = select.ColumnText(5);
        row.install.osName = select.ColumnText(6);
        row.install.osVersion = select.ColumnText(7);
        row.receivedAt = select.ColumnInt(8);
        out->push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) return DbError(m_db, error);
    return true;
}

// ordered_json keeps the keys in the order they are assigned. An indent of -1 puts everything on
// one line, and line breaks inside values are escaped, so one record stays one line. Invalid UTF-8
// is replaced, where the default handler would throw.
std::string CollectorStore::ToJsonLine(const EventRow& r) {
    nlohmann::ordered_json j;
    j["kind"] = "event";
    j["id"] = r.id;
    j["app"] = r.app;
    j["client"] = r.client;
    j["uid"] = r.uid;
    j["ver"] = r.ver;
    j["confVersion"] = r.confVersion;
    j["action"] = r.action;
    j["level"] = r.level;
    j["time"] = r.time;
    j["values"] = r.values;
    j["receivedAt"] = r.receivedAt;
    j["sign"] = r.sign;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string CollectorStore::ToJsonLine(const InstallRow& r) {
    nlohmann::ordered_json j;
    j["kind"] = "install";
    j["app"] = r.install.app;
    j["id"] = r.install.id;
    j["network"] = r.install.network;
    j["country"] = r.install.country;
    j["deviceName"] = r.install.deviceName;
    j["osName"] = r.install.osName;
    j["osVersion"] = r.install.osVersion;
    j["receivedAt"] = r.receivedAt;
    j["sign"] = r.sign;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
