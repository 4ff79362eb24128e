/*
 * Turns CSV text into records in one forward pass with a single cursor. Parse makes a temporary
 * parser whose loop reads records until the text ends; within a record, the first character of
 * each field picks the plain or the quoted reader. Both readers stop at the comma or line end
 * without consuming it, so the record loop decides whether another field follows. The cursor, line
 * number and line start must move together, because errors take their place from them.
 */
#include "config/CsvReader.h"

namespace {

class Parser {
public:
    Parser(std::string_view text, std::string_view name) : m_text(text), m_name(name) {
        // Moving the line start along with the cursor keeps the first field at column 1.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_pos = m_lineStart = 3;  // editors may prepend a BOM
    }

    std::vector<CsvRecord> Run() {
        // A line end at the very end adds no record, while a blank line gives a record with one
        // empty field.
        std::vector<CsvRecord> records;
        while (m_pos < m_text.size()) records.push_back(ReadRecord());
        return records;
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const { Fail(line, Column(), what); }
    [[noreturn]] void Fail(int line, int column, const std::string& what) const {
        throw CsvReader::Error(std::string(m_name) + ":" + std::to_string(line) + ": " + what, line, column, what);
    }

    // Column of the cursor on its line, from 1, in bytes.
    int Column() const { return static_cast<int>(m_pos - m_lineStart) + 1; }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return m_text[m_pos]; }

    // Consumes a line end at the cursor; true when there was one.
    bool EatLineEnd() {
        if (Peek() == '\n') {
            ++m_pos;
            ++m_line;
            m_lineStart = m_pos;
            return true;
        }
        if (Peek() == '\r') {
            if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n') {
                m_pos += 2;
                ++m_line;
                m_lineStart = m_pos;
                return true;
            }
            Fail(m_line, "carriage return without line feed");
        }
        return false;
    }

    CsvRecord ReadRecord() {
        CsvRecord record;
        record.line = m_line;
        for (;;) {
            record.columns.push_back(Column());
            // The end test comes first because Peek needs a character: after "a," the cursor is at
            // the end and the record gets a second, empty field.
            record.fields.push_back(AtEnd() || Peek() != '"' ? ReadPlain() : ReadQuoted());
            if (AtEnd() || EatLineEnd()) return record;
            ++m_pos;  // the comma that ended the field
        }
    }

    std::string ReadPlain() {
        const std::size_t start = m_pos;
        while (!AtEnd() && Peek() != ',' && Peek() != '\n' && Peek() != '\r') {
            if (Peek() == '"') Fail(m_line, "quote inside an unquoted field");
            ++m_pos;
        }
        return std::string(m_text.substr(start, m_pos - start));
    }

    std::string ReadQuoted() {
        const int startLine = m_line;
        // Kept because a missing closing quote is noticed only at the end of the text, far from
        // where the field began.
        const int startColumn = Column();
        ++m_pos;  // opening quote
        std::string field;
        for (;;) {
            if (AtEnd()) Fail(startLine, startColumn, "quoted field is not closed");
            const char c = Peek();
            ++m_pos;
            if (c == '"') {
                // A doubled quote stands for one: "a""b" in quotes reads as a"b.
                if (!AtEnd() && Peek() == '"') {
                    field += '"';
                    ++m_pos;
                    continue;
                }
                if (!AtEnd() && Peek() != ',' && Peek() != '\n' && Peek() != '\r')
                    Fail(m_line, "text after the closing quote of a field");
                return field;
            }
            // Line breaks stay in the field but still count, so later records report their true
            // line.
            if (c == '\n') {
                ++m_line;
                m_lineStart = m_pos;
            }
            field += c;
        }
    }

    std::string_view m_text;
    std::string_view m_name;
    std::size_t m_pos = 0;
    std::size_t m_lineStart = 0;
    int m_line = 1;
};

}  // namespace

std::vector<CsvRecord> CsvReader::Parse(std::string_view text, std::string_view name) {
    return Parser(text, name).Run();
}
