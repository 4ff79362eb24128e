/*
 * Converts the player record to JSON text and back. Both directions walk the same key lists:
 * Fields calls a visitor with each key and member pointer, and the visitor is a FieldWriter when
 * saving and a FieldReader when loading. The member's type then selects a WriteValue or ReadValue
 * overload, and nested records and lists lead back into the same functions. When reading, text
 * that is not a JSON object fails as a whole, while a single bad value leaves its member as it was
 * and is noted in the report. Whether the values make sense for the game is not judged here.
 */
#include "player/UserDataJson.h"

#include "engine/core/Debuger.h"
#include "player/JsonTextWriter.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

using nlohmann::json;

// The nested records, written and read as objects of their own fields.
template <class T>
constexpr bool kIsRecord =
    std::is_same_v<T, RoomData> || std::is_same_v<T, CardStruct> || std::is_same_v<T, MissionClearData>;

// The keys of each record, in saved order. One list serves writing and reading, so the
// two cannot drift apart.
template <class V>
void Fields(V& v, UserData*) {
    // The second parameter of Fields is just a tag: a null pointer whose type picks the list. A
    // member without a line here is neither saved nor loaded, and a renamed key makes existing
    // saves count as lacking it.
    v("totalCoin", &UserData::totalCoin);
    v("totalCoin_gain", &UserData::totalCoin_gain);
    v("totalExp", &UserData::totalExp);
    v("gem", &UserData::gem);
    v("cumulativeTime", &UserData::cumulativeTime);
    v("cumulativeOpenEggNum", &UserData::cumulativeOpenEggNum);
    v("isOpenGuide", &UserData::isOpenGuide);
    v("lastLeaveDate", &UserData::lastLeaveDate);
    v("lastSignInDate", &UserData::lastSignInDate);
    v("signInNum", &UserData::signInNum);
    v("welfareWatchAdsNum", &UserData::welfareWatchAdsNum);
    v("welfareCDTime", &UserData::welfareCDTime);
    v("babyGameBallCDTime", &UserData::babyGameBallCDTime);
    v("isFirstEnterGame", &UserData::isFirstEnterGame);
    v("isGetFirstFreeAd", &UserData::isGetFirstFreeAd);
    v("isGetFirstFreeCard", &UserData::isGetFirstFreeCard);
    v("removeAds", &UserData::removeAds);
    v("isOkGuideStep1", &UserData::isOkGuideStep1);
    v("isOkGuideStep2", &UserData::isOkGuideStep2);
    v("isOkGuideStep3", &UserData::isOkGuideStep3);
    v("isOkGuideStep4", &UserData::isOkGuideStep4);
    v("isOkGuideAllOK", &UserData::isOkGuideAllOK);
    v("isHireManager", &UserData::isHireManager);
    v("hireManagerLv", &UserData::hireManagerLv);
    v("goneCustomerCount", &UserData::goneCustomerCount);
    v("condition_qiandao_num", &UserData::condition_qiandao_num);
    v("condition_lixian_num", &UserData::condition_lixian_num);
    v("condition_shipin_num", &UserData::condition_shipin_num);
    v("curMissionId", &UserData::curMissionId);
    v("maxMissionId", &UserData::maxMissionId);
    v("missionClearDatas", &UserData::missionClearDatas);
    v("customerCards", &UserData::customerCards);
    v("roomDatas", &UserData::roomDatas);
    v("curTasks", &UserData::curTasks);
    v("sentedTaskKeys", &UserData::sentedTaskKeys);
    v("babyGameBallNewGrade", &UserData::babyGameBallNewGrade);
    v("visitorRateId", &UserData::visitorRateId);
    v("visitorBuffTime", &UserData::visitorBuffTime);
    v("visitorBuffAllTime", &UserData::visitorBuffAllTime);
    v("totalGetCoinWithPig", &UserData::totalGetCoinWithPig);
    v("isOpenLannes", &UserData::isOpenLannes);
}

