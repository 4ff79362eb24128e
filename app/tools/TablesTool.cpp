// pawlor-tools tables: lists the compiled-in tables and dumps one as CSV or JSON.
#include "config/TableDump.h"
#include "config/TableRegistry.h"
#include "tools/ToolRegistry.h"

#include <iostream>
#include <memory>

namespace {

// Setup attaches both subcommands to the app it is given, and CLI11 runs the chosen callback once
// parsing succeeds. ListTables and DumpTable read TableRegistry and write to stdout, so output can
// be piped. Failure travels as an exception carrying the exit code, with its message on stderr.
void ListTables() {
    for (const TableInfo& table : TableRegistry::All()) std::cout << table.name << ' ' << table.rowCount() << '\n';
}

void DumpTable(const std::string& name, bool json) {
    const TableInfo* table = TableRegistry::Find(name);
    if (!table) {
        std::cerr << "tables: unknown table \"" << name << "\" (pawlor-tools tables list shows the names)\n";
        // Thrown before anything reaches stdout, so a mistyped name leaves a redirected file
        // empty.
        throw CLI::RuntimeError(kToolExitBadInput);
    }
    std::cout << (json ? TableDump::Json(*table) : TableDump::Csv(*table));
}

void Setup(CLI::App& app) {
    app.require_subcommand(1);
    app.add_subcommand("list", "print each table's name and row count, one \"NAME COUNT\" per line")
        ->callback(ListTables);

    CLI::App* dump = app.add_subcommand(
        "dump",
        "print one table: CSV (RFC 4180, LF line ends) with a header of the column names in declared order, "
        "then one line per row in row order, the shape that sim --tables and pawlor --tables read back; floats exactly as held (the shortest fixed-point text that reads back as the same float), booleans true/false, absent texts empty");
    // Parsing happens after Setup has returned, and the options write through references; the
    // callback's captured pointers keep both values alive until then.
    auto name = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    dump->add_option("NAME", *name, "table name, e.g. MainPriceTemplate")->required()->type_name("");
    dump->add_flag("--json", *json, "print a JSON array of objects instead (numbers as numbers, same digits)");
    dump->callback([name, json] { DumpTable(*name, *json); });
}

const ToolRegistry::Add kTablesTool("tables", "list and dump the compiled-in tables", Setup);

}  // namespace
