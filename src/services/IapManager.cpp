/*
 * Runs in-app purchases between the game, the native store and receipt validation. Init loads the
 * shipped product table and registers the receiver for native messages. InAppPurchase starts a
 * purchase, whose outcome returns through Iap_Native_Callback. A paid result has its receipt
 * validated, then the delegate is told and the transaction finished; other outcomes go straight to
 * the delegate. curSkuId ties these steps together, so only one purchase can be followed at a
 * time. Store prices arrive by file and are merged into the same product table.
 */
#include "services/IapManager.h"

#include "engine/core/Debuger.h"
#include "engine/native/DesktopBilling.h"
#include "engine/native/NativeBilling.h"
#include "engine/native/NativeBridge.h"
#include "engine/store/KeyValueStore.h"
#include "services/AppsFlyerClient.h"
#include "services/PlistTable.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr int kPurchaseUnderWay = 12900;
constexpr int kPurchaseFinished = 12110;
constexpr int kPricesSynced = 12100;
constexpr std::string_view kYen = "\xEF\xBF\xA5";  // the full-width yen sign

struct ServiceState {
    bool inited = false;
    std::map<std::string, SkuInfo> skuInfoDict;
    IapManager::ReceiptValidator validator;
};

ServiceState& S() {
    static ServiceState state;
    return state;
}

// Looked up on each use and null when there is no plugin, so callers check it before use.
NativeBilling* Billing() {
    NativePlugin* plugin = NativeBridge::Instance().Plugin();
    return plugin ? plugin->GetIabHelper() : nullptr;
}

// Accepts only text that is a decimal int from end to end: "12110" parses, while "", "12x", " 12"
// and values too large for int give nothing.
std::optional<int> ParseDecimal(std::string_view s) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Keeps empty pieces, so positions stay fixed: with "," as separator, "a,,b" gives "a", "" and
// "b". Text without the separator comes back as one piece. The separator must not be empty, or the
// search would never move forward.
std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string Field(const PlistTable::Row& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? std::string() : it->second;
}

// Any other value, including a missing one, counts as non-consumable, and OnPurchaseResult records
// such products as owned.
SkuType TypeOf(const std::string& productType) {
    if (productType == "1") return SkuType::Consumable;
    if (productType == "3") return SkuType::Subscription;
    return SkuType::NonConsumable;
}

// The price from its first digit to the end ("￥6.00" -> "6.00"); empty without a digit.
std::string NumericPrice(const std::string& fullPrice) {
    const std::size_t at = fullPrice.find_first_of("0123456789");
    return at == std::string::npos ? std::string() : fullPrice.substr(at);
}

const std::vector<std::string> kColumns = {"productID",          "productType",         "productPrice",
                                           "productPriceNumber", "productCurrencyCode", "productName",
                                           "productDescription"};

// Gives nothing when the table cannot be parsed, and both callers then return before touching the
// product map. The what argument only labels the log lines.
std::optional<PlistTable::Rows> ParseTable(std::string_view text, const std::string& what) {
    std::string error;
    auto rows = PlistTable::Parse(text, kColumns, &error);
    if (!rows) {
        Debuger::LogError(what + " cannot be read (" + error + "); the products stay as they were");
        return std::nullopt;
    }
    if (rows->skipped > 0) {
        Debuger::LogWarning(what + ": " + std::to_string(rows->skipped) + " entries are not dictionaries, skipped");
    }
    return rows;
}

// The attribution client validates the receipt; on the desktop its check is the one the
// desktop store signs receipts with.
void DefaultValidator(const IapManager::Receipt& receipt, const IapManager::ReceiptAnswer& answer) {
    AppsFlyerClient::validateAndTrackInAppPurchase(
        receipt.publicKey, receipt.signature, receipt.purchaseData, receipt.price, receipt.currency,
        [&receipt] { return DesktopBilling::CheckReceipt(receipt.publicKey, receipt.purchaseData, receipt.signature); },
        answer);
}

// The answer carries no product, so OnReceiptValidataionResult works with curSkuId, which must
// still name the same product when the answer arrives.
void ValidateReceipt(const IapManager::Receipt& receipt) {
    IapManager::ReceiptAnswer answer = [](bool ok, const std::string& message) {
        IapManager::OnReceiptValidataionResult(ok, message);
    };
    if (S().validator) S().validator(receipt, answer);
    else DefaultValidator(receipt, answer);
}

