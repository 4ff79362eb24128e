#include "engine/scene/ScenePool.h"

#include "engine/core/Debuger.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

Node* ScenePool::Take(std::string_view name) {
    const auto it = m_free.find(name);
    if (it != m_free.end()) {
        FreeList& list = it->second;
        while (!list.empty()) {
            const std::shared_ptr<Node> node = list.back().lock();
            list.pop_back();
            if (!node || node->IsDestroyPending()) continue;
            node->SetActive(true);
            return node.get();
        }
    }
    Node* created = m_scene.Instantiate(std::string(kPrefabFolder) + std::string(name));
    if (!created) {
        Debuger::LogError(kMissingAsset);
        return nullptr;
    }
    created->SetName(std::string(name));
    // Room in the free list for every instance there is, made now while the pool grows
    // anyway: giving them back later never has to grow it in the middle of play.
    auto made = m_made.find(name);
    if (made == m_made.end()) made = m_made.emplace(std::string(name), 0).first;
    auto list = m_free.find(name);
    if (list == m_free.end()) list = m_free.emplace(std::string(name), FreeList{}).first;
    const std::size_t all = ++made->second;
    if (list->second.capacity() < all) list->second.reserve(std::max(all, 2 * list->second.capacity()));
    return created;
}

void ScenePool::GiveBack(Node* node) {
    if (!node) return;
    FreeList& list = m_free[node->Name()];
    for (const auto& weak : list) {
        if (weak.lock().get() == node) return;  // handing one object out twice would share it
    }
    node->SetActive(false);
    list.push_back(node->WeakRef());
}

std::size_t ScenePool::FreeCount(std::string_view name) const {
    const auto it = m_free.find(name);
    if (it == m_free.end()) return 0;
    std::size_t count = 0;
    for (const auto& weak : it->second) {
        const std::shared_ptr<Node> node = weak.lock();
        if (node && !node->IsDestroyPending()) ++count;
    }
    return count;
}
