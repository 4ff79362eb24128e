#pragma once
// A small RFC 4180 reader for the embedded table files: comma-separated fields, fields in
// double quotes may hold commas, quotes (doubled) and line breaks; records end in LF or
// CRLF. Malformed text is refused with the file name and line, never half-read.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct CsvRecord {
    int line = 0;  // line where the record begins, from 1
    std::vector<std::string> fields;
    std::vector<int> columns;  // column (from 1, in bytes) where each field begins
};

class CsvReader {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
        // A syntax error of the text also says where and what, apart from the message.
        Error(const std::string& message, int line, int column, std::string reason)
            : std::runtime_error(message), m_line(line), m_column(column), m_reason(std::move(reason)) {}
        int Line() const { return m_line; }      // 0 when not known
        int Column() const { return m_column; }  // 0 when not known
        const std::string& Reason() const { return m_reason; }

    private:
        int m_line = 0;
        int m_column = 0;
        std::string m_reason;
    };

    // Every record of `text`; `name` only labels the error messages ("name:line: ...").
    static std::vector<CsvRecord> Parse(std::string_view text, std::string_view name);
};