// This list and the two below are reached through list entries, when the record overloads of
// WriteValue and ReadValue call WriteRecord and ReadRecord.
template <class V>
void Fields(V& v, RoomData*) {
    v("id", &RoomData::id);
    v("main_price_lv", &RoomData::main_price_lv);
    v("main_carrierNum_lv", &RoomData::main_carrierNum_lv);
    v("main_speed_lv", &RoomData::main_speed_lv);
}

template <class V>
void Fields(V& v, CardStruct*) {
    v("Id", &CardStruct::Id);
    v("Exp", &CardStruct::Exp);
    v("Level", &CardStruct::Level);
    v("IsDefault", &CardStruct::IsDefault);
}

template <class V>
void Fields(V& v, MissionClearData*) {
    // The two optional texts accept null as a normal value in both directions, unlike a plain text
    // such as the id of a room.
    v("id", &MissionClearData::id);
    v("allIncome", &MissionClearData::allIncome);
    v("allCustomNum", &MissionClearData::allCustomNum);
    v("earningPower", &MissionClearData::earningPower);
}

// ---- writing ----

template <class R>
void WriteRecord(JsonTextWriter& w, const R& record);

// The overloads stand before the templates that call them, so that ordinary name lookup finds them
// there. A float has none, because FieldWriter handles it with the key and a fallback at hand.
void WriteValue(JsonTextWriter& w, const std::string& value) { w.String(value); }
void WriteValue(JsonTextWriter& w, int value) { w.Int(value); }
void WriteValue(JsonTextWriter& w, bool value) { w.Bool(value); }
// Fractions of a second are lost here, so a record read back can differ from the live one in its
// dates.
void WriteValue(JsonTextWriter& w, LocalDateTime value) { w.String(DateTimeText::Format(value)); }

void WriteValue(JsonTextWriter& w, const std::optional<std::string>& value) {
    if (value) {
        w.String(*value);
    } else {
        w.Null();
    }
}

// The condition limits this template to the nested record types; without it, it would compete with
// the other overloads for types such as lists.
template <class R, std::enable_if_t<kIsRecord<R>, int> = 0>
void WriteValue(JsonTextWriter& w, const R& record) {
    WriteRecord(w, record);
}

template <class T>
void WriteValue(JsonTextWriter& w, const std::optional<std::vector<T>>& list) {
    // Absent is saved as null and empty as [], so the difference survives saving and loading.
    if (!list) {
        w.Null();
        return;
    }
    w.BeginArray();
    for (const T& item : *list) WriteValue(w, item);
    w.EndArray();
}

template <class R>
struct FieldWriter {
    JsonTextWriter& w;
    const R& record;

    template <class T>
    void operator()(std::string_view name, T R::*member) {
        w.Key(name);
        // Decided at compile time, so no WriteValue call is formed for a float. R{} supplies the
        // member's initial value as the fallback, for example -1 for hireManagerLv.
        if constexpr (std::is_same_v<T, float>) {
            WriteFloat(name, record.*member, R{}.*member);
        } else {
            WriteValue(w, record.*member);
        }
    }

    // NaN and infinities have no JSON form; writing one would make the whole save unreadable.
    void WriteFloat(std::string_view name, float value, float fallback) {
        // The key has already been written at this point, so a value must follow in any case;
        // leaving the field out is no longer possible.
        if (!std::isfinite(value)) {
            Debuger::LogWarning(fmt::format("save: \"{}\" is not a finite number; saved as {}", name,
                                            JsonTextWriter::FormatFloat(fallback)));
            value = fallback;
        }
        w.Float(value);
    }
};

template <class R>
void WriteRecord(JsonTextWriter& w, const R& record) {
    w.BeginObject();
    FieldWriter<R> writer{w, record};
    // The writer is called once per line of the list, which makes the order of the list the order
    // of keys in the text.
    Fields(writer, static_cast<R*>(nullptr));
    w.EndObject();
}

// ---- reading ----

