/*
 * Replaces compiled tables with the CSV files of a directory, in three steps. Read parses and
 * types each file into a Staged without touching the registry, CheckAll then tests the staged
 * tables together with the compiled ones they refer to, and only afterwards does Load hand the
 * rows over. An error found while reading or checking is therefore thrown before the first table
 * is replaced. Messages carry file, line and column, which is why Staged keeps positions beside
 * the cells.
 */
#include "config/TableFiles.h"

#include "config/CsvReader.h"
#include "config/NumberText.h"
#include "config/TableDump.h"
#include "config/TableRegistry.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Builds messages such as "MissionTemplate.csv:4:1: missing key". Callers rely on it not
// returning: the code after a failed check goes on to use the value that was checked.
[[noreturn]] void Fail(const std::string& path, int line, int column, const std::string& what) {
    throw TableFiles::Error(path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
}

// One table file, read and typed but not yet in place.
struct Staged {
    // Points at the registry's own entry; Load later matches tables by this address, not by name.
    const TableInfo* info = nullptr;
    std::string path;
    // cells, lines and columns run in parallel: index r means the same row in all three, and
    // columns[r][c] is the place in the file of cells[r][c].
    std::vector<std::vector<TableCell>> cells;  // in the table's column order
    std::vector<int> lines;                     // line of each row
    std::vector<std::vector<int>> columns;      // column of each cell, in the table's column order
    // Used to report something that is absent, such as a missing room or key, where no existing
    // row can be pointed at.
    int endLine = 1;                            // the line after the last row
};

std::string ColumnList(const TableInfo& info) {
    std::string out;
    for (const TableColumn& c : info.columns) out += (out.empty() ? "" : ",") + c.name;
    return out;
}

const char* Expected(ColumnType type) {
    switch (type) {
        case ColumnType::Int: return "a 32-bit integer";
        case ColumnType::Float: return "a finite 32-bit float (such as 12.5)";
        case ColumnType::Bool: return "true, false, 1 or 0";
        case ColumnType::Text: return "a text";
    }
    return "a text";
}

// nullopt means the text does not fit the type. A text column takes anything, even an empty field,
// but an empty field in a number or boolean column is refused.
std::optional<TableCell> Typed(ColumnType type, const std::string& text) {
    switch (type) {
        case ColumnType::Text: return TableCell(text);
        case ColumnType::Int:
            if (auto v = NumberText::ParseInt(text)) return TableCell(*v);
            return std::nullopt;
        case ColumnType::Float:
            if (auto v = NumberText::ParseFloat(text)) return TableCell(*v);
            return std::nullopt;
        case ColumnType::Bool:
            if (auto v = NumberText::ParseBool(text)) return TableCell(*v);
            return std::nullopt;
    }
    return std::nullopt;
}

std::string ReadFile(const fs::path& path) {
    // Binary mode hands the parser the line ends as they are in the file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the stream failed without end-of-file and is reported
    // here. An empty file passes, as copying nothing marks only the output stream as failed.
    if (!in && !in.eof()) throw TableFiles::Error(path.string() + ": cannot be read");
    return text.str();
}

Staged Read(const TableInfo& info, const fs::path& file) {
    Staged s;
    s.info = &info;
    s.path = file.string();
    std::vector<CsvRecord> records;
    try {
        records = CsvReader::Parse(ReadFile(file), s.path);
    } catch (const CsvReader::Error& e) {
        // Positions below 1 are raised to 1, so that the message still names a place in the file.
        Fail(s.path, std::max(1, e.Line()), std::max(1, e.Column()), e.Reason().empty() ? e.what() : e.Reason());
    }
    if (records.empty()) Fail(s.path, 1, 1, "expected the header line " + ColumnList(info));

    // Header: the table's columns, in any order, each once.
    const CsvRecord& header = records.front();
    // Lets the file order its columns freely. For a table with key, level and a header
    // "level,key", at becomes {1, 0}; −1 marks a column not yet seen, which the two checks below
    // use to find repeated and missing ones.
    std::vector<int> at(info.columns.size(), -1);  // table column -> file field
    for (std::size_t f = 0; f < header.fields.size(); ++f) {
        const std::string& name = header.fields[f];
        auto it = std::find_if(info.columns.begin(), info.columns.end(), [&](const TableColumn& c) { return c.name == name; });
        if (it == info.columns.end()) {
            Fail(s.path, header.line, header.columns[f],
                 "unknown column \"" + name + "\"; " + info.name + " has " + ColumnList(info));
        }
        const auto c = static_cast<std::size_t>(it - info.columns.begin());
        if (at[c] >= 0) Fail(s.path, header.line, header.columns[f], "column \"" + name + "\" appears twice");
        at[c] = static_cast<int>(f);
    }
    for (std::size_t c = 0; c < at.size(); ++c) {
        if (at[c] < 0) {
            Fail(s.path, header.line, 1, "missing column \"" + info.columns[c].name + "\"; " + info.name + " has " + ColumnList(info));
        }
    }

    std::map<std::string, int> keyLines;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& rec = records[r];
        if (rec.fields.size() != header.fields.size()) {
            // With too many fields the message points at the first surplus one; with too few there
            // is no such field, so it points at the line's start.
            const int column = rec.fields.size() > header.fields.size() ? rec.columns[header.fields.size()] : 1;
            Fail(s.path, rec.line, column,
                 "expected " + std::to_string(header.fields.size()) + " fields as in the header, found " +
                     std::to_string(rec.fields.size()));
        }
        std::vector<TableCell> row;
        std::vector<int> columns;
        // Walks the table's columns, not the file's, so the cells end up in table order wherever
        // the file had them.
        for (std::size_t c = 0; c < info.columns.size(); ++c) {
            const auto f = static_cast<std::size_t>(at[c]);
            const std::string& text = rec.fields[f];
            auto cell = Typed(info.columns[c].type, text);
            if (!cell) {
                Fail(s.path, rec.line, rec.columns[f],
                     "column " + info.columns[c].name + ": expected " + Expected(info.columns[c].type) + ", found \"" +
                         text + "\"");
            }
            row.push_back(std::move(*cell));
            columns.push_back(rec.columns[f]);
        }
        // The first column of a table is its key and has to be of type Text, as std::get throws
        // for another type. The later checks read keys the same way.
        const std::string& key = std::get<std::string>(row.front());
        if (key.empty()) Fail(s.path, rec.line, columns.front(), "missing key");
        // emplace leaves an existing entry alone, so it->second is still the line where the key
        // first appeared.
        if (auto [it, fresh] = keyLines.emplace(key, rec.line); !fresh) {
            Fail(s.path, rec.line, columns.front(), "key " + key + " repeats the row of line " + std::to_string(it->second));
        }
        s.cells.push_back(std::move(row));
        s.lines.push_back(rec.line);
        s.columns.push_back(std::move(columns));
    }
    s.endLine = records.back().line + 1;
    for (const std::string& field : records.back().fields) s.endLine += static_cast<int>(std::count(field.begin(), field.end(), '\n'));
    if (s.cells.empty()) Fail(s.path, s.endLine, 1, "expected at least one row; the game needs every table");
    return s;
}

