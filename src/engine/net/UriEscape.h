#pragma once
// Percent-encoding for query values: everything but the unreserved characters
// (letters, digits, "-", ".", "_", "~") becomes %XX, so no value can add a parameter,
// a path or a fragment to the request it is put into.
#include <string>
#include <string_view>

class UriEscape {
public:
    static std::string Escape(std::string_view text);
};
