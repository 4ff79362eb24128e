/*
 * Checks the reader that turns a property list, an array of dictionaries, into rows of text
 * holding the columns a caller asks for. Parse takes the XML and the binary form alike, counts
 * entries that are not dictionaries as skipped, and returns nothing but an error text when the
 * whole is not such an array. ReadShipped supplies the text of a table built into the program,
 * which then goes through Parse.
 */
#include "services/PlistTable.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>

namespace {

TEST(PlistTable, ReadsXmlAndBinaryListsAlike) {
    plist_t root = plist_new_array();
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "name", plist_new_string("￥6.00"));
    plist_dict_set_item(dict, "count", plist_new_uint(12));
    plist_dict_set_item(dict, "rate", plist_new_real(2.5));
    plist_dict_set_item(dict, "on", plist_new_bool(1));
    plist_dict_set_item(dict, "nested", plist_new_array());
    plist_dict_set_item(dict, "other", plist_new_string("not asked for"));
    plist_array_append_item(root, dict);
    plist_array_append_item(root, plist_new_string("not a row"));
    char* xml = nullptr;
    char* bin = nullptr;
    uint32_t xmlLength = 0, binLength = 0;
    plist_to_xml(root, &xml, &xmlLength);
    plist_to_bin(root, &bin, &binLength);
    // Items belong to the array or dictionary they were put in, so freeing the root frees the
    // whole tree.
    plist_free(root);
    // The lengths are passed because the binary form contains zero bytes, at which a plain C
    // string would end.
    const std::string texts[] = {std::string(xml, xmlLength), std::string(bin, binLength)};
    std::free(xml);
    std::free(bin);

    for (const std::string& text : texts) {
        std::string error;
        // "missing" is in no dictionary; such a column is left out of the row and does not make
        // Parse fail.
        auto rows = PlistTable::Parse(text, {"name", "count", "rate", "on", "nested", "missing"}, &error);
        ASSERT_TRUE(rows) << error;
        ASSERT_EQ(rows->rows.size(), 1u);
        EXPECT_EQ(rows->skipped, 1u);
        const PlistTable::Row expected = {{"name", "￥6.00"}, {"count", "12"}, {"rate", "2.5"}, {"on", "true"}};
        EXPECT_EQ(rows->rows[0], expected) << "arrays and columns not asked for are left out";
    }
}

TEST(PlistTable, RefusesWhatIsNotAnArrayOfRows) {
    const std::string cases[] = {
        "",
        "plain text",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict><key>a</key>",
        "<plist version=\"1.0\"><dict><key>a</key><string>b</string></dict></plist>",
        "<plist version=\"1.0\"><string>x</string></plist>",
        std::string("bplist00\0\0\0\0\0\0\0\0", 16),
        std::string(PlistTable::kMaxBytes + 1, ' '),
    };
    for (const std::string& text : cases) {
        std::string error;
        // Prints 60 characters at most, because the last case is longer than kMaxBytes.
        EXPECT_FALSE(PlistTable::Parse(text, {"a"}, &error)) << text.substr(0, 60);
        EXPECT_FALSE(error.empty());
    }
}

TEST(PlistTable, TheShippedTablesAreCompiledIn) {
    for (const char* path : {"store/productInfo.plist", "store/remoteconfig.plist"}) {
        auto text = PlistTable::ReadShipped(path);
        ASSERT_TRUE(text) << path;
        std::string error;
        auto rows = PlistTable::Parse(*text, {"productID"}, &error);
        ASSERT_TRUE(rows) << path << ": " << error;
        EXPECT_FALSE(rows->rows.empty());
        // An entry that is not a dictionary in a shipped table would be counted here.
        EXPECT_EQ(rows->skipped, 0u);
    }
    EXPECT_FALSE(PlistTable::ReadShipped("shop_layout.json"));
    EXPECT_FALSE(PlistTable::ReadShipped("store/missing.plist"));
    std::string error;
    EXPECT_FALSE(PlistTable::ReadFile("/nonexistent/pawlor/store.plist", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace

namespace {

TEST(PlistTable, ANulByteEndsAStringOrAKey) {
    // The length must be given, or the text would end at the first zero byte; adjust 125 when the
    // text changes. The space in "\0 2" keeps the 2 from being read as part of the octal escape.
    const std::string text("<plist version=\"1.0\"><array><dict><key>a\0b</key><string>x</string>"
                           "<key>name</key><string>1\0 2</string></dict></array></plist>",
                           125);
    std::string error;
    auto rows = PlistTable::Parse(text, {"a", "name"}, &error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->rows.size(), 1u);
    EXPECT_EQ(rows->rows[0].at("a"), "x");
    EXPECT_EQ(rows->rows[0].at("name"), "1");
}

}  // namespace
