/*
 * Writes a registered table as CSV or JSON text. Both forms take their cells from the table's rows
 * and turn numbers and booleans into text through CellText, so a value reads the same in either.
 * They differ in how they protect texts: CsvField quotes where needed, while JsonString leaves the
 * escaping to the JSON library.
 */
#include "config/TableDump.h"

#include "numbers/FloatText.h"

#include <nlohmann/json.hpp>

namespace {

std::string JsonString(const std::string& text) {
    // Replacement keeps the dump going should a text ever hold invalid UTF-8.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonValue(const TableCell& cell) {
    if (const auto* text = std::get_if<std::string>(&cell)) return JsonString(*text);
    return TableDump::CellText(cell);  // numbers and booleans are already valid JSON
}

}  // namespace

std::string TableDump::CellText(const TableCell& cell) {
    struct Visitor {
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return FloatText::Exact(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
    };
    return std::visit(Visitor{}, cell);
}

std::string TableDump::CsvField(const std::string& text) {
    // A field without special characters goes out unchanged; one holding say "hi" is written as
    // "say ""hi""".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string TableDump::Csv(const TableInfo& table) {
    std::string out;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (i) out += ',';
        out += CsvField(table.columns[i].name);
    }
    out += '\n';
    for (const auto& row : table.rows()) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) out += ',';
            out += CsvField(CellText(row[i]));
        }
        out += '\n';
    }
    return out;
}

std::string TableDump::Json(const TableInfo& table) {
    std::string out = "[";
    bool firstRow = true;
    for (const auto& row : table.rows()) {
        // The comma goes in front of every row but the first, so none trails after the last. A
        // table without rows comes out as [] on one line.
        out += firstRow ? "\n  {" : ",\n  {";
        firstRow = false;
        // Stops at the shorter of row and columns, because each value needs a column name for its
        // member.
        for (std::size_t i = 0; i < row.size() && i < table.columns.size(); ++i) {
            if (i) out += ", ";
            out += JsonString(table.columns[i].name) + ": " + JsonValue(row[i]);
        }
        out += "}";
    }
    out += firstRow ? "]\n" : "\n]\n";
    return out;
}
