#pragma once
// Finds the texts a player would see shrunk or cut: every visible text of a UI tree that
// does not fit its box at its own size, measured with the real fonts as the renderer sets
// them for an output of a given size (a small window sets its texts in few pixels, where
// glyphs are relatively wider than at the reference size).
#include "engine/ui/UiCanvasScaler.h"

#include <string>
#include <vector>

class TextRenderer;
class UiNode;

struct TextOverflow {
    std::string path;
    std::string text;
    // What the text needs (its width on one line, its height as laid out in the box) and
    // what its box gives, in reference pixels.
    float width = 0.0f;
    float height = 0.0f;
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
};

class TextFitCheck {
public:
    explicit TextFitCheck(TextRenderer& text) : m_text(text) {}

    // The overflowing texts under `root` (itself included), in tree order, for an output of
    // outputWidth x outputHeight pixels laid out by `scaler` (its window size is replaced).
    std::vector<TextOverflow> Find(const UiNode& root, UiCanvasScaler scaler, float outputWidth, float outputHeight);
    // How many visible texts the last Find measured.
    int Checked() const { return m_checked; }

private:
    void Visit(const UiNode& node, float alpha, std::vector<TextOverflow>& out);

    TextRenderer& m_text;
    float m_scale = 1.0f;
    int m_checked = 0;
};
