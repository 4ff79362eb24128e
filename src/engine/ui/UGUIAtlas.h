#pragma once
// Sprite lookup by atlas. On first use of an atlas type the atlas resource
// "UI/Atlas/" + the type's name is loaded and cached; later lookups use the cache. Since
// the renderer draws sprites procedurally from their names, the default loader yields an
// atlas that holds every name; a loader that lists names (tests, asset checks) refuses
// the others with a warning and an empty sprite.
#include "engine/ui/UiSprite.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

struct UiSpriteAtlas {
    std::string path;
    bool holdsEveryName = true;
    std::set<std::string> names;  // used when holdsEveryName is false
};

class UGUIAtlas {
public:
    enum class AtlasType : int { Game = 0, Common = 1, Card = 2 };
    // nullopt: the atlas could not be loaded (not cached, so a later lookup tries again).
    using AtlasLoader = std::function<std::optional<UiSpriteAtlas>(const std::string& path)>;

    static UiSprite GetSprite(AtlasType type, const std::string& spriteName);
    static std::string_view TypeName(AtlasType type);
    static std::string ResourcePath(AtlasType type);

    // Replaces the loader and empties the cache; nullptr restores the default loader.
    static void SetLoader(AtlasLoader loader);
    static void ClearCache();
    static bool IsCached(AtlasType type);

private:
    static std::map<AtlasType, UiSpriteAtlas>& Cache();
    static AtlasLoader& Loader();
};
