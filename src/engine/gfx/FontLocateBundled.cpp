// The web edition's font lookup: the page has no fontconfig, so the game's fonts come with
// it as files (the build bundles them, the Chinese one cut down to the characters the
// game's texts use). Patterns name a family and, after ":", "weight=bold" or "lang=zh-cn".
#include "engine/gfx/FontSet.h"

#include <cstdio>

namespace {

constexpr const char* kFontDir = "/fonts/";

struct Bundled {
    const char* family;
    bool bold;
    const char* file;
};
constexpr Bundled kFonts[] = {
    {FontSet::kLatinFamily, false, "DejaVuSans.ttf"},
    {FontSet::kLatinFamily, true, "DejaVuSans-Bold.ttf"},
    {FontSet::kCjkFamily, false, "wqy-microhei.ttf"},
};

bool Exists(const std::string& path) {
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

}  // namespace

std::optional<FontFile> FontSet::Locate(const std::string& pattern) {
    const std::size_t colon = pattern.find(':');
    std::string family = pattern.substr(0, colon);
    const std::string attributes = colon == std::string::npos ? "" : pattern.substr(colon + 1);
    const bool bold = attributes.find("weight=bold") != std::string::npos;
    if (attributes.find("lang=zh") != std::string::npos) family = kCjkFamily;
    // Generic and unknown families get the Latin font, as fontconfig's best match would.
    bool known = false;
    for (const Bundled& f : kFonts) known = known || SameFamily(f.family, family);
    if (!known) family = kLatinFamily;
    for (const Bundled& f : kFonts) {
        if (!SameFamily(f.family, family) || f.bold != bold) continue;
        const std::string path = std::string(kFontDir) + f.file;
        if (!Exists(path)) return std::nullopt;
        return FontFile{path, 0, f.family};
    }
    // No bold face of that family: its regular one, as fontconfig answers.
    return bold ? Locate(family) : std::nullopt;
}
