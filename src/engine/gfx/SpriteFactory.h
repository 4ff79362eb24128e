#pragma once
// Draws a picture for any sprite name the game asks for, so no image files ship.
//
// The name decides the family (see SpriteName): colour words (English or pinyin: "lvse"
// green, "huise" grey, "lanse" blue, "chengse" orange, ...) make rounded buttons, or flat
// boards with "bg"/"diban"; "close" a close button; "red_dot"/"RedPoint" a dot; "coin",
// "gold", "diamond", "gem"; "bar"/"slider" and "ring" (with "bg" for the track); "arrow",
// "next", "last"; "card" a framed card; animal words a pet face; room furniture
// ("frontdesk", "bathtub", "dresser", "bed", "swimmingpool") a stage picture whose numbers
// choose the stage; "skill"; icon subjects ("setting", "task", "egg", "gift", "clock",
// "shop", "music", "lock", ...); "bg"/"panel"/"frame" a cream panel. Anything else gets a
// deterministic shape and colour from the name's hash.
#include "engine/gfx/PixelImage.h"
#include "engine/gfx/SpriteName.h"

#include <string_view>
#include <utility>

class SpriteFactory {
public:
    // The picture of `name`, painted at width × height pixels. Stretchable families
    // (buttons, boards, bars) fill the area; round pictures sit in its centred square.
    static PixelImage Draw(std::string_view name, int width, int height);

    // The size, in reference pixels, the picture has "at its native size".
    static std::pair<int, int> NativeSize(std::string_view name);

    static constexpr int kMaxSide = 2048;
};
