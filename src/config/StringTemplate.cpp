#include "config/StringTemplate.h"

#include "config/ConfigData.h"

const char* StringTemplate::TableName() { return "StringTemplate"; }

// The data file also carries a `role` column (where each text is shown); it documents the
// table for translators and is not part of the row.
void StringTemplate::Build(std::vector<StringTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "strings.csv", [](const CsvTable& t, std::size_t i) {
        StringTemplate row;
        row.key = t.Text(i, "key");
        row.chinese = t.Text(i, "chinese");
        row.english = t.Text(i, "english");
        return row;
    });
}
