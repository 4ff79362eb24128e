// The record text after deciphering: a tolerant reader over any JSON, and the fixed-form
// writer whose text must read back to the same record.
#include "fuzz/FuzzEntry.h"

#include "player/UserDataJson.h"

PAWLOR_FUZZ_ENTRY(record_json, input) {
    auto record = UserDataJson::Read(input);
    auto indented = UserDataJson::Indent(input);
    if (!record.Ok()) {
        PAWLOR_FUZZ_CHECK(record.error == SaveError::NotJson || record.error == SaveError::NotRecord,
                          "Read failed with an error of another stage");
        return;
    }
    PAWLOR_FUZZ_CHECK(indented.Ok(), "a readable record cannot be indented");

    const std::string written = UserDataJson::Write(*record.value);
    auto reread = UserDataJson::Read(written);
    PAWLOR_FUZZ_CHECK(reread.Ok(), "a written record cannot be read back");
    PAWLOR_FUZZ_CHECK(UserDataJson::Write(*reread.value) == written, "Write/Read does not keep the record");

    auto fromIndented = UserDataJson::Read(*indented.value);
    PAWLOR_FUZZ_CHECK(fromIndented.Ok() && UserDataJson::Write(*fromIndented.value) == written,
                      "the indented text reads as another record");
}
