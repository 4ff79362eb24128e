/*
 * Reads the rooms from mission.csv, one row each; carrier_id and card stay plain text here, while
 * the name and description are numeric text ids.
 */
#include "config/MissionTemplate.h"

#include "config/ConfigData.h"

void MissionTemplate::Build(std::vector<MissionTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "mission.csv", [](const CsvTable& t, std::size_t i) {
        MissionTemplate row;
        row.key = t.Text(i, "key");
        row.mission_name = t.Int(i, "mission_name");
        row.mission_des = t.Int(i, "mission_des");
        row.carrier_id = t.Text(i, "carrier_id");
        row.carrier_num = t.Int(i, "carrier_num");
        row.card = t.Text(i, "card");
        row.golden = t.Float(i, "golden");
        return row;
    });
}
