/*
 * Turns a sprite name into drawing hints: the name is split into lower-case tokens, searched for a
 * colour word, then tested against the families in a fixed order where the first match wins.
 * Classify drives this through Tokens, Hash and ColourOf, picks the family with the word-list
 * helpers, and leaves through one lambda that lets FinishNumbers fill in stage and variant. Exact
 * token matches serve short or ambiguous words, while substring matches catch words glued
 * together. Nothing is remembered between calls, so a name gives the same traits each time.
 */
#include "engine/gfx/SpriteName.h"

#include <algorithm>
#include <array>
#include <span>
#include <cctype>
#include <utility>

namespace {

// With wholeToken set, the word must equal a token; otherwise it may sit anywhere in the
// lower-case name, so "lanse" is found in "lansediban" while "lan" needs a token of its own.
struct ColourWord {
    const char* word;
    bool wholeToken;  // short pinyin syllables only count as a whole word
    Rgba colour;
};

constexpr Rgba kYellow{255, 204, 70, 255};
constexpr Rgba kGreen{112, 204, 98, 255};
constexpr Rgba kBlue{86, 166, 240, 255};
constexpr Rgba kRed{240, 98, 96, 255};
constexpr Rgba kGrey{172, 178, 190, 255};
constexpr Rgba kOrange{255, 158, 66, 255};
constexpr Rgba kPurple{172, 126, 232, 255};
constexpr Rgba kPink{250, 142, 184, 255};
constexpr Rgba kWhite{250, 248, 244, 255};
constexpr Rgba kBlack{78, 76, 92, 255};
constexpr Rgba kBrown{186, 128, 84, 255};
constexpr Rgba kCyan{84, 208, 220, 255};

// Pink before red ("fenhong"), so the first match in this order wins.
const ColourWord kColourWords[] = {
    {"pink", false, kPink},      {"fenhong", false, kPink},  {"fense", false, kPink},   {"fen", true, kPink},
    {"yellow", false, kYellow},  {"huangse", false, kYellow}, {"huang", true, kYellow},
    {"green", false, kGreen},    {"lvse", false, kGreen},    {"luse", false, kGreen},   {"lv", true, kGreen},
    {"blue", false, kBlue},      {"lanse", false, kBlue},    {"lan", true, kBlue},
    {"red", true, kRed},         {"hongse", false, kRed},    {"hong", true, kRed},
    {"grey", false, kGrey},      {"gray", false, kGrey},     {"huise", false, kGrey},   {"hui", true, kGrey},
    {"orange", false, kOrange},  {"chengse", false, kOrange}, {"cheng", true, kOrange},
    {"purple", false, kPurple},  {"zise", false, kPurple},   {"zi", true, kPurple},
    {"white", false, kWhite},    {"baise", false, kWhite},   {"bai", true, kWhite},
    {"black", false, kBlack},    {"heise", false, kBlack},   {"hei", true, kBlack},
    {"brown", false, kBrown},    {"zongse", false, kBrown},  {"kafei", false, kBrown},
    {"cyan", false, kCyan},      {"qingse", false, kCyan},   {"qing", true, kCyan},
    {"violet", false, kPurple},
};

bool Has(const std::vector<std::string>& tokens, std::string_view word) {
    return std::find(tokens.begin(), tokens.end(), word) != tokens.end();
}

// Exact matches, tried in the order of the name. The result points into `tokens`, so it is valid
// only as long as that vector is alive and unchanged.
const std::string* FindAny(const std::vector<std::string>& tokens, std::span<const char* const> words) {
    for (const auto& t : tokens) {
        for (const char* w : words) {
            if (t == w) return &t;
        }
    }
    return nullptr;
}

// Words may be glued to their stage number ("frontdesk01") or to each other ("rabbitdoll").
// Short words count only at the start of a word, so "carpet" holds no pet and "space" no spa.
std::string FindIn(const std::vector<std::string>& tokens, std::span<const char* const> words) {
    // The word list is the outer loop, so its order decides between several matches, not the
    // position in the name.
    for (const char* w : words) {
        const std::string_view word(w);
        for (const auto& t : tokens) {
            const auto at = t.find(word);
            if (at == std::string::npos) continue;
            // Words of five letters or more may match anywhere in a token; "rabbitdoll" gives
            // "rabbit". The list's word is returned, not the token, so glued extras drop out of
            // the subject.
            if (word.size() > 4 || at == 0) return std::string(word);
        }
    }
    return {};
}

// The first character is enough because Tokens never mixes digits and letters in one token.
bool IsNumber(const std::string& t) { return !t.empty() && std::isdigit(static_cast<unsigned char>(t[0])); }

// The general words stand last, so "pet_dog01" yields "dog" and not "pet".
const char* const kPets[] = {"hamster", "parrot", "rabbit", "bunny", "puppy", "kitten", "panda", "mouse",
                                        "bird", "bear", "fox", "dog", "cat", "pig", "duck", "chick", "frog", "owl",
                                        "pet", "customer", "guest"};
// A longer word must precede the words it starts with: were "bath" ahead of "bathtub", FindIn
// would report "bath" for both.
const char* const kMachines[] = {"frontdesk", "swimmingpool", "bathtub", "dresser", "counter", "desk",
                                            "bed", "pool", "machine", "sofa", "shower", "table", "bath", "tub",
                                            "cashier", "spa"};
// Searched by FindIn for skills and by IconSubject for icons. The two can differ: the token
// "settings" gives "setting" in FindIn, which meets that entry first, but "settings" in
// IconSubject, which wants equality.
const char* const kIcons[] = {
    "setting", "settings", "gear", "shezhi", "task", "renwu", "list", "egg", "gift", "welfare", "fuli", "manager",
    "offline", "clock", "time", "shop", "store", "music", "sound", "voice", "star", "heart", "lock", "info",
    "question", "check", "ok", "plus", "add", "minus", "home", "leaflet", "stats", "chart", "speed", "cola",
    "paper", "bell", "people", "investor", "rich", "ad", "video", "build", "card", "cards", "growup", "upgrade",
    "levelup", "gacha"};

// An icon word as a whole token, or a long one inside glued camel-case words ("OffLine").
std::string IconSubject(const std::vector<std::string>& tokens) {
    for (const auto& t : tokens) {
        for (const char* w : kIcons) {
            if (t == w) return w;
        }
    }
    // Joining undoes the split at capitals: "OffLine" became "off" and "line", and together they
    // read "offline" again. The length limit below keeps short entries such as "ad" from matching
    // inside "shadow".
    std::string joined;
    for (const auto& t : tokens) joined += t;
    for (const char* w : kIcons) {
        if (std::string_view(w).size() > 4 && joined.find(w) != std::string::npos) return w;
    }
    return {};
}

SpriteTraits FinishNumbers(SpriteTraits t, const std::vector<std::string>& tokens) {
    std::vector<int> numbers;
    for (const auto& tok : tokens) {
        // Six digits at most keeps std::stoi within int, so it cannot throw; longer digit runs are
        // ignored as if absent. Leading zeros are harmless: "06" reads as 6.
        if (IsNumber(tok) && tok.size() <= 6) numbers.push_back(std::stoi(tok));
    }
    if (numbers.empty()) return t;
    t.variant = numbers.back();
    if (t.family == SpriteFamily::Machine && numbers.size() >= 2) {
        // "<name>0S_part0P": five parts per stage; the pool counts parts straight through.
        const int s = numbers[numbers.size() - 2];
        const int p = numbers.back();
        // Stage 2, part 1 ("img_bathtub02_part01") gives (2 - 1) * 5 + 1 = 6, following the five
        // parts of stage 1. A stage number of 0 or 1 leaves the part number as it is.
        t.stage = (s <= 1) ? p : (s - 1) * 5 + p;
    } else {
        t.stage = numbers.back();
    }
    // Only the stage is limited to 0..99; variant keeps the full last number.
    t.stage = std::clamp(t.stage, 0, 99);
    return t;
}

}  // namespace

