#pragma once
// Writes the compact JSON form of the saved record: no blanks, keys in the order given,
// strings escaped to printable ASCII, floats with up to 15 significant digits.
#include <string>
#include <string_view>
#include <vector>

class JsonTextWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);

    void String(std::string_view utf8);
    void Null();
    void Int(int value);
    void Float(float value);
    void Bool(bool value);

    const std::string& Text() const { return m_text; }
    std::string TakeText() { return std::move(m_text); }

    // The number forms on their own (tests and other writers of the same form).
    static std::string FormatFloat(double value);
    static void AppendEscaped(std::string& out, std::string_view utf8);

private:
    void BeforeValue();

    std::string m_text;
    // One entry per open object or array: whether a value has been written in it.
    std::vector<bool> m_hasValue;
    bool m_afterKey = false;
};
