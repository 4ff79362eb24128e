#pragma once
// A parsed table file: a header line naming the columns, then one record per row, every
// record as wide as the header. Cells are read by column name and converted with checks;
// a bad cell throws CsvReader::Error naming the file, line and column.
#include "config/CsvReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CsvTable {
public:
    static CsvTable Parse(std::string_view text, std::string name);

    std::size_t RowCount() const { return m_rows.size(); }
    const std::vector<std::string>& Header() const { return m_header; }

    const std::string& Text(std::size_t row, std::string_view column) const;
    std::int32_t Int(std::size_t row, std::string_view column) const;
    float Float(std::size_t row, std::string_view column) const;  // nearest float to the decimal
    bool Bool(std::size_t row, std::string_view column) const;    // true/false or 1/0

private:
    CsvTable(std::string name, std::vector<CsvRecord> records);
    std::size_t ColumnIndex(std::string_view column) const;
    [[noreturn]] void Fail(std::size_t row, std::string_view column, const std::string& what) const;

    std::string m_name;
    std::vector<std::string> m_header;
    std::vector<CsvRecord> m_rows;
};
