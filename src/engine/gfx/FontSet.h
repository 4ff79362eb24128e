#pragma once
// The fonts of the game: DejaVu Sans for Latin text and WenQuanYi Micro Hei for Chinese,
// found through fontconfig. A missing family falls back to whatever installed font
// fontconfig offers (with one log line saying so). Fonts are opened per pixel size,
// weight and outline width, keeping the most recently used ones.
#include "engine/gfx/LruCache.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct _TTF_Font;

struct FontFile {
    std::string path;
    int index = 0;
    std::string family;
};

class FontSet {
public:
    static constexpr const char* kLatinFamily = "DejaVu Sans";
    static constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";

    // The families to look for; the defaults are the game's fonts.
    explicit FontSet(std::string latinFamily = kLatinFamily, std::string cjkFamily = kCjkFamily);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Finds the font files and opens a first size of each; false with `error` when no
    // usable font exists at all.
    bool Open(std::string& error);

    // nullptr only when the face cannot be opened at that size. Shared, so a font in use
    // outlives its eviction from the cache.
    std::shared_ptr<_TTF_Font> Get(bool cjk, int pixels, bool bold, int outline);
    // True when some character of `text` is missing from the Latin font but present in
    // the CJK one: such text is set entirely in the CJK font, which has Latin letters too.
    bool NeedsCjk(std::string_view text);

    const FontFile& Latin() const { return m_latin; }
    const FontFile& Cjk() const { return m_cjk; }

    // Asks fontconfig for `pattern` (the web edition: its bundled fonts); nullopt when it
    // offers no file at all.
    static std::optional<FontFile> Locate(const std::string& pattern);
    // Family names compared as fontconfig does, ignoring case.
    static bool SameFamily(std::string a, std::string b);

private:
    struct Closer {
        void operator()(_TTF_Font* font) const;
    };
    using FontPtr = std::shared_ptr<_TTF_Font>;

    FontFile Resolve(const std::string& family, const std::string& fallbackPattern, const char* purpose);

    std::string m_latinFamily;
    std::string m_cjkFamily;
    FontFile m_latin;
    FontFile m_latinBold;
    FontFile m_cjk;
    bool m_ttfOpen = false;
    LruCache<std::uint64_t, FontPtr> m_fonts{48};
};
