/*
 * Fills the reminder text table from reminders.csv, not from the strings.csv behind the similarly
 * named StringTemplate. Variants joined by "|||" stay together in one string. Another language
 * needs a field, a line here and an entry in TableRegistry's column list.
 */
#include "config/StringsTemplate.h"

#include "config/ConfigData.h"

const char* StringsTemplate::TableName() { return "StringsTemplate"; }

void StringsTemplate::Build(std::vector<StringsTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "reminders.csv", [](const CsvTable& t, std::size_t i) {
        StringsTemplate row;
        row.key = t.Text(i, "key");
        row.text_zh = t.Text(i, "text_zh");
        row.text_en = t.Text(i, "text_en");
        row.text_jp = t.Text(i, "text_jp");
        row.text_kr = t.Text(i, "text_kr");
        row.text_fr = t.Text(i, "text_fr");
        row.text_de = t.Text(i, "text_de");
        row.text_ru = t.Text(i, "text_ru");
        row.text_es = t.Text(i, "text_es");
        row.text_pt = t.Text(i, "text_pt");
        row.text_ar = t.Text(i, "text_ar");
        row.text_cht = t.Text(i, "text_cht");
        return row;
    });
}
