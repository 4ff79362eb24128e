#pragma once
// A sprite is a name record: the renderer draws every picture procedurally from its
// name. `atlas` tells which atlas it came from ("Game", "Common", "Card"; empty for a
// loose sprite). A zero size means the sprite has no native size of its own. A sprite made
// from a picture in memory (a video frame) carries that picture and is drawn from it.
#include "engine/ui/UiTexture.h"

#include <memory>
#include <string>

struct UiSprite {
    std::string name;
    std::string atlas;
    float width = 0.0f;
    float height = 0.0f;
    std::shared_ptr<const UiTexture> texture;

    bool IsEmpty() const { return name.empty() && !texture; }
    bool operator==(const UiSprite&) const = default;
};
