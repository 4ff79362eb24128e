#pragma once
// Every compiled-in table by name, with its columns in declared order and its rows as typed
// cells: what the table dump tool prints and what tests walk over.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

enum class ColumnType { Text, Int, Float, Bool };

// The cell of one column of one row; the alternative matches the column's ColumnType.
using TableCell = std::variant<std::string, std::int32_t, float, bool>;

struct TableColumn {
    std::string name;
    ColumnType type = ColumnType::Text;
};

struct TableInfo {
    std::string name;
    std::vector<TableColumn> columns;  // `key` first
    std::function<std::size_t()> rowCount;                      // builds the table if needed
    std::function<std::vector<std::vector<TableCell>>()> rows;  // in row order
    // Puts these rows in place of the table's (cells in column order, each of its column's
    // type, keys unique); see TemplateTable::Replace for when that is allowed.
    std::function<void(const std::vector<std::vector<TableCell>>&)> replace;
};

class TableRegistry {
public:
    // All tables in a fixed order.
    static const std::vector<TableInfo>& All();
    // The table called `name` (exact, case-sensitive), or nullptr.
    static const TableInfo* Find(std::string_view name);
};

const char* ColumnTypeName(ColumnType type);  // "text", "int", "float", "bool"
