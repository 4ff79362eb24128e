#pragma once
// Shipped versions of the downloadable resources, used when no version file has arrived.
#include "config/TemplateTable.h"

struct ResVersionTemplate : TemplateTable<ResVersionTemplate> {
    std::string key;
    std::string version;

    static const char* TableName() { return "ResVersionTemplate"; }
    static void Build(std::vector<ResVersionTemplate>& rows);
};
