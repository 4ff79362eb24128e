/*
 * Checks line wrapping, repair of broken UTF-8 and a cache that drops what was used longest ago.
 * Wrapping is measured with a made-up font of ten pixels per character, so a width of 40 means
 * four characters, and Lines keeps only the text of each wrapped line.
 */
#include "engine/gfx/LruCache.h"
#include "engine/gfx/TextLayout.h"
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ten pixels per character, whatever its script: easy to reason about.
float TenPerChar(std::string_view s) {
    float w = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = 1;
        // Next reports the byte length through len, so a three-byte character such as 升 adds ten
        // pixels once, not three times.
        Utf8::Next(s, i, len);
        i += len;
        w += 10;
    }
    return w;
}

std::vector<std::string> Lines(std::string_view text, float width) {
    std::vector<std::string> out;
    for (const auto& l : TextLayout::Wrap(text, width, TenPerChar)) out.push_back(l.text);
    return out;
}

using L = std::vector<std::string>;

}  // namespace

TEST(TextLayout, WrapsAtSpacesBetweenCjkAndInsideOverlongWords) {
    // Eleven characters fill 110 pixels exactly and still fit; the space at the break belongs to
    // neither line.
    EXPECT_EQ(Lines("hello world foo", 110), (L{"hello world", "foo"}));
    // A width of 0 turns wrapping off.
    EXPECT_EQ(Lines("hello world foo", 0), (L{"hello world foo"}));
    EXPECT_EQ(Lines("升级房间到五级", 40), (L{"升级房间", "到五级"}));
    EXPECT_EQ(Lines("Price: 12", 60), (L{"Price:", "12"}));
    EXPECT_EQ(Lines("abcdefghij", 40), (L{"abcd", "efgh", "ij"}));
    EXPECT_EQ(Lines("one\ntwo", 500), (L{"one", "two"}));
    EXPECT_EQ(Lines("", 100), (L{""}));
    EXPECT_EQ(Lines("a\n\nb", 100), (L{"a", "", "b"}));
}

TEST(TextLayout, ClosingPunctuationNeverStartsALine) {
    // Four characters fit; the comma stays with the word before it.
    EXPECT_EQ(Lines("等级提升，收入", 40), (L{"等级提", "升，收入"}));
}

TEST(Utf8, BrokenSequencesBecomeReplacementCharacters) {
    EXPECT_EQ(Utf8::Sanitize("ok"), "ok");
    EXPECT_EQ(Utf8::Sanitize("中文"), "中文");
    EXPECT_EQ(Utf8::Sanitize("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    // Each stray byte gets its own replacement character, so two bytes give two.
    EXPECT_EQ(Utf8::Sanitize("\xE4\xB8"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // truncated at the end
    EXPECT_EQ(Utf8::Sanitize("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong slash
    EXPECT_EQ(Lines("ab\xFF", 100).size(), 1u);
}

TEST(LruCache, DropsTheLeastRecentlyUsed) {
    LruCache<int, std::string> cache(2);
    cache.Put(1, "a");
    cache.Put(2, "b");
    ASSERT_NE(cache.Find(1), nullptr);  // 1 is now the most recent
    cache.Put(3, "c");
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Find(2), nullptr);
    EXPECT_EQ(*cache.Find(1), "a");
    // The lookup above made 1 the newest, so shrinking drops 3 at once.
    cache.SetCapacity(1);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_NE(cache.Find(1), nullptr);
}
