#pragma once
// The table of current resource versions: the downloaded version file when it has
// arrived, else the shipped ResVersionTemplate rows. A cached file's version is kept in
// the store under its cache name.
#include <map>
#include <memory>
#include <string>

class ResVersionManager {
public:
    std::map<std::string, std::string> list;  // key -> version, from the version file

    // Creates the manager, which asks the downloader for the version file.
    static ResVersionManager* Create();
    static ResVersionManager* Inst();
    static void Destroy();

    // The current version of a resource: the table first, then the shipped rows.
    static std::string CurrentVersion(const std::string& pathName, bool* found);
    static bool CheakVersion(const std::string& saveName, const std::string& pathName);
    static void SaveResVersion(const std::string& saveName, const std::string& pathName);

    // Reads a version file into the table; false (the table unchanged) when it is malformed.
    bool ReadVersionFile(const std::string& bytes);

private:
    ResVersionManager() = default;
    void Start();
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
