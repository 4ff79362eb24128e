/*
 * Loads the tutorial steps from guide.csv and finds the step at which a trigger's sequence begins,
 * by scanning the loaded rows.
 */
#include "config/GuideTemplate.h"

#include "config/ConfigData.h"

const GuideTemplate* GuideTemplate::StartOf(int trigger) {
    const GuideTemplate* start = nullptr;
    for (const GuideTemplate* row : Dic().Rows()) {
        // The scan goes on after a match, so a later row in the table replaces an earlier one with
        // the same trigger.
        if (row->triggerType == trigger) start = row;
    }
    return start;
}

void GuideTemplate::Build(std::vector<GuideTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "guide.csv", [](const CsvTable& t, std::size_t i) {
        GuideTemplate row;
        row.key = t.Text(i, "key");
        row.panelUrl = t.Text(i, "panelUrl");
        row.btnUrl = t.Text(i, "btnUrl");
        row.triggerType = t.Int(i, "triggerType");
        row.nextGoOn = t.Int(i, "nextGoOn");
        row.desStringId = t.Int(i, "desStringId");
        row.toHome = t.Bool(i, "toHome");
        row.camereMove = t.Text(i, "camereMove");
        row.followCamera = t.Int(i, "followCamera");
        return row;
    });
}
