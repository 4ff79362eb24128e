#pragma once
// Everything that stands in the shop as a pet or a piece of furniture: ordinary customers
// ("1"–"8"), furniture and staff cards ("1001"–"1021") and special customer pets
// ("101"–"106"), in that row order (the egg draw relies on it).
#include "config/TemplateTable.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct FluidTemplate : TemplateTable<FluidTemplate> {
    std::string key;
    std::int32_t name = 0;
    std::string img_name;
    std::string model_name;
    std::int32_t chip_num = 0;
    std::string chip_levelup_need_num;
    std::int32_t level_initial = 0;
    std::int32_t level_max = 0;
    std::int32_t effect_type = 0;
    std::int32_t effect_area = 0;
    std::string effect_value;
    std::string disappear;
    std::int32_t isComplex = 0;
    std::int32_t weight = 0;

    // One comma-separated entry of effect_value, read once when the row is built (cards
    // are asked for their values many times a second). `value` is empty for a text that is
    // no number: the reader reports it with the text when it asks for that entry.
    struct EffectEntry {
        std::string text;
        std::optional<float> value;
    };
    // The entries of effect_value in order; none for an empty text. Kept by the row itself,
    // so they always belong to the text of the row they are read from.
    std::vector<EffectEntry> effect_entries;

    static std::vector<EffectEntry> SplitEffectValues(std::string_view list);
    // Fills what a row keeps beside its columns; a row read from a table file gets it too.
    static void Derive(FluidTemplate& row) { row.effect_entries = SplitEffectValues(row.effect_value); }

    static const char* TableName() { return "FluidTemplate"; }
    static void Build(std::vector<FluidTemplate>& rows);
};