// The rows the checks see of one table: the file's when there is one, else the compiled ones.
class TableSet {
public:
    // Keeps a reference, so the staged vector must outlive the set and stay unchanged while it is
    // in use.
    explicit TableSet(const std::vector<Staged>& staged) : m_staged(staged) {}

    const Staged* StagedOf(const std::string& table) const {
        for (const Staged& s : m_staged) {
            if (s.info->name == table) return &s;
        }
        return nullptr;
    }

    // Compiled rows are copied once per table and then reused. The returned reference stays valid
    // when another table is added, because a std::map does not move its entries; CheckReference
    // depends on this, holding one table's rows while HasKey fetches another's. The table name
    // must be a registered one.
    const std::vector<std::vector<TableCell>>& Rows(const std::string& table) {
        if (const Staged* s = StagedOf(table)) return s->cells;
        auto it = m_compiled.find(table);
        if (it == m_compiled.end()) it = m_compiled.emplace(table, TableRegistry::Find(table)->rows()).first;
        return it->second;
    }

    bool HasKey(const std::string& table, const std::string& key) {
        for (const auto& row : Rows(table)) {
            if (std::get<std::string>(row.front()) == key) return true;
        }
        return false;
    }

    static std::size_t ColumnOf(const std::string& table, const std::string& column) {
        const TableInfo* info = TableRegistry::Find(table);
        for (std::size_t c = 0; c < info->columns.size(); ++c) {
            if (info->columns[c].name == column) return c;
        }
        // Table and column names come from the checks in this code, not from a file, so a wrong
        // one is a logic_error without a file position.
        throw std::logic_error("no column " + table + "." + column);
    }

private:
    const std::vector<Staged>& m_staged;
    std::map<std::string, std::vector<std::vector<TableCell>>> m_compiled;
};

