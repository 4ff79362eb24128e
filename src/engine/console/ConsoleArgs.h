#pragma once
// Strict parsing of console arguments: a malformed number is a ConsoleError, never a
// silently wrong value.
#include "engine/console/Console.h"

#include <string>
#include <string_view>
#include <vector>

namespace ConsoleArgs {

// Whitespace-separated words.
std::vector<std::string> Words(std::string_view args);

// The whole text as a finite double / an integer; ConsoleError("bad number: ...") otherwise.
double ParseDouble(std::string_view text);
long long ParseInt(std::string_view text);

// "on"/"off" (also "true"/"false", "1"/"0").
bool ParseOnOff(std::string_view text);

// Exactly `count` words, or ConsoleError("usage: " + usage).
std::vector<std::string> Expect(std::string_view args, std::size_t count, const std::string& usage);

}  // namespace ConsoleArgs
