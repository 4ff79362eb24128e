/*
 * Decides whether a cached resource is still current and records its version after a fetch. Create
 * makes the single manager and starts loading the version file; when the content arrives,
 * ReadVersionFile fills list. CurrentVersion looks there and then in the ResVersionTemplate rows,
 * and both CheakVersion and SaveResVersion build on its answer. The first compares it with the
 * version stored under saveName, the second stores it there.
 */
#include "shell/ResVersionManager.h"

#include "config/ResVersionTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/store/KeyValueStore.h"
#include "shell/ResManager.h"
#include "shell/ResVersionFile.h"

namespace {

std::unique_ptr<ResVersionManager>& Manager() {
    static std::unique_ptr<ResVersionManager> manager;
    return manager;
}

}  // namespace

ResVersionManager* ResVersionManager::Create() {
    if (!Manager()) {
        Manager().reset(new ResVersionManager());
        Manager()->Start();
    }
    return Manager().get();
}

ResVersionManager* ResVersionManager::Inst() { return Manager().get(); }
void ResVersionManager::Destroy() { Manager().reset(); }

void ResVersionManager::Start() {
    // The callback may run after Destroy. Its raw this is used only if the weak pointer still
    // locks, and m_alive dies with the manager.
    std::weak_ptr<bool> alive = m_alive;
    ResManager::LoadRes(
        ResManager::ResVsersionName, ResManager::ResType::Bytes,
        [this, alive](const ResManager::ResContent& content) {
            if (alive.lock()) ReadVersionFile(content.data);
        },
        nullptr, [] { Debuger::LogWarning("the resource version file could not be loaded; shipped versions apply"); },
        false);
}

bool ResVersionManager::ReadVersionFile(const std::string& bytes) {
    ResVersionFile::Pairs pairs;
    std::string error;
    if (!ResVersionFile::Read(bytes, &pairs, &error)) {
        Debuger::LogError("the resource version file is malformed (" + error + "); shipped versions apply");
        return false;
    }
    // Cleared only after a successful parse, so a malformed file leaves the earlier table in
    // place. If a key occurs twice, its last pair wins.
    list.clear();
    for (auto& [key, version] : pairs) list[key] = version;
    Debuger::Log("resource versions: " + std::to_string(list.size()) + " read");
    return true;
}

// Works without a manager too: the lookup then goes straight to the shipped rows. Callers must
// test found, since a missing resource also returns a string.
std::string ResVersionManager::CurrentVersion(const std::string& pathName, bool* found) {
    if (ResVersionManager* m = Inst()) {
        if (auto it = m->list.find(pathName); it != m->list.end()) {
            *found = true;
            return it->second;
        }
    }
    if (const ResVersionTemplate* row = ResVersionTemplate::Tem(pathName)) {
        *found = true;
        return row->version;
    }
    *found = false;
    return {};
}

bool ResVersionManager::CheakVersion(const std::string& saveName, const std::string& pathName) {
    ResVersionManager* m = Inst();
    // With no manager or no version list there is nothing newer to compare with, so the cached
    // copy counts as current, even if the shipped rows name another version.
    if (!m || m->list.empty()) return true;
    bool found = false;
    const std::string current = CurrentVersion(pathName, &found);
    // Without a defined version nothing can match: the file is fetched again.
    return found && KeyValueStore::Shared().GetString(saveName, "") == current;
}

// Stores the version that is current at the time of this call, so call it once the file itself has
// been fetched.
void ResVersionManager::SaveResVersion(const std::string& saveName, const std::string& pathName) {
    bool found = false;
    const std::string version = CurrentVersion(pathName, &found);
    if (!found) {
        Debuger::Log("resource " + pathName + " has no version; none is recorded");
        return;
    }
    KeyValueStore& store = KeyValueStore::Shared();
    store.SetString(saveName, version);
    store.Save();
}
