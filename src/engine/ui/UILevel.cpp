/*
 * Converts panel layers to names and back, with the switch as the one list of names that both
 * directions use.
 */
#include "engine/ui/UILevel.h"

std::string_view UILevelName(UILevel level) {
    switch (level) {
        case UILevel::AlwayBottom: return "AlwayBottom";
        case UILevel::Bg: return "Bg";
        case UILevel::AnimationUnderPage: return "AnimationUnderPage";
        case UILevel::Common: return "Common";
        case UILevel::AnimationOnPage: return "AnimationOnPage";
        case UILevel::PopUI: return "PopUI";
        case UILevel::Guide: return "Guide";
        case UILevel::Const: return "Const";
        case UILevel::Toast: return "Toast";
        case UILevel::Forward: return "Forward";
        case UILevel::AlwayTop: return "AlwayTop";
    }
    // Reached only by a value cast from outside the enum.
    return "Common";
}

std::optional<UILevel> UILevelFromName(std::string_view name) {
    for (UILevel level : kAllUILevels) {
        // The match is exact, so "popui" gives nullopt.
        if (UILevelName(level) == name) return level;
    }
    return std::nullopt;
}
