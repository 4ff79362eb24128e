#pragma once
// The balance simulator's table: a header line and one line per sample. Numbers are
// written in a fixed form so that two runs of the same game give the same bytes, and a
// table read back (to combine many runs) gives the samples it was written from.
#include "shell/EconomySample.h"

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class EconomyCsv {
public:
    // A table that is not the simulator's: "name:line:column: what was expected".
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static std::string Header();
    static std::string Row(const EconomySample& sample);
    static void Write(std::ostream& out, const std::vector<EconomySample>& samples);

    // The samples of a table Write made; `name` labels the errors.
    static std::vector<EconomySample> Read(std::string_view text, const std::string& name);
};