// Level tracks are looked up by key, level by level: their keys run from `first` without gaps.
void CheckSequence(const Staged& s, long long first, const std::string& why) {
    // Row r must hold the key first + r, compared as text. Price keys 1001, 1002, 1004 fail at the
    // third row, which should be 1003. Only order and gaps are tested, so a track may have more or
    // fewer levels than the compiled one.
    for (std::size_t r = 0; r < s.cells.size(); ++r) {
        const std::string want = std::to_string(first + static_cast<long long>(r));
        if (std::get<std::string>(s.cells[r].front()) != want) {
            Fail(s.path, s.lines[r], s.columns[r].front(), "expected key " + want + " here: " + why);
        }
    }
}

void CheckRooms(const Staged& s) {
    constexpr std::size_t kRooms = 5;
    // Running to the larger of the two counts catches both errors: four rows fail at r = 4 as room
    // 5 is missing, six rows fail at r = 5 as one too many.
    for (std::size_t r = 0; r < std::max(kRooms, s.cells.size()); ++r) {
        if (r >= s.cells.size()) {
            Fail(s.path, s.endLine, 1, "expected the row of room " + std::to_string(r + 1) + ": the shop has rooms 1 to 5");
        }
        const std::string want = std::to_string(r + 1);
        if (r >= kRooms || std::get<std::string>(s.cells[r].front()) != want) {
            Fail(s.path, s.lines[r], s.columns[r].front(),
                 r >= kRooms ? "expected no more rows: the shop has rooms 1 to 5"
                             : "expected key " + want + " here: one row per room, 1 to 5");
        }
    }
}

// A column whose values name rows of another table (text ids, parent tasks).
struct Reference {
    const char* table;
    const char* column;
    const char* target;
    bool list = false;  // a comma list of keys
};

constexpr Reference kReferences[] = {
    {"MissionTemplate", "mission_name", "StringTemplate"}, {"MissionTemplate", "mission_des", "StringTemplate"},
    {"TaskTemplate", "task_name", "StringTemplate"},
    {"TaskTemplate", "task_guide", "StringTemplate"},      {"TaskTemplate", "parent_task", "TaskTemplate"},
    {"GuideTemplate", "desStringId", "StringTemplate"},    {"RandomEventTemplate", "Tips", "StringTemplate"},
    {"PreachTemplate", "name", "StringTemplate"},          {"FluidTemplate", "name", "StringTemplate"},
};

