#pragma once
// The tutorial steps, linked into sequences by nextGoOn; a trigger number starts a sequence.
#include "config/TemplateTable.h"

#include <cstdint>

struct GuideTemplate : TemplateTable<GuideTemplate> {
    std::string key;
    std::string panelUrl;
    std::string btnUrl;
    std::int32_t triggerType = 0;
    std::int32_t nextGoOn = 0;
    std::int32_t desStringId = 0;
    bool toHome = false;
    std::string camereMove;
    std::int32_t followCamera = 0;

    // The step a trigger starts: the last row in table order with that triggerType, or
    // nullptr when no row has it.
    static const GuideTemplate* StartOf(int trigger);

    static const char* TableName() { return "GuideTemplate"; }
    static void Build(std::vector<GuideTemplate>& rows);
};
