/*
 * Builds compact JSON in one growing string: the writer places commas, quotes and escapes, while
 * the caller supplies the nesting. Key and the value methods first pass through BeforeValue, which
 * looks at a stack with one flag per open container to decide whether a comma is due. The order of
 * calls is the caller's duty: a Begin needs its matching End, and inside an object a Key must come
 * before its value. The two static helpers keep no state and also work without a writer.
 */
#include "player/JsonTextWriter.h"

#include "engine/core/NumberChars.h"
#include "engine/core/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendUnit(std::string& out, std::uint32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

void AppendCodePoint(std::string& out, std::uint32_t cp) {
    if (cp >= 0x10000) {  // outside the basic plane: a UTF-16 surrogate pair
        // U+1F600 leaves 0xF600 here; its high ten bits, 0x3D, give D83D and its low ten bits,
        // 0x200, give DE00.
        cp -= 0x10000;
        AppendUnit(out, 0xD800 + (cp >> 10));
        AppendUnit(out, 0xDC00 + (cp & 0x3FF));
    } else {
        AppendUnit(out, cp);
    }
}

}  // namespace

void JsonTextWriter::BeforeValue() {
    // Key has already placed the comma for its pair, so the value that follows must add none.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_hasValue.empty()) {
        // The first entry of a container just sets the flag; later ones put a comma first. At the
        // top level the stack is empty and nothing is added.
        if (m_hasValue.back()) m_text += ',';
        m_hasValue.back() = true;
    }
}

void JsonTextWriter::BeginObject() {
    BeforeValue();
    m_text += '{';
    // Pushed after BeforeValue has marked the parent, so the new flag belongs to this object
    // alone.
    m_hasValue.push_back(false);
}

void JsonTextWriter::EndObject() {
    m_text += '}';
    // Returns to the parent, whose flag was set when this object began. Without a matching Begin
    // the stack would be empty, and pop_back on it is undefined.
    m_hasValue.pop_back();
}

void JsonTextWriter::BeginArray() {
    BeforeValue();
    m_text += '[';
    m_hasValue.push_back(false);
}

void JsonTextWriter::EndArray() {
    m_text += ']';
    m_hasValue.pop_back();
}

void JsonTextWriter::Key(std::string_view name) {
    BeforeValue();
    AppendEscaped(m_text, name);
    m_text += ':';
    m_afterKey = true;
}

void JsonTextWriter::String(std::string_view utf8) {
    BeforeValue();
    AppendEscaped(m_text, utf8);
}

void JsonTextWriter::Null() {
    BeforeValue();
    m_text += "null";
}

void JsonTextWriter::Int(int value) {
    BeforeValue();
    char buffer[16];
    const auto result = NumberChars::ToChars(buffer, buffer + sizeof buffer, value);
    m_text.append(buffer, result.ptr);
}

void JsonTextWriter::Float(float value) {
    BeforeValue();
    m_text += FormatFloat(value);
}

void JsonTextWriter::Bool(bool value) {
    BeforeValue();
    m_text += value ? "true" : "false";
}

std::string JsonTextWriter::FormatFloat(double value) {
    // The shortest general form with 15 significant digits, exponent as "E+20"/"E-05";
    // a result without "." or "E" gets ".0" so that it reads back as a float.
    char buffer[32];
    // A float arrives widened to double, so 0.1f gives 0.100000001490116; fifteen digits are more
    // than the nine a float needs to read back unchanged.
    const auto result = NumberChars::ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    bool hasPointOrExponent = false;
    for (char& c : text) {
        if (c == 'e') c = 'E';
        if (c == '.' || c == 'E') hasPointOrExponent = true;
    }
    // 5 becomes 5.0, while 1E+20 stays as it is.
    if (!hasPointOrExponent) text += ".0";
    return text;
}

void JsonTextWriter::AppendEscaped(std::string& out, std::string_view utf8) {
    out += '"';
    for (std::size_t i = 0; i < utf8.size();) {
        // Most of a record is plain printable ASCII: such a run is copied in one piece.
        std::size_t plainEnd = i;
        while (plainEnd < utf8.size()) {
            const auto b = static_cast<unsigned char>(utf8[plainEnd]);
            if (b < 32 || b > 126 || b == '"' || b == '\\') break;
            ++plainEnd;
        }
        out.append(utf8.data() + i, plainEnd - i);
        i = plainEnd;
        if (i == utf8.size()) break;
        const char c = utf8[i];
        switch (c) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            case '\f': out += "\\f"; ++i; continue;
            case '\b': out += "\\b"; ++i; continue;
            default: break;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte <= 126) {
            out += c;
            ++i;
        } else if (byte < 0x80) {
            AppendUnit(out, byte);
            ++i;
        } else {
            // Malformed bytes become U+FFFD, as a replacing UTF-8 decoder gives them.
            std::size_t length = 1;
            AppendCodePoint(out, Utf8::Next(utf8, i, length));
            i += length;
        }
    }
    out += '"';
}
