// The table files: the RFC 4180 reader and the typed cell reads on top of it. A text is
// read whole or refused with CsvReader::Error; what is read must survive writing it out
// again.
#include "fuzz/FuzzEntry.h"

#include "config/CsvReader.h"
#include "config/CsvTable.h"

#include <string>

namespace {

// Every field quoted, so any field text writes back unambiguously.
std::string WriteCsv(const std::vector<CsvRecord>& records) {
    std::string out;
    for (const auto& record : records) {
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            if (i) out += ',';
            out += '"';
            for (char c : record.fields[i]) {
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        }
        out += '\n';
    }
    return out;
}

void CheckRecords(std::string_view input) {
    std::vector<CsvRecord> records;
    try {
        records = CsvReader::Parse(input, "fuzz.csv");
    } catch (const CsvReader::Error&) {
        return;
    }
    int previousLine = 0;
    for (const auto& record : records) {
        PAWLOR_FUZZ_CHECK(record.line > previousLine, "record lines do not increase");
        PAWLOR_FUZZ_CHECK(!record.fields.empty(), "a record without fields");
        previousLine = record.line;
    }
    const std::string written = WriteCsv(records);
    std::vector<CsvRecord> again;
    try {
        again = CsvReader::Parse(written, "written.csv");
    } catch (const CsvReader::Error& e) {
        Fuzz::Fail(std::string("records written back are refused: ") + e.what());
    }
    PAWLOR_FUZZ_CHECK(again.size() == records.size(), "writing the records back changed their number");
    for (std::size_t i = 0; i < records.size(); ++i) {
        PAWLOR_FUZZ_CHECK(again[i].fields == records[i].fields, "writing the records back changed a field");
    }
}

void CheckTable(std::string_view input) {
    try {
        const CsvTable table = CsvTable::Parse(input, "fuzz.csv");
        // The first cells are enough for the conversions; every refused cell costs an
        // exception, and a wide table would make each run slow.
        std::size_t cells = 0;
        for (std::size_t row = 0; row < table.RowCount() && cells < 64; ++row) {
            for (const auto& column : table.Header()) {
                if (++cells > 64) break;
                (void)table.Text(row, column);
                try { (void)table.Int(row, column); } catch (const CsvReader::Error&) {}
                try { (void)table.Float(row, column); } catch (const CsvReader::Error&) {}
                try { (void)table.Bool(row, column); } catch (const CsvReader::Error&) {}
            }
            try { (void)table.Text(row, "no such column"); } catch (const CsvReader::Error&) {}
        }
        if (table.RowCount() == 0 && !table.Header().empty()) {
            try { (void)table.Text(0, table.Header()[0]); } catch (const CsvReader::Error&) {}
        }
    } catch (const CsvReader::Error&) {
    }
}

}  // namespace

PAWLOR_FUZZ_ENTRY(csv, input) {
    CheckRecords(input);
    CheckTable(input);
}
