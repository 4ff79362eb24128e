/*
 * Checks purchases, restores and product tables through the whole local chain. A purchase goes
 * from IapManager to the desktop billing object, whose answer waits in NativeBridge until it is
 * delivered; the manager then has the receipt checked, records ownership and calls the delegate.
 * Product data comes from the shipped table and can be updated by a second table that the store
 * writes to disk and announces with a native message. The tests pick the store's outcome, deliver
 * the messages, and compare results, stored ownership and log lines.
 */
#include "engine/native/DesktopBilling.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/store/KeyValueStore.h"
#include "services/IapManager.h"
#include "services/OutsideTrackerLog.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kGems = "com.dorvex.quillmere.diamonds100";  // consumable
constexpr const char* kNoAds = "com.dorvex.quillmere.removeads";  // non-consumable

// The entries go in as they are, without escaping, so a caller can also pass broken or foreign
// elements.
std::string Table(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>" + entries + "</array></plist>\n";
}

// Makes an entry of the shipped form, where the type is a number written as text and the price is
// the display text with its sign.
std::string Product(const std::string& id, const std::string& type, const std::string& price) {
    return "<dict><key>productID</key><string>" + id + "</string><key>productType</key><string>" + type +
           "</string><key>productPrice</key><string>" + price + "</string></dict>";
}

struct Reported {
    std::string sku;
    IapResult result;
};

