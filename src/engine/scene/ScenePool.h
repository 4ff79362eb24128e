#pragma once
// Scene objects kept for reuse, keyed by asset name (the node's name, so pooled nodes must
// not be renamed). Free instances stay where they are, inactive; instances destroyed
// meanwhile simply drop out of the pool.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Node;
class SceneManager;

class ScenePool {
public:
    static constexpr std::string_view kPrefabFolder = "Prefabs/";
    static constexpr std::string_view kMissingAsset = "资源缺失！";

    explicit ScenePool(SceneManager& scene) : m_scene(scene) {}

    // The most recently returned free instance named `name`, made active; otherwise a new
    // instance of "Prefabs/" + name, named name. Nothing (and the error "资源缺失！") when
    // there is no such asset.
    Node* Take(std::string_view name);
    // Deactivates the node and keeps it free under its name. Giving back a node that is
    // already free changes nothing.
    void GiveBack(Node* node);
    std::size_t FreeCount(std::string_view name) const;

private:
    using FreeList = std::vector<std::weak_ptr<Node>>;

    SceneManager& m_scene;
    std::map<std::string, FreeList, std::less<>> m_free;
    std::map<std::string, std::size_t, std::less<>> m_made;  // instances made per name
};
