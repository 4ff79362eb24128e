#pragma once
// Carried in the record and its saved text; nothing fills the list.
#include <optional>
#include <string>

struct MissionClearData {
    int id = 0;
    std::optional<std::string> allIncome;  // absent text is written as null
    int allCustomNum = 0;
    std::optional<std::string> earningPower;

    bool operator==(const MissionClearData&) const = default;
};
