/*
 * Fills the random event table from random_event.csv, one row per call of the lambda. Reward is
 * kept as unparsed text, so code that needs its numbers has to take the string apart.
 */
#include "config/RandomEventTemplate.h"

#include "config/ConfigData.h"

void RandomEventTemplate::Build(std::vector<RandomEventTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "random_event.csv", [](const CsvTable& t, std::size_t i) {
        RandomEventTemplate row;
        row.key = t.Text(i, "key");
        row.Type = t.Int(i, "Type");
        row.Tips = t.Int(i, "Tips");
        row.RewardType = t.Int(i, "RewardType");
        row.Reward = t.Text(i, "Reward");
        row.Time_Limt = t.Int(i, "Time_Limt");
        row.Para = t.Int(i, "Para");
        row.CD = t.Int(i, "CD");
        row.Camera = t.Text(i, "Camera");
        return row;
    });
}