// Every value the reader cannot take is logged and kept in the report; the record keeps
// its starting value there.
struct Notes {
    // Refers to one report for the whole read, so nested records and lists add to the same lists
    // as the top level.
    UserDataJson::Report& report;

    void Ignored(std::string message) {
        // Logged first, because the next line moves the message away.
        Debuger::LogWarning("save: " + message);
        report.ignored.push_back(std::move(message));
    }
};

void WarnType(Notes& notes, const std::string& path, const json& value, std::string_view expected) {
    // A text under "gem" gives: "gem" holds string where an integer is expected.
    notes.Ignored(fmt::format("\"{}\" holds {} where {} is expected; ignored", path, value.type_name(), expected));
}

template <class R>
void ReadRecord(const json& object, R& record, const std::string& path, Notes& notes);

// The return value of the ReadValue overloads says whether the value was taken. FieldReader does
// not need it, since the member keeps what it had; the list reader uses it to leave an entry out.
bool ReadValue(const json& j, std::string& out, const std::string& path, Notes& notes) {
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    if (j.is_null()) {  // an absent text keeps its value; not logged, but reported (the game writes none)
        // out still holds its starting value, such as "0" for totalCoin, and the message quotes
        // it.
        notes.report.ignored.push_back(fmt::format("\"{}\" is null; it keeps \"{}\"", path, out));
        return true;
    }
    WarnType(notes, path, j, "a string");
    return false;
}

bool ReadValue(const json& j, std::optional<std::string>& out, const std::string& path, Notes& notes) {
    // Null is a proper value for an optional text, so nothing is reported.
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    WarnType(notes, path, j, "a string");
    return false;
}

bool ReadValue(const json& j, int& out, const std::string& path, Notes& notes) {
    // Must be tested before is_number_integer, which is true for unsigned numbers too. Read as a
    // signed 64-bit number, 18446744073709551615 would turn into -1 and pass the range test.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            out = static_cast<int>(v);
            return true;
        }
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(v);
            return true;
        }
    } else {
        // Numbers written with a point or exponent land here as well: 5.0 is not taken as 5.
        WarnType(notes, path, j, "an integer");
        return false;
    }
    // Both integer branches arrive here when the value does not fit an int, as with 3000000000.
    notes.Ignored(fmt::format("\"{}\" = {} is out of the integer range; ignored", path, j.dump()));
    return false;
}

bool ReadValue(const json& j, float& out, const std::string& path, Notes& notes) {
    // Integers count as numbers, so 5 is read as 5.0.
    if (!j.is_number()) {
        WarnType(notes, path, j, "a number");
        return false;
    }
    const auto v = static_cast<float>(j.get<double>());
    // Tested after narrowing, because 1e39 is finite as a double but not as a float.
    if (!std::isfinite(v)) {
        notes.Ignored(fmt::format("\"{}\" = {} is out of range; ignored", path, j.dump()));
        return false;
    }
    out = v;
    return true;
}

