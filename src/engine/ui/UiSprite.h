#pragma once
// A sprite is a name record: the renderer draws every picture procedurally from its
// name. `atlas` tells which atlas it came from ("Game", "Common", "Card"; empty for a
// loose sprite). A zero size means the sprite has no native size of its own.
#include <string>

struct UiSprite {
    std::string name;
    std::string atlas;
    float width = 0.0f;
    float height = 0.0f;

    bool IsEmpty() const { return name.empty(); }
    bool operator==(const UiSprite&) const = default;
};
