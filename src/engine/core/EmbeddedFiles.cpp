/*
 * Finds a file by scanning the table in order; a null table gives nothing.
 */
#include "engine/core/EmbeddedFiles.h"

namespace EmbeddedFiles {

std::optional<std::string_view> Find(const Entry* table, std::string_view name) {
    for (const Entry* e = table; e && e->name; ++e) {
        if (name == e->name) return e->data;
    }
    return std::nullopt;
}

}  // namespace EmbeddedFiles