std::vector<std::string> SpriteName::Tokens(std::string_view name) {
    std::vector<std::string> tokens;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) tokens.push_back(std::move(cur));
        cur.clear();
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The cast matters: the <cctype> functions are undefined for negative values, which bytes
        // above 127 can be where char is signed.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c)) {
            flush();
            continue;
        }
        const bool digit = std::isdigit(c) != 0;
        if (!cur.empty()) {
            const bool curDigit = std::isdigit(static_cast<unsigned char>(cur.back())) != 0;
            // Reading name[i - 1] is in range because a non-empty `cur` means the previous
            // character was just added. It comes from `name` since `cur` has already lost its
            // capitals.
            const unsigned char prev = static_cast<unsigned char>(name[i - 1]);
            // Only a lower-to-upper step splits, so "BtnSkill" becomes two tokens but "UISprite"
            // stays "uisprite", the form the blank list in Classify expects.
            const bool camel = std::isupper(c) && std::islower(prev);
            if (digit != curDigit || camel) flush();
        }
        cur.push_back(static_cast<char>(std::tolower(c)));
    }
    flush();
    return tokens;
}

// Case is folded here too, so direct callers get the same value for "RedPoint" and "redpoint".
// Unsigned overflow wraps, and the result depends only on the text; changing a constant changes
// the hash-based pictures.
std::uint64_t SpriteName::Hash(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
        h *= 1099511628211ull;
    }
    // Final avalanche so names that differ in one letter get unrelated pictures.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

