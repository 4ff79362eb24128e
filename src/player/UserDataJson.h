#pragma once
// The saved text of the player record. Written by our own writer because its form is
// fixed to the byte (keys in field order, no blanks, escapes, number forms); read with a
// tolerant parser: unknown keys are skipped, missing keys keep the values a record starts
// with, and a value of the wrong type keeps that value too (with a warning).
#include "player/SaveResult.h"
#include "player/UserData.h"

#include <string>
#include <string_view>
#include <vector>

class UserDataJson {
public:
    // What a read had to leave out or fill in. The game loads such a record all the same;
    // an import refuses it, since the game would not load it as it stands.
    struct Report {
        std::vector<std::string> ignored;  // values of the wrong type or out of range, why
        std::vector<std::string> missing;  // keys the text lacks ("roomDatas[0].id")

        bool Clean() const { return ignored.empty() && missing.empty(); }
    };

    static std::string Write(const UserData& record);
    // Fails (NotJson / NotRecord) only when the text is no JSON object at all.
    static SaveResult<UserData> Read(std::string_view text, Report* report = nullptr);

    // The same record text laid out with line breaks and indentation, for people.
    static SaveResult<std::string> Indent(std::string_view text);
};
