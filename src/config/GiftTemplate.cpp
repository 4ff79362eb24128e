/*
 * Reads the prize rows from gift.csv and draws one of them by weight; Pick walks the same rows
 * that TotalWeight adds up, so a draw within that total finds its row.
 */
#include "config/GiftTemplate.h"

#include "config/ConfigData.h"

std::int32_t GiftTemplate::TotalWeight() {
    std::int32_t total = 0;
    for (const GiftTemplate* row : Dic().Rows()) total += row->weight;
    return total;
}

const GiftTemplate* GiftTemplate::Pick(std::int32_t draw) {
    std::int32_t sum = 0;
    for (const GiftTemplate* row : Dic().Rows()) {
        sum += row->weight;
        // Weights 10 and 30: draws 0 to 10 give the first row, 11 to 40 the second.
        if (sum >= draw) return row;
    }
    return nullptr;
}

void GiftTemplate::Build(std::vector<GiftTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "gift.csv", [](const CsvTable& t, std::size_t i) {
        GiftTemplate row;
        row.key = t.Text(i, "key");
        row.item_type = t.Int(i, "item_type");
        row.item_num = t.Int(i, "item_num");
        row.weight = t.Int(i, "weight");
        return row;
    });
}
