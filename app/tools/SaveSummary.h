#pragma once
// The lines support asks for first about a save (pawlor-tools save show --summary).
#include "player/UserData.h"

#include <string>
#include <vector>

struct SaveSummaryFacts {
    int quarantined = 0;               // unreadable saves the game set aside
    int replaced = 0;                  // saves replaced by an import, kept
    std::vector<std::string> repairs;  // what the game would repair or fill in when loading
};

std::string SaveSummaryText(const UserData& record, const SaveSummaryFacts& facts);
