#pragma once
// Record texts and the stored texts the desktop writes for them with the default cipher
// (`pawlor-tools save encode`): a save made on one build must read on the other, so both
// run these, tests/player here and tests/node in the web edition.
#include "player/SaveCodec.h"

#include <string>
#include <vector>

namespace SaveTextCases {

struct Case {
    const char* json;
    const char* stored;
};
inline const Case kCases[] = {
    {R"({"totalCoin":"123456789012345678901234567890","totalExp":0.1,"gem":60,"name":"宠物店"})",
     "R+POv9VQFZPhbyZZgXYNHesYXlp5gEyPIATacZUHZbjqiTRsIAfmOGZPmnLsC6fkjupPZBhEXqgjKPoYiHx8TU5iyaP1m6Iy32E7VKg4jf9unHff1kx+dq2ur9NEgdNb"},
};

inline std::vector<std::string> Failures() {
    std::vector<std::string> failures;
    const SaveCodec codec;
    for (const Case& c : kCases) {
        const auto stored = codec.Encode(c.json);
        if (!stored.Ok() || *stored.value != c.stored) failures.push_back(std::string("encoding ") + c.json);
        const auto json = codec.Decode(c.stored);
        if (!json.Ok() || *json.value != c.json) failures.push_back(std::string("decoding ") + c.stored);
    }
    return failures;
}

}  // namespace SaveTextCases