bool ReadValue(const json& j, bool& out, const std::string& path, Notes& notes) {
    // The numbers 0 and 1 are not accepted in place of false and true.
    if (!j.is_boolean()) {
        WarnType(notes, path, j, "true or false");
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool ReadValue(const json& j, LocalDateTime& out, const std::string& path, Notes& notes) {
    if (!j.is_string()) {
        WarnType(notes, path, j, "a date string");
        return false;
    }
    const auto text = j.get<std::string>();
    const auto value = DateTimeText::Parse(text);
    // The member is assigned after a successful parse, so a bad text leaves the date as it was.
    if (!value) {
        notes.Ignored(fmt::format("\"{}\" = \"{}\" is not a date; ignored", path, text));
        return false;
    }
    out = *value;
    return true;
}

template <class R, std::enable_if_t<kIsRecord<R>, int> = 0>
bool ReadValue(const json& j, R& record, const std::string& path, Notes& notes) {
    if (!j.is_object()) {
        WarnType(notes, path, j, "an object");
        return false;
    }
    // The entry counts as taken even if some of its fields were ignored or missing. An entry {}
    // becomes a record of initial values, with each of its keys reported as missing.
    ReadRecord(j, record, path, notes);
    return true;
}

// Entries of the wrong type are left out of the list, each with a warning.
template <class T>
bool ReadValue(const json& j, std::optional<std::vector<T>>& out, const std::string& path, Notes& notes) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_array()) {
        WarnType(notes, path, j, "a list");
        return false;
    }
    // Collected apart and moved into the record at the end. An empty list in the text gives a
    // present, empty list, not an absent one.
    std::vector<T> items;
    items.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& entry = j[i];
        // The index is the place in the saved text; once an entry has been left out, later items
        // sit at a lower index in the loaded list.
        const std::string entryPath = fmt::format("{}[{}]", path, i);
        // Caught before ReadValue, because the plain text overload returns true for null and would
        // add an empty text to a list such as curTasks.
        if (entry.is_null()) {
            notes.Ignored(fmt::format("\"{}\" is null; left out of the list", entryPath));
            continue;
        }
        // Starts from the member initialisers, so fields missing from a nested record get those
        // values.
        T item{};
        if (ReadValue(entry, item, entryPath, notes)) items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}

template <class R>
struct FieldReader {
    const json& object;
    R& record;
    const std::string& path;
    Notes& notes;

    template <class T>
    void operator()(std::string_view name, T R::*member) {
        // Nested names are joined to the path of their entry, as in roomDatas[0].id; the top level
        // has an empty path and gives the bare key.
        const std::string at = path.empty() ? std::string(name) : path + "." + std::string(name);
        const auto it = object.find(name);
        if (it == object.end()) {
            notes.report.missing.push_back(at);  // not logged: a save of an older version lacks keys
            return;
        }
        // Keys in the text that the list does not name are not looked up, so they go unreported
        // and are gone once the record is written again.
        ReadValue(*it, record.*member, at, notes);
    }
};

template <class R>
void ReadRecord(const json& object, R& record, const std::string& path, Notes& notes) {
    // The reader holds references to these arguments, so it must not outlive this call.
    FieldReader<R> reader{object, record, path, notes};
    Fields(reader, static_cast<R*>(nullptr));
}

}  // namespace

std::string UserDataJson::Write(const UserData& record) {
    JsonTextWriter w;
    WriteRecord(w, record);
    return w.TakeText();
}

SaveResult<UserData> UserDataJson::Read(std::string_view text, Report* report) {
    json document;
    try {
        // The text must be one complete JSON value; anything but blanks after it also throws.
        document = json::parse(text);
    } catch (const json::exception& e) {  // also a number no double can hold (1e400)
        return SaveResult<UserData>::Failure(SaveError::NotJson, fmt::format("the record is not JSON: {}", e.what()));
    }
    if (!document.is_object()) {
        return SaveResult<UserData>::Failure(
            SaveError::NotRecord, fmt::format("the record is JSON {}, not an object", document.type_name()));
    }
    Report local;
    // A null report is allowed: the notes then go into the local one and are dropped, though the
    // warnings are still logged. A report passed in is added to, not cleared first.
    Notes notes{report ? *report : local};
    // Begins with the member initialisers and not with a new player's defaults; whatever the text
    // does not supply stays at these values.
    UserData record;
    ReadRecord(document, record, {}, notes);
    return SaveResult<UserData>::Success(std::move(record));
}

// Requires valid JSON but not a record: a list or a bare number is formatted as well. The indent
// is two blanks per level.
SaveResult<std::string> UserDataJson::Indent(std::string_view text) {
    try {
        // ordered_json keeps the saved key order.
        return SaveResult<std::string>::Success(nlohmann::ordered_json::parse(text).dump(2));
    } catch (const json::exception& e) {
        return SaveResult<std::string>::Failure(SaveError::NotJson,
                                                fmt::format("the record is not JSON: {}", e.what()));
    }
}
