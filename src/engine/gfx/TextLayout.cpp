/*
 * Breaks label text into lines that fit a width, using a caller-supplied measuring function. Wrap
 * splits at newlines and passes each paragraph to WrapParagraph, which cuts it into units with
 * Units and fills lines greedily. Units are views into the caller's text, while the finished lines
 * own their strings. With no positive width, paragraphs become lines unchanged.
 */
#include "engine/gfx/TextLayout.h"

#include "engine/core/Utf8.h"

namespace {

enum class UnitKind { Space, Word, Cjk };

// `text` points into the paragraph given to Units, so that buffer must outlive the unit.
struct Unit {
    std::string_view text;
    UnitKind kind;
};

bool NoLineStart(char32_t cp) {
    switch (cp) {
        case U'，': case U'。': case U'！': case U'？': case U'、': case U'；': case U'：': case U'）': case U'」':
        case U'』': case U'》': case U'…': case U',': case U'.': case U'!': case U'?': case U')': case U':': case U';':
            return true;
        default: return false;
    }
}

// Words, runs of spaces and single CJK characters; closing punctuation sticks to what
// precedes it.
std::vector<Unit> Units(std::string_view s) {
    std::vector<Unit> units;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t len = 1;
        const char32_t cp = Utf8::Next(s, i, len);
        const std::size_t start = i;
        if (cp == U' ' || cp == U'\t') {
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
            units.push_back({s.substr(start, i - start), UnitKind::Space});
            continue;
        }
        if (Utf8::BreaksFreely(cp) && !NoLineStart(cp)) {
            i += len;
            units.push_back({s.substr(start, len), UnitKind::Cjk});
        } else if (NoLineStart(cp) && !units.empty() && units.back().kind != UnitKind::Space) {
            // The mark is joined by lengthening the previous view, which works because units are
            // adjacent slices of the same buffer: "你好，" gives "你" and "好，". After a space or at
            // the start there is nothing to join, and the mark begins a Word.
            i += len;
            Unit& prev = units.back();
            prev.text = s.substr(static_cast<std::size_t>(prev.text.data() - s.data()), i - static_cast<std::size_t>(prev.text.data() - s.data()));
        } else {
            while (i < s.size()) {
                const char32_t c = Utf8::Next(s, i, len);
                // Closing marks do not end a word even if they break freely, so "Hello," stays one
                // unit.
                if (c == U' ' || c == U'\t' || (Utf8::BreaksFreely(c) && !NoLineStart(c))) break;
                i += len;
            }
            // Guarantees progress; the outer loop would not end if nothing were consumed.
            if (i == start) i += len;
            units.push_back({s.substr(start, i - start), UnitKind::Word});
        }
    }
    return units;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

void WrapParagraph(std::string_view para, float maxWidth, const TextLayout::Measure& measure, std::vector<TextLine>& out) {
    // `out` already holds earlier paragraphs, so the count is needed to tell whether this one
    // added a line.
    const std::size_t before = out.size();
    std::string line;
    auto flush = [&] {
        std::string t = TrimRight(line);
        out.push_back({t, measure(t)});
        line.clear();
    };
    for (const Unit& u : Units(para)) {
        if (u.kind == UnitKind::Space && line.empty()) continue;  // no leading spaces on a wrapped line
        std::string candidate = line;
        candidate.append(u.text);
        // Trailing spaces are left out of the measurement, so they cannot push a word that fits
        // onto the next line.
        if (measure(TrimRight(candidate)) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        // Trimmed, the candidate equals the current line, so a space gets here when that line is
        // already too wide, as with one character wider than maxWidth.
        if (u.kind == UnitKind::Space) {
            flush();
            continue;
        }
        if (!TrimRight(line).empty()) flush();
        // A unit wider than a whole line: break it between characters.
        std::string_view rest = u.text;
        while (!rest.empty()) {
            std::size_t take = 0;
            while (take < rest.size()) {
                std::size_t len = 1;
                Utf8::Next(rest, take, len);
                std::string test = line;
                test.append(rest.substr(0, take + len));
                // The first character is taken whatever its width, otherwise a very narrow box
                // would loop forever. With 10-wide characters and maxWidth 25, "abcdef" gives "ab"
                // and "cd", and "ef" stays in `line` for the next unit to join.
                if (take > 0 && measure(test) > maxWidth) break;
                take += len;
            }
            line.append(rest.substr(0, take));
            rest.remove_prefix(take);
            if (!rest.empty()) flush();
        }
    }
    if (!TrimRight(line).empty() || out.size() == before) flush();  // an empty paragraph is one empty line
}

}  // namespace

std::vector<TextLine> TextLayout::Wrap(std::string_view text, float maxWidth, const Measure& measure) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view para = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Drops the carriage return of a CRLF ending so it is neither measured nor drawn.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (maxWidth <= 0) {
            std::string t(para);
            lines.push_back({t, measure(t)});
        } else {
            WrapParagraph(para, maxWidth, measure, lines);
        }
        // Checked after the paragraph is added, so there is at least one line, and "a\n" gives "a"
        // and an empty line.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}
