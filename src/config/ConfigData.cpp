/*
 * Finds an embedded table file by name and parses it; an unknown name throws.
 */
#include "config/ConfigData.h"

CsvTable ConfigData::Load(std::string_view fileName) {
    auto data = EmbeddedFiles::Find(pawlor_config_embedded_files(), fileName);
    if (!data) throw CsvReader::Error("no embedded table file " + std::string(fileName));
    return CsvTable::Parse(*data, std::string(fileName));
}
