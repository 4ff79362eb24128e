#pragma once
// Reads what a sprite name asks for. Names come from the game's atlases ("btn_lvse",
// "img_card_vonta4_dog06", "img_bathtub02_part01", "bg_lansediban", "RedPoint") and mix
// English, pinyin colour words, camel case and stage numbers; this turns one into a family,
// a colour, a subject word and a stage so the factory can draw it.
#include "engine/gfx/GfxTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class SpriteFamily {
    Blank,    // plain white, for tinted rectangles
    Close,    // round close button with a cross
    RedDot,   // attention dot
    Coin,
    Diamond,
    Button,   // rounded button in a colour
    Plate,    // flat coloured board (tabs, language buttons)
    Panel,    // cream rounded card for panel backgrounds
    Bar,      // progress bar fill or track
    Ring,     // progress ring
    Arrow,
    Card,     // card frame with an icon
    Pet,      // animal face
    Machine,  // room furniture by stage
    Skill,    // round skill icon
    Icon,     // round icon of a known subject
    Badge,    // small round plate for numbers and levels
    Generic,  // anything else: a deterministic shape from the hash
};

enum class ArrowDirection { Left, Right, Up, Down };

struct SpriteTraits {
    SpriteFamily family = SpriteFamily::Generic;
    std::optional<Rgba> colour;   // from a colour word in the name
    std::string subject;          // the word that decides the picture ("dog", "bathtub", "setting")
    int stage = 0;                // 1.. from the numbers in the name, 0 without numbers
    int variant = 0;              // the last number in the name
    bool track = false;           // a bar's or ring's background rather than its fill
    bool button = false;          // the name says button ("btn", "button"): icons get a round plate
    ArrowDirection direction = ArrowDirection::Right;
    std::uint64_t hash = 0;       // of the lower-case name
};

class SpriteName {
public:
    static SpriteTraits Classify(std::string_view name);

    // Lower-case words and numbers: "BtnSkill2_cola" -> btn, skill, 2, cola.
    static std::vector<std::string> Tokens(std::string_view name);
    static std::uint64_t Hash(std::string_view text);
    static std::optional<Rgba> ColourOf(const std::vector<std::string>& tokens, const std::string& lower);
};
