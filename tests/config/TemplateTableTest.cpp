/*
 * Exercises the keyed lookups that TemplateTable gives a row type, using a small table whose Build
 * fills five rows. Tem finds one row by its exact key, Lis collects rows by key prefix, and key
 * parts are joined with a colon.
 */
#include "config/TemplateTable.h"

#include <gtest/gtest.h>

namespace {

struct SampleTemplate : TemplateTable<SampleTemplate> {
    std::string key;
    int value = 0;
    static const char* TableName() { return "SampleTemplate"; }
    static void Build(std::vector<SampleTemplate>& rows) {
        // The value is the row's index at the time it is pushed, so "3:a" gets 2.
        for (const char* k : {"3", "30", "3:a", "1001", "3:b:c"}) rows.push_back({{}, k, static_cast<int>(rows.size())});
        // A lookup while building sees the table as started and does not rebuild it.
        (void)Tem("3");
    }
};

}  // namespace

TEST(TemplateTable, LookupByJoinedPartsAndPrefix) {
    EXPECT_EQ(SampleTemplate::Tem(1001), SampleTemplate::Tem("1001"));
    ASSERT_NE(SampleTemplate::Tem(3, "a"), nullptr);
    EXPECT_EQ(SampleTemplate::Tem(3, "a")->value, 2);
    EXPECT_EQ(SampleTemplate::Tem("missing"), nullptr);

    auto three = SampleTemplate::Lis(3);
    ASSERT_EQ(three.size(), 3u);  // "3", "3:a", "3:b:c" but not "30"
    EXPECT_EQ(three[0]->key, "3");
    EXPECT_EQ(three[1]->key, "3:a");
    EXPECT_EQ(three[2]->key, "3:b:c");
    // No row has the key "3:b" itself; "3:b:c" matches because a colon follows the prefix.
    EXPECT_EQ(SampleTemplate::Lis(3, "b").size(), 1u);
    EXPECT_EQ(SampleTemplate::Lis().size(), 5u);
    EXPECT_EQ(SampleTemplate::Dic().Count(), 5u);
}
