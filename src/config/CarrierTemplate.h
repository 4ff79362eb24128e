#pragma once
// Machine model per room (key room id × 1000 + 1); the scene object is "Prefabs/" + model + "01".
#include "config/TemplateTable.h"

struct CarrierTemplate : TemplateTable<CarrierTemplate> {
    std::string key;
    std::string model;

    static const char* TableName() { return "CarrierTemplate"; }
    static void Build(std::vector<CarrierTemplate>& rows);
};
