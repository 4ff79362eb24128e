#pragma once
// The tracking collector's database (SQLite). Every message is kept once, keyed by its
// signature, with each of its events as a row; install pings likewise. All values go in
// through bound parameters.
#include "services/CollectorParser.h"

#include <string>
#include <vector>

struct sqlite3;

class CollectorStore {
public:
    CollectorStore();
    ~CollectorStore();
    CollectorStore(const CollectorStore&) = delete;
    CollectorStore& operator=(const CollectorStore&) = delete;

    // Opens or creates the database file and its tables.
    bool Open(const std::string& path, std::string* error);
    // Opens an existing file without changing it (for listing).
    bool OpenReadOnly(const std::string& path, std::string* error);

    enum class Outcome { Stored, Duplicate, Failed };
    Outcome StoreTrack(const std::string& sign, const std::string& body, const CollectorParser::TrackMessage& message,
                       long long receivedAt, std::string* error);
    Outcome StoreInstall(const std::string& sign, const std::string& target, const CollectorParser::Install& install,
                         long long receivedAt, std::string* error);

    struct EventRow {
        long long id = 0;
        std::string sign;
        std::string app, client, uid, ver, confVersion, action;
        long long level = 0;
        long long time = 0;
        std::vector<std::string> values;
        long long receivedAt = 0;
    };
    struct InstallRow {
        std::string sign;
        CollectorParser::Install install;
        long long receivedAt = 0;
    };
    // In the order they arrived.
    bool Events(std::vector<EventRow>* out, std::string* error) const;
    bool Installs(std::vector<InstallRow>* out, std::string* error) const;

    // One JSON object per line, as `collector --list` prints them.
    static std::string ToJsonLine(const EventRow& row);
    static std::string ToJsonLine(const InstallRow& row);

private:
    bool Exec(const char* sql, std::string* error);
    bool CreateTables(std::string* error);
    sqlite3* m_db = nullptr;
};