// The parts are code, result, product and, for result 0, three receipt fields. Result 0 therefore
// needs six parts and the others three: 12110, 100 and a product report UserCancelled. The checks
// come before curSkuId is set, so a malformed message does not change the current product.
void OnStoreStepFinished(const std::vector<std::string>& parts, const std::string& message) {
    if (parts.size() < 3) {
        Debuger::LogWarning("IAP native message without a product ignored: " + message);
        return;
    }
    const auto result = ParseDecimal(parts[1]);
    if (!result || (*result != 0 && *result != 1 && *result != 100 && *result != 400)) {
        Debuger::LogWarning("IAP native message with an unknown result ignored: " + message);
        return;
    }
    if (*result == 0 && parts.size() < 6) {
        Debuger::LogWarning("IAP native message without its receipt ignored: " + message);
        return;
    }
    IapManager::curSkuId = parts[2];
    switch (*result) {
        case 0: {
            auto it = S().skuInfoDict.find(IapManager::curSkuId);
            if (it == S().skuInfoDict.end()) {
                // Nothing the game sells: no grant, and the transaction stays open so the
                // store can hand the payment back.
                Debuger::LogError("IAP purchase of an unknown product " + IapManager::curSkuId +
                                  ": reported as an invalid product");
                IapManager::OnPurchaseResult(IapResult::InvalidSku);
                return;
            }
            // Price and currency come from the product table, not from the native message.
            ValidateReceipt({parts[3], parts[4], parts[5], it->second.numericPrice, it->second.currency});
            break;
        }
        case 1: IapManager::OnPurchaseResult(IapResult::RepeatedPurchase); break;
        case 100: IapManager::OnPurchaseResult(IapResult::UserCancelled); break;
        case 400: IapManager::OnPurchaseResult(IapResult::Other); break;
    }
}

}  // namespace

void IapManager::SetReceiptValidator(ReceiptValidator validator) { S().validator = std::move(validator); }

void IapManager::Init() {
    ServiceState& s = S();
    // The receiver and the directory are set up only on the first call. What follows runs on every
    // call, and SyncIapInfo then reloads the shipped table, replacing prices merged from the
    // store.
    if (!s.inited) {
        s.inited = true;
        NativeBridge::Instance().SetObjectReceiver(kObjectName, &IapManager::Iap_Native_Callback);
        if (!persistentDataPath.empty()) {
            std::error_code ec;
            // The error_code form reports failure without throwing, and a directory that cannot be
            // made does not stop Init.
            std::filesystem::create_directories(persistentDataPath, ec);
            if (ec) Debuger::LogWarning("IapManager: cannot make " + persistentDataPath + ": " + ec.message());
        }
    }
    Debuger::Log("IapManager Init - Instance Creation Finished.");
    Debuger::LogError("IapManager Init - Android Callback Init Finished.");
    if (!Billing()) Debuger::Log("IapManager Init - Get Java Activity Failed.");
    AppsFlyerClient::registerValidatorListener({"AppsFlyerTrackerCallbacks", "onInAppBillingSuccess", "onInAppBillingFailure"});
    Debuger::Log("IapManager Init - AppsFlyerTracker Callbacsk Finished.");
    SyncIapInfo();
    Debuger::Log("IapManager Init - All Finished.");
}

bool IapManager::IsInited() { return S().inited; }

void IapManager::InAppPurchase(const std::string& sku) {
    // Cleared first so that OnPurchaseResult picks the purchase delegate even after an earlier
    // restore.
    restoreAction = false;
    NativeBilling* billing = Billing();
    if (!billing) {
        Debuger::LogError("IabHelper Java Object is NULL.");
        return;
    }
    billing->PurchaseItem(sku);
}

// Only switches results to the restore delegate. The switch holds until the next InAppPurchase or
// Reset.
void IapManager::InAppRestore() { restoreAction = true; }

// The pointer leads into the product map. A store price update changes entries in place and keeps
// it valid, but reloading the shipped table or calling Reset destroys the entry, so it should not
// be kept across those.
const SkuInfo* IapManager::GetSkuInfo(const std::string& sku) {
    auto it = S().skuInfoDict.find(sku);
    if (it == S().skuInfoDict.end()) {
        Debuger::LogError("Sku " + sku + "is Not Found! Please Check Your productInfo.plist file!");
        return nullptr;
    }
    return &it->second;
}