// Both arguments must come from the same name: `tokens` serves the whole-word entries and `lower`
// the substring entries.
std::optional<Rgba> SpriteName::ColourOf(const std::vector<std::string>& tokens, const std::string& lower) {
    // Table order settles overlaps: "fenhongse" contains both "fenhong" and "hongse" and comes out
    // pink because that entry is earlier.
    for (const auto& cw : kColourWords) {
        if (cw.wholeToken ? Has(tokens, cw.word) : lower.find(cw.word) != std::string::npos) return cw.colour;
    }
    // "redpoint", "redbtn": red glued to a word.
    for (const auto& t : tokens) {
        // rfind with position 0 tests for a prefix only. It runs after the table, so a full colour
        // word elsewhere in the name beats a glued "red".
        if (t.rfind("red", 0) == 0) return kRed;
    }
    return std::nullopt;
}

SpriteTraits SpriteName::Classify(std::string_view name) {
    SpriteTraits t;
    std::string lower;
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    const auto tokens = Tokens(name);
    t.hash = Hash(lower);
    t.colour = ColourOf(tokens, lower);

    // The family has to be stored before FinishNumbers runs, since machines count stages
    // differently. The lambda returns a copy of `t`, so track and direction must be set before it
    // is called.
    auto set = [&](SpriteFamily f, std::string subject = {}) {
        t.family = f;
        t.subject = std::move(subject);
        return FinishNumbers(t, tokens);
    };
    const bool isButton = Has(tokens, "btn") || Has(tokens, "button") || Has(tokens, "anniu");
    const bool isIconPrefix = Has(tokens, "icon") || Has(tokens, "ico") || Has(tokens, "tubiao");
    t.button = isButton;

    // Plain white only when the name says nothing else ("white", "UISprite", "mask").
    const bool onlyBlank = std::all_of(tokens.begin(), tokens.end(), [](const std::string& tok) {
        // Numbers do not count as content, so "white01" is still blank. "UISprite" appears here as
        // a single token.
        static const std::array<const char*, 9> blank{"white", "blank", "uisprite", "mask", "null", "none", "pure", "img", "sprite"};
        return IsNumber(tok) || std::any_of(blank.begin(), blank.end(), [&](const char* w) { return tok == w; });
    });
    // This must come before the colour tests: "white" is also a colour word and would otherwise
    // end as a Button. Names without a letter or digit have no tokens and land here too.
    if (tokens.empty() || onlyBlank) return set(SpriteFamily::Blank);
    // Tested ahead of colour and button words, so "btn_close_red" is a Close sprite that still
    // carries its red.
    if (FindAny(tokens, std::array{"close", "guanbi", "x", "cancel"})) return set(SpriteFamily::Close);
    // A bare "red" counts as a dot. Any colour word together with a dot word does as well, so
    // "green_dot" takes this family with green in `colour`.
    if (lower.find("reddot") != std::string::npos || lower.find("redpoint") != std::string::npos ||
        lower.find("hongdian") != std::string::npos || lower == "red" ||
        (t.colour && FindAny(tokens, std::array{"dot", "point", "dian"})))
        return set(SpriteFamily::RedDot);
    // "img_card_vonta4_dog06" becomes a Card with subject "dog" and stage 6. Button and icon names
    // are let through, so "icon_card" reaches IconSubject and becomes an Icon of "card".
    if ((Has(tokens, "card") || Has(tokens, "kapai") || Has(tokens, "jigsaw")) && !isButton && !isIconPrefix) {
        // The subject of a card is its animal, or empty for an item card.
        return set(SpriteFamily::Card, FindIn(tokens, kPets));
    }
    // Furniture is tried before animals, so a name with both, such as "pet_bath01", is a Machine.
    // Buttons skip both tests and are judged by the later rules.
    if (const std::string m = FindIn(tokens, kMachines); !m.empty() && !isButton) return set(SpriteFamily::Machine, m);
    if (const std::string p = FindIn(tokens, kPets); !p.empty() && !isButton) return set(SpriteFamily::Pet, p);
    if (FindAny(tokens, std::array{"diamond", "gem", "zuanshi", "zuan", "crystal"})) return set(SpriteFamily::Diamond);
    if (FindAny(tokens, std::array{"coin", "gold", "golden", "jinbi", "money", "coins"})) return set(SpriteFamily::Coin);
    // Must precede the board test, because a bar's background also says "bg": "bar_bg" is a Bar
    // with track set, not a Panel.
    if (FindAny(tokens, std::array{"bar", "slider", "progress", "jindu", "hp"})) {
        t.track = Has(tokens, "bg") || Has(tokens, "back") || Has(tokens, "track") || Has(tokens, "di");
        return set(SpriteFamily::Bar);
    }
    if (FindAny(tokens, std::array{"ring", "circle", "loading", "yuan", "round", "schedule", "cooldown", "cd"})) {
        t.track = Has(tokens, "bg") || Has(tokens, "back") || Has(tokens, "track");
        return set(SpriteFamily::Ring);
    }
    // "up" and "down" are not enough to make an arrow; they only turn one already named so. "next"
    // and "right" keep the default direction, Right, while "btn_back" gives a left arrow with
    // `button` set.
    if (FindAny(tokens, std::array{"arrow", "jiantou", "next", "last", "prev", "back", "left", "right"})) {
        if (FindAny(tokens, std::array{"left", "last", "prev", "back", "zuo"})) t.direction = ArrowDirection::Left;
        else if (FindAny(tokens, std::array{"up", "shang"})) t.direction = ArrowDirection::Up;
        else if (FindAny(tokens, std::array{"down", "xia"})) t.direction = ArrowDirection::Down;
        return set(SpriteFamily::Arrow);
    }
    // "BtnSkill2_cola" gives subject "cola" and stage 2; the subject stays empty when no icon word
    // is found.
    if (Has(tokens, "skill") || Has(tokens, "jineng")) {
        return set(SpriteFamily::Skill, FindIn(tokens, kIcons));
    }
    // The extra substring test catches "diban" glued to a colour, as in "lansediban", which is one
    // token.
    const bool isBoard = FindAny(tokens, std::array{"bg", "panel", "frame", "diban", "kuang", "board", "window",
                                                    "popup", "dialog", "tanchuang", "di", "tab", "page"}) != nullptr ||
                         lower.find("diban") != std::string::npos;
    // Board words separate a Plate from a Button: "bg_lansediban" is a blue Plate, "btn_lvse" a
    // green Button.
    if (t.colour && isBoard && !isButton) return set(SpriteFamily::Plate);
    // A coloured icon name without a button word passes on, so "icon_red_gift" becomes an Icon of
    // "gift" and keeps its colour.
    if (t.colour && (isButton || !isIconPrefix)) return set(SpriteFamily::Button);
    if (FindAny(tokens, std::array{"badge", "tag", "level", "num", "count", "number"})) return set(SpriteFamily::Badge);
    // Known subjects beat the plain board below: "task_panel" is an Icon of "task", not a Panel.
    if (std::string s = IconSubject(tokens); !s.empty()) return set(SpriteFamily::Icon, s);
    if (isBoard) return set(SpriteFamily::Panel);
    // What remains has no known subject: first uncoloured buttons, then icons with an empty
    // subject, then everything else.
    if (isButton) return set(SpriteFamily::Button);
    if (isIconPrefix) return set(SpriteFamily::Icon);
    return set(SpriteFamily::Generic);
}
