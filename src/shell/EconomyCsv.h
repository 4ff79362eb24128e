#pragma once
// The balance simulator's table: a header line and one line per sample. Numbers are
// written in a fixed form so that two runs of the same game give the same bytes.
#include "shell/EconomySample.h"

#include <ostream>
#include <string>
#include <vector>

class EconomyCsv {
public:
    static std::string Header();
    static std::string Row(const EconomySample& sample);
    static void Write(std::ostream& out, const std::vector<EconomySample>& samples);
};
