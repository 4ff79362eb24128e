/*
 * Looks entries up by name in a table that ends at a null name, including a name that is absent
 * and a null table.
 */
#include "engine/core/EmbeddedFiles.h"

#include <gtest/gtest.h>

TEST(EmbeddedFiles, FindsByNameAndStopsAtTheEnd) {
    const EmbeddedFiles::Entry table[] = {{"a.csv", "x,y"}, {"dir/b.json", "{}"}, {nullptr, {}}};
    EXPECT_EQ(EmbeddedFiles::Find(table, "dir/b.json").value(), "{}");
    EXPECT_EQ(EmbeddedFiles::Find(table, "a.csv").value(), "x,y");
    EXPECT_FALSE(EmbeddedFiles::Find(table, "missing").has_value());
    EXPECT_FALSE(EmbeddedFiles::Find(nullptr, "a.csv").has_value());
}