class Iap : public ::testing::Test {
protected:
    // The plugin and the data path are set before Init, which needs the plugin and logs a failure
    // without it. The folder name holds the process id and the test name, so runs side by side do
    // not share files. The folder is only cleared here; WriteRemoteTable creates it when a test
    // needs it.
    void SetUp() override {
        KeyValueStore::Shared().DeleteAll();
        IapManager::Reset();
        plugin = std::make_shared<DesktopPlugin>(KeyValueStore::Shared(), DesktopPlugin::Network::Wifi, "");
        NativeBridge::Instance().SetPlugin(plugin);
        dataDir = fs::temp_directory_path() / ("pawlor-iap-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        IapManager::persistentDataPath = dataDir.string();
        IapManager::Init();
    }
    void TearDown() override {
        // Leftover messages are delivered first, while the plugin is still set and the fixture
        // that the delegates capture still exists.
        NativeBridge::Instance().DeliverPending();
        IapManager::Reset();
        NativeBridge::Instance().SetPlugin(nullptr);
        fs::remove_all(dataDir);
    }
    void Buy(const std::string& sku) {
        // Set again on each call, because a purchase result clears it.
        IapManager::purchaseFinishDelegate = [this](const std::string& s, IapResult r) { reported.push_back({s, r}); };
        IapManager::InAppPurchase(sku);
        // The result comes as a queued message, so this delivery is what fills reported before Buy
        // returns.
        NativeBridge::Instance().DeliverPending();
    }
    void WriteRemoteTable(const std::string& text) {
        fs::create_directories(dataDir / "store");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the manager is told to read it.
        std::ofstream(dataDir / "store/productInfo.plist") << text;
    }
    std::shared_ptr<DesktopPlugin> plugin;
    fs::path dataDir;
    std::vector<Reported> reported;
};

TEST_F(Iap, TheShippedTableHasAConsumableAndANonConsumable) {
    ASSERT_EQ(IapManager::SkuInfos().size(), 2u);
    const SkuInfo* gems = IapManager::GetSkuInfo(kGems);
    const SkuInfo* noAds = IapManager::GetSkuInfo(kNoAds);
    ASSERT_TRUE(gems && noAds);
    EXPECT_EQ(gems->skuType, SkuType::Consumable);
    EXPECT_EQ(noAds->skuType, SkuType::NonConsumable);
    // Shipped products count as valid before any store sync; a later sync can take that away.
    EXPECT_TRUE(gems->valid);
    EXPECT_EQ(gems->currency, "CNY");
    EXPECT_EQ(gems->numericPrice, "6.00");
    // The shipped table gives no name; names arrive with the store's own table.
    EXPECT_TRUE(gems->name.empty());
}

TEST_F(Iap, PriceSignGivesTheCurrencyAndTheDigitsTheNumber) {
    struct Case {
        const char* type;
        const char* price;
        SkuType skuType;
        const char* currency;
        const char* numeric;
    } cases[] = {
        {"1", "￥6.00", SkuType::Consumable, "CNY", "6.00"},
        {"3", "$0.99", SkuType::Subscription, "USD", "0.99"},
        {"2", "€ 1,99", SkuType::NonConsumable, "USD", "1,99"},
        {"", "Free", SkuType::NonConsumable, "USD", ""},
        {"9", "", SkuType::NonConsumable, "USD", ""},
    };
    std::string entries;
    // The product id is made from the row index, p0 to p4, so the second loop can find the entry
    // that belongs to a row.
    for (std::size_t i = 0; i < std::size(cases); ++i) entries += Product("p" + std::to_string(i), cases[i].type, cases[i].price);
    ASSERT_TRUE(IapManager::ReadLocalIapInfo(Table(entries)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const SkuInfo* info = IapManager::GetSkuInfo("p" + std::to_string(i));
        ASSERT_TRUE(info) << i;
        EXPECT_EQ(info->skuType, cases[i].skuType) << cases[i].price;
        EXPECT_EQ(info->currency, cases[i].currency) << cases[i].price;
        EXPECT_EQ(info->numericPrice, cases[i].numeric) << cases[i].price;
        EXPECT_EQ(info->fullPrice, cases[i].price);
    }
}

TEST_F(Iap, EachStoreOutcomeEndsInOneResult) {
    using O = DesktopBilling::Outcome;
    struct Case {
        O outcome;
        const char* sku;
        IapResult result;
        bool owned;
        // Finishing does not depend on a good receipt: the forged and the empty one are finished
        // too. Cancelled, failed and already owned purchases are not. Ownership is recorded for
        // the non-consumable alone, and there an empty receipt or an already owned answer counts
        // as owned.
        bool finished;  // the transaction is finished after the receipt check
    } cases[] = {
        {O::Paid, kGems, IapResult::Success, false, true},
        {O::Paid, kNoAds, IapResult::Success, true, true},
        {O::Cancelled, kNoAds, IapResult::UserCancelled, false, false},
        {O::Failed, kNoAds, IapResult::Other, false, false},
        {O::ForgedReceipt, kNoAds, IapResult::InvalidReceipt, false, true},
        {O::EmptyReceipt, kNoAds, IapResult::RepeatedPurchase, true, true},
        {O::EmptyReceipt, kGems, IapResult::RepeatedPurchase, false, true},
        {O::AlreadyOwned, kNoAds, IapResult::RepeatedPurchase, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(DesktopBilling::OutcomeName(c.outcome)) + " " + c.sku);
        // Ownership is stored under this key. Without deleting it, the second row, which leaves
        // the product owned, would make the cancelled row after it fail.
        KeyValueStore::Shared().DeleteKey(std::string("iap_") + c.sku);
        reported.clear();
        plugin->Billing().SetOutcome(c.outcome);
        // A new capture per row, so that a finished line from an earlier row cannot be mistaken
        // for this one's.
        LogCapture log;
        Buy(c.sku);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].sku, c.sku);
        EXPECT_EQ(reported[0].result, c.result);
        EXPECT_EQ(IapManager::IsSkuPuchased(c.sku), c.owned);
        EXPECT_EQ(log.Contains(std::string("plugin: transaction finished ") + c.sku), c.finished);
        EXPECT_EQ(IapManager::purchaseFinishDelegate, nullptr) << "a purchase result clears its callback";
    }
}

