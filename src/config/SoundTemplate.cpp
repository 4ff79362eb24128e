/*
 * Fills the sound table from sound.csv, one row per call of the lambda. Clip names and exclusion
 * lists are copied as whole strings, so splitting at ':' and ',' is left to the code that uses
 * them.
 */
#include "config/SoundTemplate.h"

#include "config/ConfigData.h"

void SoundTemplate::Build(std::vector<SoundTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "sound.csv", [](const CsvTable& t, std::size_t i) {
        SoundTemplate row;
        row.key = t.Text(i, "key");
        row.MutexSoundID = t.Text(i, "MutexSoundID");
        row.MutexAndStopSoundID = t.Text(i, "MutexAndStopSoundID");
        row.MutexGapTime = t.Float(i, "MutexGapTime");
        row.Name = t.Text(i, "Name");
        row.Delay = t.Float(i, "Delay");
        row.IsLoop = t.Bool(i, "IsLoop");
        row.Volume = t.Float(i, "Volume");
        return row;
    });
}
