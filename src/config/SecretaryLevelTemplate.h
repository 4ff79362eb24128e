#pragma once
// Shop manager levels 0 to 30: minutes added to the offline limit and the diamonds to reach
// each level (row "0": to hire). Both columns follow a rule and are generated from it.
#include "config/TemplateTable.h"

#include <cstdint>

struct SecretaryLevelTemplate : TemplateTable<SecretaryLevelTemplate> {
    static constexpr int kTopLevel = 30;

    std::string key;
    std::int32_t time = 0;
    std::int32_t carriernum_gem = 0;

    static const char* TableName() { return "SecretaryLevelTemplate"; }
    static void Build(std::vector<SecretaryLevelTemplate>& rows);
};
