/*
 * Turns a key-value store into one JSON object of texts and back, leaving the store untouched
 * until the whole snapshot has been checked.
 */
#include "engine/web/StoreJournal.h"

#include "engine/store/KeyValueStore.h"

#include <nlohmann/json.hpp>

namespace StoreJournal {

std::string Snapshot(const KeyValueStore& store) {
    nlohmann::json values = nlohmann::json::object();
    for (const std::string& key : store.KeysWithPrefix("")) values[key] = store.GetString(key);
    try {
        return values.dump();
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

bool Restore(KeyValueStore& store, const std::string& snapshot, std::string* error) {
    // With exceptions off, broken text parses to a discarded value, which is not an object, so the
    // check below catches it too.
    const auto values = nlohmann::json::parse(snapshot, nullptr, false);
    if (!values.is_object()) {
        *error = "the journal is not an object of values";
        return false;
    }
    // A pass of its own: a bad value late in the text must be found before DeleteAll runs.
    for (const auto& [key, value] : values.items()) {
        if (!value.is_string()) {
            *error = "the journal's value of " + key + " is not a text";
            return false;
        }
    }
    store.DeleteAll();
    for (const auto& [key, value] : values.items()) store.SetString(key, value.get<std::string>());
    if (!store.Save()) {
        *error = store.LastError();
        return false;
    }
    return true;
}

}  // namespace StoreJournal
