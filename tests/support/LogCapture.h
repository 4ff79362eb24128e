/*
 * Hooks a listener into Debuger for the object's lifetime and copies each reported line with its
 * level for later queries.
 */
#pragma once
// Collects the log lines written while it lives; tests check exact texts with it.
#include "engine/core/Debuger.h"

#include <algorithm>
#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture() {
        m_handle = Debuger::AddListener([this](LogLevel level, std::string_view text) {
            m_lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { Debuger::RemoveListener(m_handle); }
    // The listener captures this, so a copy would receive no lines and would remove the original's
    // handle when destroyed.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return m_lines; }
    // Case-sensitive substring match within a single line; empty text matches once anything is
    // captured.
    bool Contains(std::string_view text) const {
        return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line& l) { return l.text.find(text) != std::string::npos; });
    }
    void Clear() { m_lines.clear(); }

private:
    int m_handle = 0;
    std::vector<Line> m_lines;
};
