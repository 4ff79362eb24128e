/*
 * Picks the font files for Latin and Chinese text and hands out opened SDL_ttf fonts from a cache.
 * Open has to succeed first: it starts SDL_ttf and fills the Latin, bold and CJK file records that
 * Get reads. Get opens a face on a cache miss and shares it afterwards, and NeedsCjk goes through
 * Get to compare which characters the two faces cover.
 */
#include "engine/gfx/FontSet.h"

#include "engine/core/Debuger.h"
#include "engine/core/Utf8.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <utility>

bool FontSet::SameFamily(std::string a, std::string b) {
    auto lower = [](std::string& s) {
        // tolower is undefined for negative values, so the bytes above 127 in a UTF-8 name go
        // through unsigned char.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    lower(a);
    lower(b);
    return a == b;
}

void FontSet::Closer::operator()(_TTF_Font* font) const {
    if (font) TTF_CloseFont(font);
}

FontSet::FontSet(std::string latinFamily, std::string cjkFamily)
    : m_latinFamily(std::move(latinFamily)), m_cjkFamily(std::move(cjkFamily)) {}

FontSet::~FontSet() {
    // Cached fonts have to be closed while SDL_ttf is still running, so the cache is emptied
    // before TTF_Quit.
    m_fonts.Clear();
    if (m_ttfOpen) TTF_Quit();
}

FontFile FontSet::Resolve(const std::string& family, const std::string& fallbackPattern, const char* purpose) {
    // A lookup can answer with a best match although the family is missing, so the returned name
    // decides whether it counts as installed.
    if (auto f = Locate(family); f && SameFamily(f->family, family)) return *f;
    std::optional<FontFile> fallback = Locate(fallbackPattern);
    if (!fallback) fallback = Locate("sans-serif");
    if (!fallback) return {};
    Debuger::LogWarning("fonts: \"" + family + "\" is not installed; " + purpose + " uses \"" + fallback->family +
                        "\" (" + fallback->path + ")");
    return *fallback;
}

bool FontSet::Open(std::string& error) {
    if (!m_ttfOpen) {
        if (TTF_Init() != 0) {
            error = std::string("SDL_ttf: ") + TTF_GetError();
            return false;
        }
        m_ttfOpen = true;
    }
    m_latin = Resolve(m_latinFamily, "sans-serif", "Latin text");
    m_cjk = Resolve(m_cjkFamily, ":lang=zh-cn", "Chinese text");
    // The name check rejects a bold face that belongs to some other family.
    if (auto bold = Locate(m_latin.family + ":weight=bold"); bold && SameFamily(bold->family, m_latin.family)) {
        m_latinBold = *bold;
    }
    if (m_latin.path.empty() && m_cjk.path.empty()) {
        error = "no font is installed (fonts-dejavu-core and fonts-wqy-microhei provide the game's fonts)";
        return false;
    }
    // With one family found, both slots share its file, and the equal paths make NeedsCjk return
    // early.
    if (m_latin.path.empty()) m_latin = m_cjk;
    if (m_cjk.path.empty()) m_cjk = m_latin;
    if (!Get(false, 16, false, 0) || !Get(true, 16, false, 0)) {
        error = std::string("cannot open the fonts: ") + TTF_GetError();
        return false;
    }
    return true;
}

std::shared_ptr<_TTF_Font> FontSet::Get(bool cjk, int pixels, bool bold, int outline) {
    // The limits keep the key's fields apart: pixels up to 512 fit bits 0 to 9 and outline up to
    // 64 fits bits 20 to 26, below bold at bit 39 and cjk at bit 40.
    pixels = std::clamp(pixels, 1, 512);
    outline = std::clamp(outline, 0, 64);
    const std::uint64_t key = (std::uint64_t{cjk} << 40) | (std::uint64_t{bold} << 39) |
                              (static_cast<std::uint64_t>(outline) << 20) | static_cast<std::uint64_t>(pixels);
    if (FontPtr* hit = m_fonts.Find(key)) return *hit;
    // A real bold face where one exists; otherwise SDL_ttf emboldens the regular one.
    const bool realBold = bold && !cjk && !m_latinBold.path.empty();
    const FontFile& file = cjk ? m_cjk : (realBold ? m_latinBold : m_latin);
    if (file.path.empty()) return nullptr;
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixels, file.index);
    if (!font) {
        Debuger::LogError("fonts: cannot open " + file.path + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Style and outline are set on the shared font object itself, which is why both are part of
    // the key.
    if (bold && !realBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    return m_fonts.Put(key, FontPtr(font, Closer{}));
}

bool FontSet::NeedsCjk(std::string_view text) {
    bool asciiOnly = true;
    for (char c : text) asciiOnly = asciiOnly && static_cast<unsigned char>(c) < 0x80;
    if (asciiOnly || m_cjk.path == m_latin.path) return false;
    const FontPtr latin = Get(false, 16, false, 0);
    const FontPtr cjk = Get(true, 16, false, 0);
    if (!latin || !cjk) return false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        const char32_t cp = Utf8::Next(text, i, len);
        i += len;
        if (cp < 0x80) continue;
        if (!TTF_GlyphIsProvided32(latin.get(), cp) && TTF_GlyphIsProvided32(cjk.get(), cp)) return true;
    }
    return false;
}
