// The desktop's font lookup: fontconfig.
#include "engine/gfx/FontSet.h"

#include <fontconfig/fontconfig.h>

namespace {

// The index runs until fontconfig reports no further value, because a font can carry its family
// name several times, for instance once per language.
bool Offers(FcPattern* match, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FontSet::SameFamily(reinterpret_cast<const char*>(name), family)) return true;
    }
    return false;
}

}  // namespace

std::optional<FontFile> FontSet::Locate(const std::string& pattern) {
    if (!FcInit()) return std::nullopt;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return std::nullopt;
    // Both substitutions have to run before FcFontMatch: they apply the configured aliases and
    // fill in defaults for what the pattern leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return std::nullopt;
    std::optional<FontFile> found;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FontFile f;
        // The strings fontconfig hands out belong to the match, so they are copied into the
        // FontFile before FcPatternDestroy frees them.
        f.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &f.index);
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family) {
            f.family = reinterpret_cast<const char*>(family);
        }
        // Keep the requested family's name when the match offers it under several names.
        const std::string wanted = pattern.substr(0, pattern.find(':'));
        // A pattern such as ":weight=bold" has no family part; wanted is then empty and the
        // matched name stays.
        if (!wanted.empty() && Offers(match, wanted)) f.family = wanted;
        found = f;
    }
    FcPatternDestroy(match);
    return found;
}

