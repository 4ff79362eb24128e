// The property-list tables the game ships or the store writes: the product table, the
// store's price sync and the remote-configuration defaults, from the same bytes.
#include "fuzz/FuzzEntry.h"

#include "services/IapManager.h"
#include "services/PlistTable.h"
#include "services/RemoteConfig.h"

#include <string>

// Feeds one input to the plain list reader, the product table, the price sync and the
// configuration defaults. Whether PlistTable::Parse returned rows is the yardstick: the other
// three must accept and refuse exactly the same inputs. IapManager and RemoteConfig keep state
// between calls, so each is reset before its first read and again at the end.
PAWLOR_FUZZ_ENTRY(plist_tables, input) {
    std::string error;
    const auto rows = PlistTable::Parse(input, {"ConfigId", "DefaultValue"}, &error);
    PAWLOR_FUZZ_CHECK(rows.has_value() == error.empty(), "a refused list without a reason, or a reason with rows");

    IapManager::Reset();
    const bool local = IapManager::ReadLocalIapInfo(input);
    PAWLOR_FUZZ_CHECK(local == rows.has_value(), "the product table disagrees with the reader");
    for (const auto& [id, info] : IapManager::SkuInfos()) {
        PAWLOR_FUZZ_CHECK(!id.empty() && id == info.identifier && info.valid, "a product row lost its id");
        PAWLOR_FUZZ_CHECK(info.currency == "CNY" || info.currency == "USD", "a currency from nowhere");
        const auto& full = info.fullPrice;
        const auto& number = info.numericPrice;
        // The size test comes first because the subtraction is unsigned and would wrap. For
        // "$4.99" and "4.99" the comparison starts at 5 - 4 = 1.
        PAWLOR_FUZZ_CHECK(number.size() <= full.size() && full.compare(full.size() - number.size(), number.size(), number) == 0,
                          "the numeric price is not the end of the displayed price");
        PAWLOR_FUZZ_CHECK(number.empty() || (number[0] >= '0' && number[0] <= '9'), "the numeric price starts with no digit");
    }
    // No reset in between: the sync runs on top of the products just read, so it may add some but
    // not lose any.
    const std::size_t before = IapManager::SkuInfos().size();
    const bool remote = IapManager::ApplyRemoteIapInfo(input);
    PAWLOR_FUZZ_CHECK(remote == rows.has_value(), "the price sync disagrees with the reader");
    PAWLOR_FUZZ_CHECK(IapManager::SkuInfos().size() >= before, "the price sync dropped a product");

    RemoteConfig::Reset();
    PAWLOR_FUZZ_CHECK(RemoteConfig::LoadDefaults(input) == rows.has_value(), "the defaults disagree with the reader");
    if (rows) {
        for (const auto& row : rows->rows) {
            auto id = row.find("ConfigId");
            // Rows without a usable id or without a DefaultValue key promise nothing to look up;
            // an empty DefaultValue still does.
            if (id == row.end() || id->second.empty() || !row.count("DefaultValue")) continue;
            PAWLOR_FUZZ_CHECK(RemoteConfig::GetRemoteConfigValue(id->second).has_value(), "a default row is not found");
        }
    }
    IapManager::Reset();
    RemoteConfig::Reset();
}
