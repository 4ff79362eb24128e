/*
 * Turns floats and doubles into event text: floats through FloatText::Short, finite doubles
 * through NumberChars::ToChars, NaN and infinite doubles as "0".
 */
#include "services/QZValue.h"

#include "engine/core/NumberChars.h"
#include "numbers/FloatText.h"

#include <charconv>
#include <cmath>

QZValue::QZValue(float value) : m_text(FloatText::Short(value)) {}

QZValue::QZValue(double value) {
    if (!std::isfinite(value)) {
        m_text = "0";
        return;
    }
    char buffer[32];
    const auto result = NumberChars::ToChars(buffer, buffer + sizeof buffer, value);
    m_text.assign(buffer, result.ptr);
}