void CheckReference(TableSet& set, const Reference& ref) {
    const Staged* from = set.StagedOf(ref.table);
    const Staged* to = set.StagedOf(ref.target);
    // One file is enough to need the check: a new target table may lack a key that the compiled
    // rows of the other still use.
    if (!from && !to) return;  // compiled tables agree with each other
    const std::size_t c = TableSet::ColumnOf(ref.table, ref.column);
    const auto& rows = set.Rows(ref.table);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Ids may be held as integers while keys are texts, so the cell is turned into text before
        // the comparison.
        const std::string text = TableDump::CellText(rows[r][c]);
        const std::vector<std::string> keys = ref.list ? NumberText::Split(text, ',') : std::vector<std::string>{text};
        for (const std::string& key : keys) {
            if (key.empty() || key == "0" || set.HasKey(ref.target, key)) continue;  // 0: none
            const std::string row = std::get<std::string>(rows[r].front());
            // When the referring table comes from a file, its own cell is reported, even if the
            // target is a file too. Otherwise the target must be the file, since both being
            // compiled has returned above, and the message goes to its end, where the row could be
            // added.
            if (from) {
                Fail(from->path, from->lines[r], from->columns[r][c],
                     std::string("column ") + ref.column + ": expected a key of " + ref.target + ", found " + key);
            }
            Fail(to->path, to->endLine, 1,
                 "expected a row with key " + key + ": " + ref.table + " row " + row + " (" + ref.column + ") refers to it");
        }
    }
}

void CheckAll(const std::vector<Staged>& staged) {
    TableSet set(staged);
    // Tables without a file are skipped here; the compiled tracks are not tested.
    const auto sequence = [&](const char* table, long long first, const char* why) {
        if (const Staged* s = set.StagedOf(table)) CheckSequence(*s, first, why);
    };
    sequence("MainPriceTemplate", 1001, "the price levels are looked up as 1000 + level, from level 1 without gaps");
    sequence("MainCarrierTemplate", 1001, "the station levels are looked up as 1000 + level, from level 1 without gaps");
    sequence("MainSpeedTemplate", 1, "the speed levels are looked up by level, from 1 without gaps");
    sequence("CarrierLevelTemplate", 1, "the appearance stages are looked up by number, from 1 without gaps");
    sequence("GuideTemplate", 1, "the tutorial steps follow each other from 1 without gaps");
    if (const Staged* s = set.StagedOf("MissionTemplate")) CheckRooms(*s);
    if (const Staged* s = set.StagedOf("CarrierPriceUpTemplate")) {
        const std::size_t level = TableSet::ColumnOf("CarrierPriceUpTemplate", "level");
        // A first row at level 10 would leave levels 1 to 9 without a multiplier. front() is valid
        // because Read refuses a file without rows.
        if (std::get<std::int32_t>(s->cells.front()[level]) > 1) {
            Fail(s->path, s->lines.front(), s->columns.front()[level],
                 "column level: expected 1 or less in the first row: every price level needs a multiplier");
        }
    }
    for (const Reference& ref : kReferences) CheckReference(set, ref);
}

}  // namespace

std::vector<std::string> TableFiles::Load(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw Error(dir + ": not a directory of table files");

    std::vector<fs::path> files;
    // If the directory cannot be opened, ec is set and the loop has nothing to visit, so the error
    // is raised just after it. Subdirectories are not entered, and the extension must be
    // lower-case.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".csv") files.push_back(entry.path());
    }
    if (ec) throw Error(dir + ": cannot be listed: " + ec.message());
    // Directory order is unspecified; sorting makes the same file's error come up first on each
    // run.
    std::sort(files.begin(), files.end());

    std::vector<Staged> staged;
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        const TableInfo* info = TableRegistry::Find(name);
        if (!info) {
            Fail(file.string(), 1, 1,
                 "unknown table \"" + name + "\": a table file is named after its table, such as MainPriceTemplate.csv "
                 "(pawlor-tools tables list shows the names)");
        }
        staged.push_back(Read(*info, file));
    }
    CheckAll(staged);

    // Every compiled table is built before any is replaced, so that a table derived from
    // another while it builds (the price track from its multipliers) keeps its compiled rows.
    for (const TableInfo& table : TableRegistry::All()) table.rowCount();
    std::vector<std::string> replaced;
    // The registry is the outer loop, so the returned names follow its order and not that of the
    // files. A directory without table files gives an empty list.
    for (const TableInfo& table : TableRegistry::All()) {
        for (const Staged& s : staged) {
            if (s.info != &table) continue;
            table.replace(s.cells);
            replaced.push_back(table.name);
        }
    }
    return replaced;
}