const std::map<std::string, SkuInfo>& IapManager::SkuInfos() { return S().skuInfoDict; }

// Reads the mark that OnPurchaseResult saves for non-consumable products; a missing key counts as
// not purchased.
bool IapManager::IsSkuPuchased(const std::string& sku) {
    return KeyValueStore::Shared().GetInt(iapKeyPrefix + sku, 0) == 1;
}

void IapManager::FinishTransaction() {
    NativeBilling* billing = Billing();
    if (!billing) {
        Debuger::LogError("IabHelper Java Object is NULL.");
        return;
    }
    billing->FinishTransaction(curSkuId);
}

// At least two parts are required whatever the code, so a price message needs a second part even
// though only its code is used. Unknown codes are logged and change nothing.
void IapManager::Iap_Native_Callback(const std::string& message) {
    const std::vector<std::string> parts = Split(message, IAP_ACTION_MESSAGE_SEPARATOR);
    if (parts.size() < 2) {
        Debuger::LogWarning("IAP native message ignored: " + message);
        return;
    }
    Debuger::Log("IAP_NATIVE_CALLBACK : PARAM : " + message);
    const auto code = ParseDecimal(parts[0]);
    if (!code) {
        Debuger::LogWarning("IAP native message without a code ignored: " + message);
        return;
    }
    switch (*code) {
        case kPurchaseUnderWay:
            if (parts.size() < 3) Debuger::LogWarning("IAP native message without a product ignored: " + message);
            else curSkuId = parts[2];
            break;
        case kPurchaseFinished: OnStoreStepFinished(parts, message); break;
        case kPricesSynced: ReadRemoteIapInfo(); break;
        default: Debuger::Log("IAP native message without a handler: " + message); break;
    }
}

void IapManager::SyncIapInfo() {
    auto text = PlistTable::ReadShipped(localIapFile);
    if (!text) {
        Debuger::LogError(std::string("IapManager: the shipped ") + localIapFile + " is missing");
        return;
    }
    ReadLocalIapInfo(*text);
}

// Builds a separate table and swaps it in at the end, so unreadable text leaves the current
// products alone. After a successful read, products missing from the new text are gone.
bool IapManager::ReadLocalIapInfo(std::string_view text) {
    auto rows = ParseTable(text, localIapFile);
    if (!rows) return false;
    std::map<std::string, SkuInfo> table;
    for (const PlistTable::Row& row : rows->rows) {
        SkuInfo info;
        info.identifier = Field(row, "productID");
        if (info.identifier.empty()) {
            Debuger::LogWarning(std::string(localIapFile) + ": a product without productID skipped");
            continue;
        }
        info.valid = true;
        info.skuType = TypeOf(Field(row, "productType"));
        info.fullPrice = Field(row, "productPrice");
        // The currency is inferred from the price text: "￥6.00" gives CNY with a numeric price of
        // "6.00", and anything without the leading yen sign, such as "$0.99", gives USD.
        info.currency = info.fullPrice.compare(0, kYen.size(), kYen) == 0 ? "CNY" : "USD";
        info.numericPrice = NumericPrice(info.fullPrice);
        // emplace does not overwrite, which is what keeps the first of two entries with the same
        // productID.
        if (!table.emplace(info.identifier, info).second) {
            Debuger::LogWarning(std::string(localIapFile) + ": product " + info.identifier + " is listed twice; the first is kept");
        }
    }
    S().skuInfoDict = std::move(table);
    return true;
}

// The store's table has the same file name as the shipped one but lies in persistentDataPath. An
// empty result means no path is set.
std::string IapManager::RemoteIapFile() {
    if (persistentDataPath.empty()) return "";
    return persistentDataPath + "/" + localIapFile;
}

void IapManager::ReadRemoteIapInfo() {
    const std::string path = RemoteIapFile();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        Debuger::LogError("Native Side Failed to Sync Iap Info from Server.");
        return;
    }
    std::string error;
    auto text = PlistTable::ReadFile(path, &error);
    if (!text) {
        Debuger::LogError("IapManager: " + error + "; the products stay as they were");
        return;
    }
    ApplyRemoteIapInfo(*text);
}

