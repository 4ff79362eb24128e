/*
 * Keeps prefab builders in an ordered map keyed by full path and looks them up by string view,
 * without a temporary string.
 */
#include "engine/scene/PrefabRegistry.h"

#include "engine/core/Debuger.h"

void PrefabRegistry::Register(std::string path, Builder builder) {
    if (path.empty() || !builder) {
        Debuger::LogError("PrefabRegistry: a prefab needs a path and a builder");
        return;
    }
    m_builders[std::move(path)] = std::move(builder);
}

bool PrefabRegistry::Contains(std::string_view path) const { return m_builders.find(path) != m_builders.end(); }

// The pointer aims into the map: registering the path again replaces the builder behind it, so
// copy the builder before running it.
const PrefabRegistry::Builder* PrefabRegistry::Find(std::string_view path) const {
    auto it = m_builders.find(path);
    return it == m_builders.end() ? nullptr : &it->second;
}

std::string_view PrefabRegistry::LastSegment(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
