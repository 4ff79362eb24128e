/*
 * Builds the list of table descriptions through which other code can name, dump and replace the
 * compiled-in tables without knowing their row types. MakeAll pairs column names with row fields,
 * Describe wraps each such list in a TableInfo, and its std::function members hide the row type
 * behind vectors of TableCell. TableRegistry::All makes the list once and Find searches it. Making
 * it builds no table; rows are built only when rowCount, rows or replace is called. A replace has
 * to come before the game keeps row pointers, because the old rows are destroyed.
 */
#include "config/TableRegistry.h"

#include "config/CarrierLevelTemplate.h"
#include "config/CarrierPriceUpTemplate.h"
#include "config/CarrierTemplate.h"
#include "config/FluidTemplate.h"
#include "config/GiftTemplate.h"
#include "config/GlobalTemplate.h"
#include "config/GuideTemplate.h"
#include "config/MainCarrierTemplate.h"
#include "config/MainPriceTemplate.h"
#include "config/MainSpeedTemplate.h"
#include "config/MissionTemplate.h"
#include "config/PreachTemplate.h"
#include "config/RandomEventTemplate.h"
#include "config/ResVersionTemplate.h"
#include "config/SecretaryLevelTemplate.h"
#include "config/SoundTemplate.h"
#include "config/StringTemplate.h"
#include "config/StringsTemplate.h"
#include "config/TaskTemplate.h"

#include <algorithm>

namespace {

// Maps a field's C++ type to its ColumnType at compile time, so the type a column reports cannot
// drift from the alternative its cells hold. A further type needs a branch here, an alternative in
// TableCell and a case in ColumnTypeName.
template <class T>
constexpr ColumnType TypeOf() {
    if constexpr (std::is_same_v<T, std::string>) return ColumnType::Text;
    else if constexpr (std::is_same_v<T, std::int32_t>) return ColumnType::Int;
    else if constexpr (std::is_same_v<T, float>) return ColumnType::Float;
    else {
        // Reached by whatever is not text, int32 or float. Without the assert, a double or 64-bit
        // field would be labelled Bool.
        static_assert(std::is_same_v<T, bool>, "table columns are texts, 32-bit integers, floats or booleans");
        return ColumnType::Bool;
    }
}

// One column: its name, its type taken from the field, and how to read and write it.
template <class Row>
struct Field {
    // Declared first, so it is initialised before the two accessors, in the order the constructor
    // lists them.
    TableColumn column;
    // Copies the field into a cell, so the cell stays valid after the table's rows are dropped.
    std::function<TableCell(const Row&)> read;
    std::function<void(Row&, const TableCell&)> write;  // the cell holds the column's type

