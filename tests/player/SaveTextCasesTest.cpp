#include "player/SaveTextCases.h"

#include <gtest/gtest.h>

// The stored texts the web edition must also write and read (tests/node runs the same).
TEST(SaveTextCases, EncodeAndDecodeToTheDesktopsTexts) {
    for (const std::string& failure : SaveTextCases::Failures()) ADD_FAILURE() << failure;
}