TEST_F(Iap, TheAttributionClientValidatesTheReceiptAndAnswersItsListener) {
    using O = DesktopBilling::Outcome;
    // The pair ties the store's outcome to the listener method that should be called: a paid
    // receipt answers with success, a forged one with failure.
    for (const auto& [outcome, answerMethod] : {std::pair{O::Paid, "onInAppBillingSuccess"},
                                                std::pair{O::ForgedReceipt, "onInAppBillingFailure"}}) {
        SCOPED_TRACE(answerMethod);
        OutsideTrackerLog::Reset();
        // Init registers the validation listener. It runs again after the log is cleared, so the
        // registration is found there exactly once per round.
        IapManager::Init();
        plugin->Billing().SetOutcome(outcome);
        Buy(kGems);
        const auto listener = OutsideTrackerLog::CallsOf(OutsideTrackerLog::kAppsFlyer, "registerValidatorListener");
        ASSERT_EQ(listener.size(), 1u);
        EXPECT_EQ(listener[0]["object"], "AppsFlyerTrackerCallbacks");
        const auto validated = OutsideTrackerLog::CallsOf(OutsideTrackerLog::kAppsFlyer, "validateAndTrackInAppPurchase");
        ASSERT_EQ(validated.size(), 1u);
        // Price and currency come from the shipped table, where the numeric price is already
        // without its sign.
        EXPECT_EQ(validated[0]["price"], "6.00");
        EXPECT_EQ(validated[0]["currency"], "CNY");
        EXPECT_GT(validated[0]["signatureLength"].get<int>(), 0) << "the receipt's text itself is not recorded";
        EXPECT_EQ(OutsideTrackerLog::CallsOf(OutsideTrackerLog::kAppsFlyer, answerMethod).size(), 1u);
    }
}

TEST_F(Iap, SandboxReceiptsSucceedWithoutOwning) {
    // The replaced validator answers at once, with a failure that carries the sandbox message. The
    // manager turns that one failure into its own kind of success, but records no ownership.
    IapManager::SetReceiptValidator([](const IapManager::Receipt& receipt, IapManager::ReceiptAnswer answer) {
        EXPECT_EQ(receipt.price, "18.00");
        EXPECT_EQ(receipt.currency, "CNY");
        EXPECT_EQ(receipt.publicKey, DesktopBilling::kPublicKey);
        answer(false, IapManager::iosSandboxReceiptErrorMsg);
    });
    Buy(kNoAds);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].result, IapResult::IOSSandboxSuccess);
    EXPECT_FALSE(IapManager::IsSkuPuchased(kNoAds));
}

TEST_F(Iap, ARestoreReportsToItsCallbackWhichStaysSet) {
    // This purchase gives the store something to restore. Deleting the key afterwards removes just
    // the local ownership mark, while the store still remembers the sale.
    Buy(kNoAds);
    KeyValueStore::Shared().DeleteKey(std::string("iap_") + kNoAds);  // a new install
    std::vector<Reported> restored;
    IapManager::restoreFinishDelegate = [&](const std::string& s, IapResult r) { restored.push_back({s, r}); };
    // Buy has used up its delegate, so a new one is set to show that a restore leaves it alone.
    IapManager::purchaseFinishDelegate = [this](const std::string& s, IapResult r) { reported.push_back({s, r}); };
    reported.clear();
    IapManager::InAppRestore();
    ASSERT_TRUE(plugin->Billing().Restore(kNoAds));
    // An id that was never bought cannot be restored, so this call refuses and adds no second
    // result.
    EXPECT_FALSE(plugin->Billing().Restore(kGems + std::string(".never")));
    NativeBridge::Instance().DeliverPending();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].sku, kNoAds);
    EXPECT_EQ(restored[0].result, IapResult::Success);
    EXPECT_TRUE(IapManager::IsSkuPuchased(kNoAds));
    EXPECT_TRUE(reported.empty()) << "the purchase callback is not the restore's";
    EXPECT_NE(IapManager::restoreFinishDelegate, nullptr);
}

TEST_F(Iap, ASuccessForAnUnknownProductIsAnInvalidProduct) {
    LogCapture log;
    // The desktop store sells any id and reports it as paid; it is the manager that finds no such
    // product in its table.
    Buy("com.example.not.sold");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].result, IapResult::InvalidSku);
    EXPECT_FALSE(IapManager::IsSkuPuchased("com.example.not.sold"));
    EXPECT_TRUE(log.Contains("unknown product com.example.not.sold"));
    EXPECT_FALSE(log.Contains("plugin: transaction finished")) << "left open so the store can pay it back";
}

