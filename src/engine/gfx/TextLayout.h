#pragma once
// Line breaking for labels: explicit newlines, then greedy wrapping within a width at
// spaces and between CJK characters (which need no spaces). A word wider than the line is
// broken between characters; closing punctuation never starts a line.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TextLine {
    std::string text;
    float width = 0.0f;
};

class TextLayout {
public:
    using Measure = std::function<float(std::string_view)>;

    // maxWidth <= 0 only splits at newlines.
    static std::vector<TextLine> Wrap(std::string_view text, float maxWidth, const Measure& measure);
};
