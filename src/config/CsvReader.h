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
};

class CsvReader {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Every record of `text`; `name` only labels the error messages ("name:line: ...").
    static std::vector<CsvRecord> Parse(std::string_view text, std::string_view name);
};
