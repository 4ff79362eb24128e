// The main of every GoogleTest program: each test starts from a clean process state, in
// whatever order the tests run (--gtest_shuffle, --gtest_repeat, a filter).
#include "support/ProcessReset.h"

#include <gtest/gtest.h>

namespace {

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
    // Runs before the fixture is made, so its constructor already sees the clean state.
    void OnTestStart(const ::testing::TestInfo&) override { ResetProcessState(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return RUN_ALL_TESTS();
}