TEST_F(Iap, MalformedNativeMessagesChangeNothing) {
    IapManager::curSkuId = "before";
    IapManager::purchaseFinishDelegate = [this](const std::string& s, IapResult r) { reported.push_back({s, r}); };
    // Fields are separated by ##@##. The bad messages include an empty text, a lone code, a code
    // that is not a number, an empty second field, a trailing space after the code, and
    // 99999999999, which does not fit a 32-bit int. They must leave the delegate uncalled and
    // curSkuId untouched.
    for (const char* message : {"", "12110", "abc##@##0##@##x", "12110##@##0##@##x", "12110##@##0##@##x##@##k##@##d",
                                "12110##@##7##@##x", "12110##@####@##x", "12110##@##1", "12900##@##0",
                                "99999999999##@##0##@##x", "4711##@##0##@##x", "12110 ##@##100##@##x"}) {
        LogCapture log;
        IapManager::Iap_Native_Callback(message);
        EXPECT_FALSE(log.Lines().empty()) << "a log line for: " << message;
    }
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(IapManager::curSkuId, "before");
    // A well-formed message with the same code as one refused above does change the id, which
    // shows that the unchanged value in the loop came from the refusals.
    IapManager::Iap_Native_Callback("12900##@##0##@##next");
    EXPECT_EQ(IapManager::curSkuId, "next");
}

TEST_F(Iap, NoBillingObjectLogsAndDoesNothing) {
    // Taking the plugin away leaves the manager without a billing object; the calls then log and
    // return.
    NativeBridge::Instance().SetPlugin(nullptr);
    LogCapture log;
    IapManager::InAppPurchase(kGems);
    IapManager::FinishTransaction();
    EXPECT_TRUE(log.Contains("IabHelper Java Object is NULL."));
    LogCapture init;
    IapManager::Init();
    EXPECT_TRUE(init.Contains("IapManager Init - Get Java Activity Failed."));
}

TEST_F(Iap, UnknownIdLookupIsLoggedAsTheServiceWordsIt) {
    LogCapture log;
    EXPECT_EQ(IapManager::GetSkuInfo("nope"), nullptr);
    // The text is compared letter by letter, including the id running straight into the next word.
    EXPECT_TRUE(log.Contains("Sku nopeis Not Found! Please Check Your productInfo.plist file!"));
}

TEST_F(Iap, TheDesktopStoresPriceSyncReachesTheServiceIntact) {
    DesktopBilling& store = plugin->Billing();
    // The store writes its table to the file the manager reads and queues the announcement. The
    // name with an ampersand and angle brackets has to survive the trip through XML.
    ASSERT_TRUE(store.SyncPrices(IapManager::RemoteIapFile(),
                                 {{kNoAds, "18", "CNY", "￥18.00", "No ads & <no> breaks"}, {kGems, "6", "CNY", "￥6.00", ""}}));
    NativeBridge::Instance().DeliverPending();
    const SkuInfo* noAds = IapManager::GetSkuInfo(kNoAds);
    ASSERT_TRUE(noAds);
    EXPECT_TRUE(noAds->valid);
    EXPECT_EQ(noAds->name, "No ads & <no> breaks") << "names are escaped in the table";
    // The number comes from the store's separate numeric field, so it is 18 here, while the
    // shipped table gives 18.00.
    EXPECT_EQ(noAds->numericPrice, "18");

    LogCapture log;
    // The folder does not exist and cannot be created under /proc, so the write fails.
    EXPECT_FALSE(store.SyncPrices("/proc/no-such-dir/productInfo.plist", {{kGems, "6", "CNY", "￥6.00", ""}}));
    NativeBridge::Instance().DeliverPending();
    EXPECT_TRUE(log.Contains("plugin: the store cannot write its prices"));
    EXPECT_FALSE(log.Contains("IAP_NATIVE_CALLBACK")) << "a failed sync announces nothing";
}

