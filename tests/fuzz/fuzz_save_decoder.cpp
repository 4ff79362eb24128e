// The stored save, from Base64 text to the player record, as loading and backup import
// read it.
#include "fuzz/FuzzEntry.h"

#include "engine/store/KeyValueStore.h"
#include "player/SaveCodec.h"
#include "player/UserDataJson.h"
#include "player/UserDataStore.h"
#include "engine/core/Utf8.h"

PAWLOR_FUZZ_ENTRY(save_decoder, input) {
    static const SaveCodec codec;

    if (auto bytes = SaveCodec::FromBase64(input)) {
        auto again = SaveCodec::FromBase64(SaveCodec::ToBase64(*bytes));
        PAWLOR_FUZZ_CHECK(again && *again == *bytes, "Base64 bytes do not survive ToBase64/FromBase64");
    }

    auto decoded = codec.Decode(input);
    PAWLOR_FUZZ_CHECK(decoded.Ok() == (decoded.error == SaveError::None), "Decode: value and error disagree");
    if (decoded.Ok()) {
        PAWLOR_FUZZ_CHECK(Utf8::IsValid(*decoded.value), "Decode answered text that is not UTF-8");
        auto reencoded = codec.Encode(*decoded.value);
        PAWLOR_FUZZ_CHECK(reencoded.Ok(), "a decoded record text cannot be encoded again");
        auto redecoded = codec.Decode(*reencoded.value);
        PAWLOR_FUZZ_CHECK(redecoded.Ok() && *redecoded.value == *decoded.value, "Encode/Decode changed the record text");

        auto record = UserDataJson::Read(*decoded.value);
        if (record.Ok()) {
            const std::string written = UserDataJson::Write(*record.value);
            PAWLOR_FUZZ_CHECK(UserDataJson::Read(written).Ok(), "a written record cannot be read back");
        }
    }

    // Loading it from the store: a save that does not read as a record is kept aside
    // unchanged, never lost.
    if (!input.empty()) {
        KeyValueStore kv;
        kv.OpenInMemory();
        kv.SetString(UserDataStore::kKeyUserData, std::string(input));
        kv.SetInt(UserDataStore::kKeyEncrypted, 1);
        UserDataStore store(kv);
        UserData loaded;
        const LoadOutcome outcome = store.Load(loaded);
        const bool readable = decoded.Ok() && UserDataJson::Read(*decoded.value).Ok();
        PAWLOR_FUZZ_CHECK(outcome == (readable ? LoadOutcome::Loaded : LoadOutcome::Quarantined),
                          "Load answered an outcome that does not fit the save");
        if (outcome == LoadOutcome::Quarantined) {
            const auto kept = store.QuarantinedText(1);
            PAWLOR_FUZZ_CHECK(kept && *kept == input, "a quarantined save was changed");
        }
    }

    // The same bytes as a record text to store: what goes in must come out.
    auto encoded = codec.Encode(input);
    PAWLOR_FUZZ_CHECK(encoded.Ok(), "Encode refused a text");
    auto back = codec.Decode(*encoded.value);
    if (Utf8::IsValid(input)) {
        PAWLOR_FUZZ_CHECK(back.Ok() && *back.value == input, "an encoded text does not decode to itself");
    } else {
        PAWLOR_FUZZ_CHECK(!back.Ok() && back.error == SaveError::NotUtf8, "bytes that are not UTF-8 were decoded");
    }
}
