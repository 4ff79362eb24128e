#pragma once
// Tasks and achievements. Rows come in chains with consecutive keys: the head of a chain
// has parent_task 0 and each further row names the previous one. The chains are listed in
// data/task_chains.csv, one line per chain, and expanded into rows here.
#include "config/TemplateTable.h"

#include <cstdint>

struct TaskTemplate : TemplateTable<TaskTemplate> {
    std::string key;
    std::int32_t task_name = 0;
    std::int32_t task_guide = 0;
    std::int32_t parent_task = 0;
    bool isFormat = false;
    std::string execute_condition;
    std::int32_t execute_value = 0;
    std::int32_t execute_id = 0;
    std::int32_t reward = 0;
    std::string value;

    static const char* TableName() { return "TaskTemplate"; }
    static void Build(std::vector<TaskTemplate>& rows);
};
