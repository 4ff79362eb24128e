#pragma once
// Files compiled into the program at build time (cmake pawlor_embed).
#include <optional>
#include <string_view>

namespace EmbeddedFiles {

struct Entry {
    const char* name;       // path relative to the embedded folder; nullptr ends a table
    std::string_view data;  // the file's bytes
};

// The file called `name` in a generated table, or nothing.
std::optional<std::string_view> Find(const Entry* table, std::string_view name);

}  // namespace EmbeddedFiles
