#pragma once
// Prefabs by asset path ("Prefabs/Customer01"): each is a builder that fills a fresh root
// node with the children and components the game expects. The root is named after the last
// path segment; life-cycle calls start once the builder has finished.
#include <functional>
#include <map>
#include <string>
#include <string_view>

class Node;

class PrefabRegistry {
public:
    using Builder = std::function<void(Node& root)>;

    // A later registration of the same path replaces the earlier one.
    void Register(std::string path, Builder builder);
    bool Contains(std::string_view path) const;
    const Builder* Find(std::string_view path) const;
    std::size_t Count() const { return m_builders.size(); }

    // "Prefabs/Rooms/Customer01" → "Customer01".
    static std::string_view LastSegment(std::string_view path);

private:
    std::map<std::string, Builder, std::less<>> m_builders;
};
