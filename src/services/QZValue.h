#pragma once
// One value of a tracking event, held as the text it is sent as: integers in decimal,
// floats in their default short form (150 -> "150", 1.5e7 -> "1.5E+07"), doubles in their
// shortest round-trip form, booleans as "True"/"False", texts as they are.
#include <string>

class QZValue {
public:
    QZValue(std::string text) : m_text(std::move(text)) {}
    QZValue(const char* text) : m_text(text ? text : "") {}
    QZValue(int value) : m_text(std::to_string(value)) {}
    QZValue(long value) : m_text(std::to_string(value)) {}
    QZValue(long long value) : m_text(std::to_string(value)) {}
    QZValue(unsigned value) : m_text(std::to_string(value)) {}
    QZValue(unsigned long value) : m_text(std::to_string(value)) {}
    QZValue(unsigned long long value) : m_text(std::to_string(value)) {}
    QZValue(float value);
    QZValue(double value);
    QZValue(bool value) : m_text(value ? "True" : "False") {}

    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};
