#pragma once
// Text forms of a registered table for the dump tool: CSV (RFC 4180, LF line ends) and a
// JSON array of objects. Floats are written exactly as held (the shortest fixed-point text
// that reads back as the same float), integers plain, booleans true/false, absent texts
// empty: a dump loaded back (TableFiles) gives the very same table.
#include "config/TableRegistry.h"

#include <string>

class TableDump {
public:
    static std::string Csv(const TableInfo& table);
    static std::string Json(const TableInfo& table);

    // One cell as CSV writes it before quoting.
    static std::string CellText(const TableCell& cell);
    // Quotes a CSV field when it holds a comma, quote, CR or LF, doubling inner quotes.
    static std::string CsvField(const std::string& text);
};
