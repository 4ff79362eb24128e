/*
 * Hands out sprites as a sprite name plus an atlas name, after checking the name against a cached
 * atlas. The first request for a type passes its path to the current loader, and the result stays
 * cached until ClearCache or SetLoader; a failed load or a refused name is logged and yields an
 * empty sprite.
 */
#include "engine/ui/UGUIAtlas.h"

#include "engine/core/Debuger.h"

namespace {

std::optional<UiSpriteAtlas> LoadProcedural(const std::string& path) {
    UiSpriteAtlas atlas;
    atlas.path = path;
    atlas.holdsEveryName = true;
    return atlas;
}

}  // namespace

std::map<UGUIAtlas::AtlasType, UiSpriteAtlas>& UGUIAtlas::Cache() {
    // Allocated and never freed, so it is still usable while other static objects are destroyed at
    // exit.
    static auto* cache = new std::map<AtlasType, UiSpriteAtlas>();
    return *cache;
}

UGUIAtlas::AtlasLoader& UGUIAtlas::Loader() {
    static auto* loader = new AtlasLoader(LoadProcedural);
    return *loader;
}

std::string_view UGUIAtlas::TypeName(AtlasType type) {
    switch (type) {
        case AtlasType::Game: return "Game";
        case AtlasType::Common: return "Common";
        case AtlasType::Card: return "Card";
    }
    return "Game";
}

std::string UGUIAtlas::ResourcePath(AtlasType type) { return "UI/Atlas/" + std::string(TypeName(type)); }

UiSprite UGUIAtlas::GetSprite(AtlasType type, const std::string& spriteName) {
    auto& cache = Cache();
    auto it = cache.find(type);
    if (it == cache.end()) {
        const std::string path = ResourcePath(type);
        std::optional<UiSpriteAtlas> atlas = Loader() ? Loader()(path) : std::nullopt;
        if (!atlas) {
            Debuger::LogError("UGUIAtlas: cannot load the atlas " + path);
            return {};
        }
        it = cache.emplace(type, std::move(*atlas)).first;
    }
    const UiSpriteAtlas& atlas = it->second;
    // An empty name is refused even by an atlas that holds every name.
    if (spriteName.empty() || (!atlas.holdsEveryName && !atlas.names.count(spriteName))) {
        Debuger::LogWarning("UGUIAtlas: no sprite \"" + spriteName + "\" in " + atlas.path);
        return {};
    }
    return UiSprite{spriteName, std::string(TypeName(type)), 0.0f, 0.0f, nullptr};
}

void UGUIAtlas::SetLoader(AtlasLoader loader) {
    Loader() = loader ? std::move(loader) : AtlasLoader(LoadProcedural);
    // The cached atlases came from the previous loader, so they must go with it.
    ClearCache();
}

void UGUIAtlas::ClearCache() { Cache().clear(); }

bool UGUIAtlas::IsCached(AtlasType type) { return Cache().count(type) != 0; }
