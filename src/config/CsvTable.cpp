/*
 * Checks parsed CSV records once, when the table is built, and then serves cells by row and column
 * name. The typed getters all go through Text, convert with NumberText and hand a rejected value
 * to Fail, which adds file, line and column to the error.
 */
#include "config/CsvTable.h"

#include "config/NumberText.h"

#include <algorithm>

CsvTable CsvTable::Parse(std::string_view text, std::string name) {
    // Parsing comes first because it still needs the name, which the next line moves away.
    auto records = CsvReader::Parse(text, name);
    return CsvTable(std::move(name), std::move(records));
}

CsvTable::CsvTable(std::string name, std::vector<CsvRecord> records) : m_name(std::move(name)) {
    if (records.empty()) throw CsvReader::Error(m_name + ": no header line");
    m_header = std::move(records.front().fields);
    for (std::size_t i = 0; i < m_header.size(); ++i) {
        // Searches only the columns before i, so a name repeated at column 3 is caught there and
        // not matched with itself.
        if (std::find(m_header.begin(), m_header.begin() + i, m_header[i]) != m_header.begin() + i)
            throw CsvReader::Error(m_name + ":1: column " + m_header[i] + " appears twice");
    }
    for (std::size_t i = 1; i < records.size(); ++i) {
        // Equal width is what lets Text index fields with a header position unchecked. A blank
        // line has one field, so it's refused in a table with more columns.
        if (records[i].fields.size() != m_header.size()) {
            throw CsvReader::Error(m_name + ":" + std::to_string(records[i].line) + ": " +
                                   std::to_string(records[i].fields.size()) + " fields, the header has " +
                                   std::to_string(m_header.size()));
        }
        m_rows.push_back(std::move(records[i]));
    }
}

std::size_t CsvTable::ColumnIndex(std::string_view column) const {
    // A linear search on every cell read; names must match exactly, including case.
    auto it = std::find(m_header.begin(), m_header.end(), column);
    if (it == m_header.end()) throw CsvReader::Error(m_name + ": no column " + std::string(column));
    return static_cast<std::size_t>(it - m_header.begin());
}

void CsvTable::Fail(std::size_t row, std::string_view column, const std::string& what) const {
    // Indexes the row unchecked, since the getters have already passed Text's range check. The
    // line comes from the record, because quoted line breaks make it differ from the row number.
    throw CsvReader::Error(m_name + ":" + std::to_string(m_rows[row].line) + ": column " +
                           std::string(column) + ": " + what);
}

const std::string& CsvTable::Text(std::size_t row, std::string_view column) const {
    if (row >= m_rows.size()) throw CsvReader::Error(m_name + ": no row " + std::to_string(row));
    return m_rows[row].fields[ColumnIndex(column)];
}

std::int32_t CsvTable::Int(std::size_t row, std::string_view column) const {
    const std::string& text = Text(row, column);
    auto value = NumberText::ParseInt(text);
    if (!value) Fail(row, column, "\"" + text + "\" is not a 32-bit integer");
    return *value;
}

float CsvTable::Float(std::size_t row, std::string_view column) const {
    const std::string& text = Text(row, column);
    auto value = NumberText::ParseFloat(text);
    if (!value) Fail(row, column, "\"" + text + "\" is not a finite 32-bit float");
    return *value;
}

bool CsvTable::Bool(std::size_t row, std::string_view column) const {
    const std::string& text = Text(row, column);
    auto value = NumberText::ParseBool(text);
    if (!value) Fail(row, column, "\"" + text + "\" is not true, false, 1 or 0");
    return *value;
}
