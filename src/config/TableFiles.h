#pragma once
// A designer's what-if tables: CSV files named after compiled-in tables
// ("DIR/MainPriceTemplate.csv"), in the shape `pawlor-tools tables dump NAME` prints, that
// take the place of those tables for one run. Tables without a file stay as compiled.
//
// Every file is read and checked before any table changes: the header names the table's
// columns (any order, each once), every cell holds its column's type, keys are present and
// unique, level tracks keep their keys without gaps, and what other tables refer to (text
// ids, parent tasks, the five rooms) is still there. The first defect stops the load
// with "file:line:column: what was expected" and no table is touched.
#include <stdexcept>
#include <string>
#include <vector>

class TableFiles {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Loads the *.csv files of `dir` (other files are left alone) and returns the names of
    // the tables replaced, in registry order. Must run before the game first looks at a
    // table: the replaced tables' old rows are dropped.
    static std::vector<std::string> Load(const std::string& dir);
};
