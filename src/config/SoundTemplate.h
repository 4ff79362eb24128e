#pragma once
// Sounds by key: clip names (':'-separated, one picked per play), exclusion lists
// (','-separated keys), delay, loop and volume.
#include "config/TemplateTable.h"

struct SoundTemplate : TemplateTable<SoundTemplate> {
    std::string key;
    std::string MutexSoundID;
    std::string MutexAndStopSoundID;
    float MutexGapTime = 0;
    std::string Name;
    float Delay = 0;
    bool IsLoop = false;
    float Volume = 0;

    static const char* TableName() { return "SoundTemplate"; }
    static void Build(std::vector<SoundTemplate>& rows);
};
