/*
 * Checks loading config tables from a folder of CSV files, using dumps of the tables in memory as
 * valid input. One test feeds in files with a single mistake and expects an error that names the
 * place, with the tables left unchanged. The other loads good files and compares the tables with
 * what was written. The tables are shared by the whole program, so a test that changes one has to
 * put it back.
 */
#include "config/MissionTemplate.h"
#include "config/TableDump.h"
#include "config/TableFiles.h"
#include "config/TableRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh folder of table files, removed afterwards.
class TableFolder {
public:
    // mkdtemp replaces the X characters in place, so it needs a writable string, and the path is
    // copied from that buffer before it goes away.
    TableFolder() {
        std::string pattern = (fs::temp_directory_path() / "pawlor-tables-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    // Runs when the test scope ends, also after a failed EXPECT, so no folder is left for the next
    // run.
    ~TableFolder() { fs::remove_all(m_path); }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before Load reads it. Writing the same name again replaces the old content.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(m_path / file, std::ios::binary) << text; }
    std::string Path() const { return m_path.string(); }

private:
    fs::path m_path;
};

std::string Dump(const char* table) { return TableDump::Csv(*TableRegistry::Find(table)); }

// The dump with one line's text replaced.
std::string Edited(const char* table, const std::string& from, const std::string& to) {
    // Only the first match is replaced, so the text must be long enough to hit the intended row.
    // If it is not found, the test is marked as failed and the unedited dump is returned.
    std::string text = Dump(table);
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A load that succeeds gives "loaded", which contains no file position, so a bad file that is
// wrongly accepted fails the checks of its case. Exceptions of another type pass through.
std::string LoadError(const TableFolder& folder) {
    try {
        TableFiles::Load(folder.Path());
    } catch (const TableFiles::Error& e) {
        return e.what();
    }
    return "loaded";
}

}  // namespace

TEST(TableFiles, ABadFileNamesItsLineAndColumnAndChangesNothing) {
    const std::string header = "key,mission_name,mission_des,carrier_id,carrier_num,card,golden\n";
    struct Case {
        const char* file;
        std::string text;
        const char* where;  // the file's line and column
        const char* what;
    };
    const Case cases[] = {
        {"NoSuchTemplate.csv", "key\n1\n", ":1:1: ", "unknown table \"NoSuchTemplate\""},
        {"MissionTemplate.csv", "key,mission_name,colour\n", ":1:18: ", "unknown column \"colour\""},
        {"MissionTemplate.csv", "key,golden,key\n", ":1:12: ", "column \"key\" appears twice"},
        {"MissionTemplate.csv", "key,golden\n", ":1:1: ", "missing column \"mission_name\""},
        {"MissionTemplate.csv", Edited("MissionTemplate", "2,1008,1009,", "2,1008,x,"), ":3:8: ",
         "column mission_des: expected a 32-bit integer, found \"x\""},
        {"MissionTemplate.csv", Edited("MissionTemplate", ",5000\n", ",cheap\n"), ":4:27: ",
         "column golden: expected a finite 32-bit float"},
        {"MissionTemplate.csv", Edited("MissionTemplate", "3,1010", ",1010"), ":4:1: ", "missing key"},
        {"MissionTemplate.csv", Edited("MissionTemplate", "3,1010", "2,1010"), ":4:1: ", "key 2 repeats the row of line 3"},
        {"MissionTemplate.csv", Edited("MissionTemplate", "\"105,106\",5000", "\"105,106\""), ":4:1: ", "expected 7 fields"},
        // An unclosed quote runs on to the next line's quote.
        {"MissionTemplate.csv", Edited("MissionTemplate", "\"105,106\"", "\"105,106"), ":5:18: ", "text after the closing quote"},
        {"MissionTemplate.csv", header, ":2:1: ", "expected at least one row"},
        // What other tables and the game refer to.
        {"MissionTemplate.csv", header + "1,1006,1007,1,6,,0\n2,1008,1009,2,9,,0\n", ":4:1: ", "expected the row of room 3"},
        {"MissionTemplate.csv", Edited("MissionTemplate", "2,1008,1009,", "2,1008,99999,"), ":3:8: ",
         "column mission_des: expected a key of StringTemplate, found 99999"},
        {"MainSpeedTemplate.csv", Edited("MainSpeedTemplate", "\n3,3,", "\n3000,3,"), ":4:1: ", "expected key 3 here"},
        {"StringTemplate.csv", "key,chinese,english\n1001,a,b\n", ":3:1: ", "expected a row with key"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the previous bad file from being loaded again.
        TableFolder folder;
        folder.Write(c.file, c.text);
        const std::string error = LoadError(folder);
        EXPECT_NE(error.find(folder.Path() + "/" + c.file + c.where), std::string::npos) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
    // One of the cases tried to replace this very value with "cheap"; it still reads 5000 after
    // all the failed loads.
    EXPECT_FLOAT_EQ(MissionTemplate::Tem("3")->golden, 5000);
}

TEST(TableFiles, AGoodFileReplacesOnlyItsTableAndADumpIsTheIdentity) {
    // Taken before the first load, so that the check further down compares against the table as
    // compiled.
    const std::string compiledGuide = Dump("GuideTemplate");
    {
        // A whole dumped set loads back unchanged, along with a note beside it.
        TableFolder folder;
        for (const TableInfo& table : TableRegistry::All()) folder.Write(table.name + ".csv", TableDump::Csv(table));
        folder.Write("notes.txt", "not a table");
        // Load returns one entry for each table it read, so equal counts show that the note was
        // passed over and did not cause an error.
        EXPECT_EQ(TableFiles::Load(folder.Path()).size(), TableRegistry::All().size());
        for (const TableInfo& table : TableRegistry::All()) {
            std::ifstream in(fs::path(folder.Path()) / (table.name + ".csv"), std::ios::binary);
            const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Dumping again after the load must give back the bytes of the file, which covers the
            // quoting and number formats of each table.
            EXPECT_EQ(TableDump::Csv(table), file) << table.name;
        }
    }
    const std::string compiled = Dump("MissionTemplate");
    TableFolder folder;
    folder.Write("MissionTemplate.csv", Edited("MissionTemplate", ",5000\n", ",2500\n"));
    // The folder holds one file, so exactly one name comes back, without the extension.
    EXPECT_EQ(TableFiles::Load(folder.Path()), std::vector<std::string>{"MissionTemplate"});
    // The edit touched the row with key 3 alone; key 4 shows that the other rows of the replaced
    // table came through as they were.
    EXPECT_FLOAT_EQ(MissionTemplate::Tem("3")->golden, 2500);
    EXPECT_FLOAT_EQ(MissionTemplate::Tem("4")->golden, 200000);
    EXPECT_EQ(Dump("GuideTemplate"), compiledGuide);

    // Back as compiled, for the other tests of this program.
    folder.Write("MissionTemplate.csv", compiled);
    // Overwrites the edited file in the same folder and loads it, which undoes the 2500 set above;
    // the dump then proves the table is restored.
    TableFiles::Load(folder.Path());
    EXPECT_EQ(Dump("MissionTemplate"), compiled);
}
