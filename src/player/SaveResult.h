#pragma once
// The outcome of reading or writing a saved record: a value, or why there is none.
#include <optional>
#include <string>
#include <utility>

enum class SaveError {
    None,
    NoSave,             // the store holds no record
    StoreFailed,        // the store refused a write
    BadCipherSettings,  // key or vector of the wrong length
    NotBase64,
    CannotDecipher,     // wrong key or vector, or damaged cipher text
    NotUtf8,
    NotJson,
    NotRecord,          // JSON, but not an object
    NeedsRepair,        // a record, but loading it would leave out, fill in or repair values
};

template <class T>
struct SaveResult {
    std::optional<T> value;
    SaveError error = SaveError::None;
    std::string message;  // says what is wrong; never contains key or vector

    bool Ok() const { return value.has_value(); }

    static SaveResult Success(T v) { return {std::move(v), SaveError::None, {}}; }
    static SaveResult Failure(SaveError e, std::string text) { return {std::nullopt, e, std::move(text)}; }
};