bool IapManager::ApplyRemoteIapInfo(std::string_view text) {
    // A table that cannot be read must not mark every product invalid.
    auto rows = ParseTable(text, "the store's " + std::string(localIapFile));
    if (!rows) return false;
    auto& dict = S().skuInfoDict;
    // Products are first marked invalid, then those the store lists become valid again. With A and
    // B known and B and C listed, A stays in the map as invalid with its old price, B is updated
    // and C is added. If the store lists a product twice, the later row wins.
    for (auto& [id, info] : dict) info.valid = false;
    for (const PlistTable::Row& row : rows->rows) {
        const std::string id = Field(row, "productID");
        if (id.empty()) {
            Debuger::LogWarning("the store's product table: a product without productID skipped");
            continue;
        }
        auto it = dict.find(id);
        if (it == dict.end()) {
            Debuger::LogError("SKU Found in Server but not in Local productInfo.plist");
            SkuInfo added;
            added.identifier = id;
            it = dict.emplace(id, added).first;
        }
        SkuInfo& info = it->second;
        info.valid = true;
        info.numericPrice = Field(row, "productPriceNumber");
        info.currency = Field(row, "productCurrencyCode");
        info.fullPrice = Field(row, "productPrice");
        // Name and description change only when the row has them, so earlier text survives. The
        // price fields are always overwritten, and a missing one becomes empty.
        if (row.count("productName")) info.name = Field(row, "productName");
        if (row.count("productDescription")) info.description = Field(row, "productDescription");
    }
    return true;
}

// The message text separates failures: the empty-receipt text counts as a repeated purchase and
// the sandbox text as a sandbox success, while any other failure is an invalid receipt.
void IapManager::OnReceiptValidataionResult(bool ok, const std::string& message) {
    Debuger::Log("Receipt Validation Callback. Current SKU : " + curSkuId + ", Result : " + (ok ? "True" : "False") +
                 ", Msg : " + message);
    if (ok) {
        OnPurchaseResult(IapResult::Success);
        Debuger::Log("Receipt Validation Success : " + message);
    } else if (message == emptyReceiptErrorMsg) {
        Debuger::Log("Receipt Validation Failed : Empty Receipt - RepeatedPurchase.");
        OnPurchaseResult(IapResult::RepeatedPurchase);
    } else if (message == iosSandboxReceiptErrorMsg) {
        Debuger::Log("Receipt Validation Faile : iOS Sandbox Purchase.");
        OnPurchaseResult(IapResult::IOSSandboxSuccess);
    } else {
        Debuger::Log("Receipt Validation Failed. Invalid Receipt.");
        OnPurchaseResult(IapResult::InvalidReceipt);
    }
    // Runs for all four outcomes, and after the result is delivered, so the delegate can grant the
    // product before the transaction is closed.
    FinishTransaction();
}

void IapManager::OnPurchaseResult(IapResult result) {
    // Copied because the delegate may start another purchase and change curSkuId before the
    // ownership record is written below.
    const std::string sku = curSkuId;
    if (!restoreAction && purchaseFinishDelegate) {
        // The purchase delegate is used once. It is cleared before the call, so a new one it
        // installs for a following purchase is kept. The restore delegate stays, as one restore
        // may report several products.
        FinishDelegate once = std::move(purchaseFinishDelegate);
        purchaseFinishDelegate = nullptr;
        once(sku, result);
    } else if (restoreAction && restoreFinishDelegate) {
        const FinishDelegate keep = restoreFinishDelegate;  // it may replace itself
        keep(sku, result);
    }
    // Ownership is saved whether or not a delegate was set. RepeatedPurchase counts too, which
    // restores the mark for a product bought earlier, but consumables and subscriptions are never
    // marked.
    if (result != IapResult::Success && result != IapResult::RepeatedPurchase) return;
    auto it = S().skuInfoDict.find(sku);
    if (it == S().skuInfoDict.end() || it->second.skuType != SkuType::NonConsumable) return;
    Debuger::Log("Record Non-Consumable Purchase Status.");
    KeyValueStore::Shared().SetInt(iapKeyPrefix + sku, 1);
    KeyValueStore::Shared().Save();
}

void IapManager::Reset() {
    // The inited flag is read before the state is replaced, as it tells whether a receiver was
    // registered. Purchase marks in KeyValueStore are not cleared.
    if (S().inited) NativeBridge::Instance().SetObjectReceiver(kObjectName, nullptr);
    S() = ServiceState{};
    curSkuId.clear();
    curTransactionId.clear();
    restoreAction = false;
    purchaseFinishDelegate = nullptr;
    restoreFinishDelegate = nullptr;
    persistentDataPath.clear();
}
