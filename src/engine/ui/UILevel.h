#pragma once
// Panel layers, back to front. A panel on a higher layer is drawn over and receives
// touches before those below; within a layer, later panels lie over earlier ones.
#include <array>
#include <optional>
#include <string_view>

enum class UILevel : int {
    AlwayBottom = -3,
    Bg = -2,
    AnimationUnderPage = -1,
    Common = 0,
    AnimationOnPage = 1,
    PopUI = 2,
    Guide = 3,
    Const = 4,
    Toast = 5,
    Forward = 6,
    AlwayTop = 7,
};

inline constexpr std::array<UILevel, 11> kAllUILevels = {
    UILevel::AlwayBottom, UILevel::Bg,    UILevel::AnimationUnderPage, UILevel::Common,
    UILevel::AnimationOnPage, UILevel::PopUI, UILevel::Guide, UILevel::Const,
    UILevel::Toast, UILevel::Forward, UILevel::AlwayTop};

// "Common", "PopUI", … (the enumerator's name).
std::string_view UILevelName(UILevel level);
std::optional<UILevel> UILevelFromName(std::string_view name);
