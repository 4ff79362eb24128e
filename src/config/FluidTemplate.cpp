/*
 * Builds the fluid table's rows from fluid.csv, reading each column by name, and prepares every
 * row's effect values for repeated use. Build ends each row with Derive, which passes the
 * effect_value text to SplitEffectValues and stores the result in the row.
 */
#include "config/FluidTemplate.h"

#include "config/ConfigData.h"
#include "numbers/FloatText.h"
#include "numbers/GameCommon.h"

std::vector<FluidTemplate::EffectEntry> FluidTemplate::SplitEffectValues(std::string_view list) {
    std::vector<EffectEntry> entries;
    if (list.empty()) return entries;
    for (std::string& text : GameCommon::StringToList_comma(list)) {
        // Parsing has to come before the move below, which empties the text. For "0.5,x" the
        // second entry keeps its text "x" but has no value.
        const std::optional<float> value = FloatText::Parse(text);
        entries.push_back(EffectEntry{std::move(text), value});
    }
    return entries;
}

void FluidTemplate::Build(std::vector<FluidTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "fluid.csv", [](const CsvTable& t, std::size_t i) {
        FluidTemplate row;
        row.key = t.Text(i, "key");
        row.name = t.Int(i, "name");
        row.img_name = t.Text(i, "img_name");
        row.model_name = t.Text(i, "model_name");
        row.chip_num = t.Int(i, "chip_num");
        row.chip_levelup_need_num = t.Text(i, "chip_levelup_need_num");
        row.level_initial = t.Int(i, "level_initial");
        row.level_max = t.Int(i, "level_max");
        row.effect_type = t.Int(i, "effect_type");
        row.effect_area = t.Int(i, "effect_area");
        row.effect_value = t.Text(i, "effect_value");
        row.disappear = t.Text(i, "disappear");
        row.isComplex = t.Int(i, "isComplex");
        row.weight = t.Int(i, "weight");
        // Must follow the effect_value assignment; run earlier, it would split an empty text and
        // leave the row without entries.
        Derive(row);
        return row;
    });
}