    // T is deduced from the member pointer and then erased: the column type, the reader and the
    // writer all come from the same T. That lets fields of different types sit in one vector. The
    // writer's std::get throws std::bad_variant_access when the cell holds another alternative,
    // for instance an int cell for a float column; nothing is converted.
    template <class T>
    Field(const char* name, T Row::*member)
        : column{name, TypeOf<T>()},
          read([member](const Row& row) { return TableCell(row.*member); }),
          write([member](Row& row, const TableCell& cell) { row.*member = std::get<T>(cell); }) {}
};

// Turns a field list into a type-erased TableInfo. Row has to be named by the caller because it
// cannot be deduced from a braced list. The order of the list becomes the column order and the
// order of cells in each row, for reading and writing alike.
template <class Row>
TableInfo Describe(std::vector<Field<Row>> fields) {
    TableInfo info;
    info.name = Row::TableName();
    for (const auto& f : fields) info.columns.push_back(f.column);
    // Counts the rows the table kept: Fill logs and skips a repeated key, so ten built rows of
    // which two share a key give 9. Cheaper than rows(), since no cell is copied.
    info.rowCount = [] { return Row::Dic().Count(); };
    // The lambda owns a copy of the field list, because the parameter is gone once Describe
    // returns.
    info.rows = [fields] {
        std::vector<std::vector<TableCell>> out;
        // Lis without parts has an empty prefix, which every key matches, so this walks the whole
        // table in row order.
        for (const Row* row : Row::Lis()) {
            std::vector<TableCell> cells;
            cells.reserve(fields.size());
            for (const auto& f : fields) cells.push_back(f.read(*row));
            out.push_back(std::move(cells));
        }
        return out;
    };
    // Builds all new rows before touching the table. If a cell of the wrong type throws on the
    // way, the table still has its old rows.
    info.replace = [fields](const std::vector<std::vector<TableCell>>& cells) {
        std::vector<Row> rows;
        rows.reserve(cells.size());
        for (const auto& line : cells) {
            // A fresh row for each line, so no value carries over from the line before. A field
            // missing from the column list is not written and keeps what the row type initialises
            // it to.
            Row row;
            // Cells are matched to fields by position alone, so the caller must already have put
            // them in column order. The loop ends at the shorter side: with 10 fields and 8 cells
            // the last two fields stay at their initial values, and surplus cells are ignored.
            for (std::size_t i = 0; i < fields.size() && i < line.size(); ++i) fields[i].write(row, line[i]);
            // Runs after all columns are written, so it can work from their final values, and
            // before the row is moved away. Row types without a Derive compile to nothing here.
            if constexpr (requires(Row& r) { Row::Derive(r); }) Row::Derive(row);  // what a row keeps beside its columns
            rows.push_back(std::move(row));
        }
        // Builds the compiled rows first if that has not happened, then clears them and fills in
        // these. Row pointers obtained earlier from Tem or Lis dangle afterwards. Of rows with the
        // same key only the first survives.
        Row::Replace(std::move(rows));
    };
    return info;
}

// The order of the blocks is the order of All(). Each block has its own scope so that R can be
// reused as the short name of the row type.
std::vector<TableInfo> MakeAll() {
    std::vector<TableInfo> all;
    {
        using R = GlobalTemplate;
        // Column names repeat the field's spelling exactly, oddities included. The string is what
        // a dump or table file shows, so altering it alone still compiles but changes the header
        // that files must carry.
        all.push_back(Describe<R>({{"key", &R::key}, {"goobal_num", &R::goobal_num}}));
    }
    {
        using R = MainPriceTemplate;
        // Name and member are paired by hand. The compiler checks that the member exists and has a
        // supported type, not that the two agree: a name beside the wrong room's field would read
        // and write that other column.
        all.push_back(Describe<R>({{"key", &R::key},
                                   {"level_min", &R::level_min},
                                   {"room01_price_godlen", &R::room01_price_godlen},
                                   {"room02_price_godlen", &R::room02_price_godlen},
                                   {"room03_price_godlen", &R::room03_price_godlen},
                                   {"room04_price_godlen", &R::room04_price_godlen},
                                   {"room05_price_godlen", &R::room05_price_godlen},
                                   {"room01_price", &R::room01_price},
                                   {"room02_price", &R::room02_price},
                                   {"room03_price", &R::room03_price},
                                   {"room04_price", &R::room04_price},
                                   {"room05_price", &R::room05_price}}));
    }
    {
        using R = MainSpeedTemplate;
        all.push_back(Describe<R>({{"key", &R::key},
                                   {"level", &R::level},
                                   {"room01_speed_godlen", &R::room01_speed_godlen},
                                   {"room02_speed_godlen", &R::room02_speed_godlen},
                                   {"room03_speed_godlen", &R::room03_speed_godlen},
                                   {"room04_speed_godlen", &R::room04_speed_godlen},
                                   {"room05_speed_godlen", &R::room05_speed_godlen},
                                   {"room01_speed", &R::room01_speed},
                                   {"room02_speed", &R::room02_speed},
                                   {"room03_speed", &R::room03_speed},
                                   {"room04_speed", &R::room04_speed},
                                   {"room05_speed", &R::room05_speed}}));
    }
    {
        using R = MainCarrierTemplate;
        all.push_back(Describe<R>({{"key", &R::key},
                                   {"level", &R::level},
                                   {"room01_carriernum_godlen", &R::room01_carriernum_godlen},
                                   {"room02_carriernum_godlen", &R::room02_carriernum_godlen},
                                   {"room03_carriernum_godlen", &R::room03_carriernum_godlen},
                                   {"room04_carriernum_godlen", &R::room04_carriernum_godlen},
                                   {"room05_carriernum_godlen", &R::room05_carriernum_godlen},
                                   {"pricelevel", &R::pricelevel}}));
    }
    {
        using R = CarrierTemplate;
        all.push_back(Describe<R>({{"key", &R::key}, {"model", &R::model}}));
    }
    {
        using R = CarrierLevelTemplate;
        all.push_back(Describe<R>({{"key", &R::key},
                                   {"level", &R::level},
                                   {"room01_icon", &R::room01_icon},
                                   {"room02_icon", &R::room02_icon},
                                   {"room03_icon", &R::room03_icon},
                                   {"room04_icon", &R::room04_icon},
                                   {"room05_icon", &R::room05_icon},
                                   {"room01_modle", &R::room01_modle},
                                   {"room02_modle", &R::room02_modle},
                                   {"room03_modle", &R::room03_modle},
                                   {"room04_modle", &R::room04_modle},
                                   {"room05_modle", &R::room05_modle}}));
    }
    {
        using R = CarrierPriceUpTemplate;
        all.push_back(Describe<R>({{"key", &R::key},
                                   {"level", &R::level},
                                   {"room01_parameter", &R::room01_parameter},
                                   {"room02_parameter", &R::room02_parameter},
                                   {"room03_parameter", &R::room03_parameter},
                                   {"room04_parameter", &R::room04_parameter},
                                   {"room05_parameter", &R::room05_parameter}}));
    }
    {
        using R = MissionTemplate;
        all.push_back(Describe<R>({{"key", &R::key},
                                   {"mission_name", &R::mission_name},
                                   {"mission_des", &R::mission_des},
                                   {"carrier_id", &R::carrier_id},
                                   {"carrier_num", &R::carrier_num},
                                   {"card", &R::card},
                                   {"golden", &R::golden}}));
    }
    {
        using R = FluidTemplate;
        // No types are listed, as they follow the fields. Changing a field's type in its header
        // changes the column and the cells it accepts without an edit here.
        all.push_back(Describe<R>({{"key", &R::key},
                                   {"name", &R::name},
                                   {"img_name", &R::img_name},
                                   {"model_name", &R::model_name},
                                   {"chip_num", &R::chip_num},
                                   {"chip_levelup_need_num", &R::chip_levelup_need_num},
                                   {"level_initial", &R::level_initial},
                                   {"level_max", &R::level_max},
                                   {"effect_type", &R::effect_type},
                                   {"effect_area", &R::effect_area},
                                   {"effect_value", &R::effect_value},
                                   {"disappear", &R::disappear},
                                   {"isComplex", &R::isComplex},
                                   {"weight", &R::weight}}));
    }
    {
        using R = TaskTemplate;
        // The cells of a row are text, int, int, int, bool, text, int, int, int, text.
        // `execute_value` is a number whereas `value` is text. The head of a chain reads 0 in
        // `parent_task`, the fourth cell.
        all.push_back(Describe<R>({{"key", &R::key},
                                   {"task_name", &R::task_name},
                                   {"task_guide", &R::task_guide},
                                   {"parent_task", &R::parent_task},
                                   {"isFormat", &R::isFormat},
                                   {"execute_condition", &R::execute_condition},
                                   {"execute_value", &R::execute_value},
                                   {"execute_id", &R::execute_id},
                                   {"reward", &R::reward},
                                   {"value", &R::value}}));
    }
    {
        using R = GuideTemplate;
        all.push_back(Describe<R>({{"key", &R::key},
                                   {"panelUrl", &R::panelUrl},
                                   {"btnUrl", &R::btnUrl},
                                   {"triggerType", &R::triggerType},
                                   {"nextGoOn", &R::nextGoOn},
                                   {"desStringId", &R::desStringId},
                                   {"toHome", &R::toHome},
                                   {"camereMove", &R::camereMove},
                                   {"followCamera", &R::followCamera}}));
    }
    {
        using R = RandomEventTemplate;
        all.push_back(Describe<R>({{"key", &R::key},
                                   {"Type", &R::Type},
                                   {"Tips", &R::Tips},
                                   {"RewardType", &R::RewardType},
                                   {"Reward", &R::Reward},
                                   {"Time_Limt", &R::Time_Limt},
                                   {"Para", &R::Para},
                                   {"CD", &R::CD},
                                   {"Camera", &R::Camera}}));
    }
    {
        using R = GiftTemplate;
        // A field added to a row type has to be added to its list too, or it is absent from dumps
        // and left at its initial value in replaced rows.
        all.push_back(Describe<R>(
            {{"key", &R::key}, {"item_type", &R::item_type}, {"item_num", &R::item_num}, {"weight", &R::weight}}));
    }
    {
        using R = PreachTemplate;
        all.push_back(Describe<R>({{"key", &R::key},
                                   {"name", &R::name},
                                   {"custom_rate", &R::custom_rate},
                                   {"time", &R::time},
                                   {"type", &R::type},
                                   {"value", &R::value},
                                   {"max_use_num", &R::max_use_num}}));
    }
    {
        using R = SecretaryLevelTemplate;
        all.push_back(Describe<R>({{"key", &R::key}, {"time", &R::time}, {"carriernum_gem", &R::carriernum_gem}}));
    }
    {
        using R = StringTemplate;
        all.push_back(Describe<R>({{"key", &R::key}, {"chinese", &R::chinese}, {"english", &R::english}}));
    }
    {
        using R = StringsTemplate;
        // A row type of its own, separate from StringTemplate above, with its own rows and
        // columns.
        all.push_back(Describe<R>({{"key", &R::key},
                                   {"text_zh", &R::text_zh},
                                   {"text_en", &R::text_en},
                                   {"text_jp", &R::text_jp},
                                   {"text_kr", &R::text_kr},
                                   {"text_fr", &R::text_fr},
                                   {"text_de", &R::text_de},
                                   {"text_ru", &R::text_ru},
                                   {"text_es", &R::text_es},
                                   {"text_pt", &R::text_pt},
                                   {"text_ar", &R::text_ar},
                                   {"text_cht", &R::text_cht}}));
    }
    {
        using R = SoundTemplate;
        all.push_back(Describe<R>({{"key", &R::key},
                                   {"MutexSoundID", &R::MutexSoundID},
                                   {"MutexAndStopSoundID", &R::MutexAndStopSoundID},
                                   {"MutexGapTime", &R::MutexGapTime},
                                   {"Name", &R::Name},
                                   {"Delay", &R::Delay},
                                   {"IsLoop", &R::IsLoop},
                                   {"Volume", &R::Volume}}));
    }
    {
        using R = ResVersionTemplate;
        all.push_back(Describe<R>({{"key", &R::key}, {"version", &R::version}}));
    }
    return all;
}

}  // namespace

// Made on the first call and never changed, so references and pointers into it hold for the rest
// of the run. The language makes the initialisation of a local static thread-safe; the tables
// behind the functions have no such guard, as they use a plain flag.
const std::vector<TableInfo>& TableRegistry::All() {
    static const std::vector<TableInfo> all = MakeAll();
    return all;
}

// A linear search, which suits a list this short. The result points into the static list, so the
// caller must not free it and may keep it.
const TableInfo* TableRegistry::Find(std::string_view name) {
    const auto& all = All();
    auto it = std::find_if(all.begin(), all.end(), [&](const TableInfo& t) { return t.name == name; });
    return it == all.end() ? nullptr : &*it;
}

const char* ColumnTypeName(ColumnType type) {
    switch (type) {
        case ColumnType::Text: return "text";
        case ColumnType::Int: return "int";
        case ColumnType::Float: return "float";
        case ColumnType::Bool: return "bool";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. The
    // switch has no default, which lets compilers warn when a new ColumnType lacks a case.
    return "text";
}