TEST_F(Iap, TheStoresPriceSyncUpdatesNamesAndValidity) {
    // The first entry gives its price number as a real and the second as a string. Neither has a
    // product type, and the last element is not a dictionary, so it is skipped and counted in the
    // log.
    WriteRemoteTable(Table(
        "<dict><key>productID</key><string>com.dorvex.quillmere.removeads</string>"
        "<key>productPriceNumber</key><real>2.99</real><key>productCurrencyCode</key><string>USD</string>"
        "<key>productPrice</key><string>$2.99</string><key>productName</key><string>No ads</string></dict>"
        "<dict><key>productID</key><string>com.dorvex.quillmere.new</string>"
        "<key>productPriceNumber</key><string>1</string><key>productCurrencyCode</key><string>EUR</string>"
        "<key>productPrice</key><string>1 €</string></dict>"
        "<string>not a product</string>"));
    LogCapture log;
    // This message stands for the store's announcement and makes the manager read the file written
    // above.
    IapManager::Iap_Native_Callback("12100##@##0");
    const SkuInfo* noAds = IapManager::GetSkuInfo(kNoAds);
    ASSERT_TRUE(noAds);
    EXPECT_TRUE(noAds->valid);
    EXPECT_EQ(noAds->numericPrice, "2.99");
    EXPECT_EQ(noAds->currency, "USD");
    EXPECT_EQ(noAds->name, "No ads");
    // The store's table names no type, so the one from the shipped table is kept.
    EXPECT_EQ(noAds->skuType, SkuType::NonConsumable);
    EXPECT_FALSE(IapManager::GetSkuInfo(kGems)->valid) << "the store did not name it";
    const SkuInfo* added = IapManager::GetSkuInfo("com.dorvex.quillmere.new");
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->valid);
    // A product known only to the store is added, but has no shipped entry to take a type from.
    EXPECT_EQ(added->skuType, SkuType::Unset);
    EXPECT_TRUE(log.Contains("SKU Found in Server but not in Local productInfo.plist"));
    EXPECT_TRUE(log.Contains("1 entries are not dictionaries"));
}

TEST_F(Iap, UnreadableTablesAreLoggedAndKeepTheProducts) {
    // Four kinds of bad table: XML cut off in the middle, plain text, a root that is a dictionary
    // instead of an array, and a binary header. For the third, the 15 characters of the empty
    // array element are replaced.
    for (const std::string& bad : {std::string("<plist><array><dict><key>productID</key>"), std::string("not a plist"),
                                   Table("").replace(Table("").find("<array>"), 15, "<dict></dict>"),
                                   std::string("bplist00\x01\x02", 10)}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        EXPECT_FALSE(IapManager::ReadLocalIapInfo(bad));
        // The same text is tried again as the store's file, so both ways of reading have to refuse
        // it and leave the two shipped products in place.
        WriteRemoteTable(bad);
        IapManager::Iap_Native_Callback("12100##@##0");
        EXPECT_TRUE(log.Contains("cannot be read"));
        ASSERT_EQ(IapManager::SkuInfos().size(), 2u);
        EXPECT_TRUE(IapManager::GetSkuInfo(kGems)->valid) << "a bad sync marks nothing invalid";
    }
    // With the file gone, the log tells of a missing sync and not of an unreadable table.
    fs::remove_all(dataDir / "store");
    LogCapture log;
    IapManager::ReadRemoteIapInfo();
    EXPECT_TRUE(log.Contains("Native Side Failed to Sync Iap Info from Server."));
}

TEST_F(Iap, AProductListedTwiceKeepsTheFirst) {
    LogCapture log;
    // An entry without an id is skipped and logged, and does not make the whole table fail.
    ASSERT_TRUE(IapManager::ReadLocalIapInfo(Table(Product("a", "1", "$1") + Product("a", "2", "$2") +
                                                   "<dict><key>productType</key><string>1</string></dict>")));
    // Reading replaces the product list instead of adding to it: the two shipped products are gone
    // and one remains. The later duplicate is dropped, so the price is still $1.
    ASSERT_EQ(IapManager::SkuInfos().size(), 1u);
    EXPECT_EQ(IapManager::GetSkuInfo("a")->fullPrice, "$1");
    EXPECT_TRUE(log.Contains("listed twice"));
    EXPECT_TRUE(log.Contains("without productID"));
}

}  // namespace
