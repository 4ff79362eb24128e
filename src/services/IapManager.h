#pragma once
// The purchase service. It loads the product table shipped with the game, lets the
// platform's billing object run a store purchase, has the receipt checked, reports one
// result per purchase to the caller's callback and records owned non-consumables in the
// key-value store ("iap_" + product id = 1).
//
// The billing object answers through the native bridge, addressed to the service's object
// "__IAP_MANAGER__", with "##@##"-joined texts:
//   12900 ##@## 0 ##@## sku                                   a purchase is under way
//   12110 ##@## result ##@## sku [##@## key ##@## data ##@## signature]
//                                                             the store step finished
//   12100                                                     the store's prices were synced
// Any other shape is logged and changes nothing. One purchase at a time: the product
// under way and the callbacks are single slots.
#include "services/IapResult.h"
#include "services/SkuInfo.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

class IapManager {
public:
    static constexpr const char* kObjectName = "__IAP_MANAGER__";
    static constexpr const char* kTrackerCallbacksName = "AppsFlyerTrackerCallbacks";
    static constexpr const char* localIapFile = "store/productInfo.plist";
    static constexpr const char* iapKeyPrefix = "iap_";
    static constexpr const char* emptyReceiptErrorMsg = "Error code = in_app_arr_empty";
    static constexpr const char* iosSandboxReceiptErrorMsg = "Error code = 21007";
    static constexpr std::string_view IAP_ACTION_MESSAGE_SEPARATOR = "##@##";

    using FinishDelegate = std::function<void(const std::string& sku, IapResult result)>;

    // The product of the purchase under way (named by the billing object's answers).
    static inline std::string curSkuId;
    static inline std::string curTransactionId;
    // false for a purchase, true after InAppRestore: where the result is reported.
    static inline bool restoreAction = false;
    // Called once and cleared when a purchase ends.
    static inline FinishDelegate purchaseFinishDelegate;
    // Called for every restored product; stays set.
    static inline FinishDelegate restoreFinishDelegate;
    // The writable data folder (the shell sets it); the store's synced price table is
    // written by the billing side under it, at localIapFile's path.
    static inline std::string persistentDataPath;

    // What the receipt check (the attribution service's in-app validation) is handed, and
    // how it answers: (true, "") for a good receipt, (false, the service's message).
    struct Receipt {
        std::string publicKey, purchaseData, signature, price, currency;
    };
    using ReceiptAnswer = std::function<void(bool ok, const std::string& message)>;
    using ReceiptValidator = std::function<void(const Receipt& receipt, ReceiptAnswer answer)>;
    // Without one set, receipts are checked as the desktop store signs them.
    static void SetReceiptValidator(ReceiptValidator validator);

    // Starts the service once: its object on the native bridge, the receipt check, the
    // billing object, the local product table.
    static void Init();
    static bool IsInited();

    static void InAppPurchase(const std::string& sku);
    // Later purchase results go to restoreFinishDelegate; nothing is sent to the store.
    static void InAppRestore();
    // The product, or nullptr (logged) when the table has no such id.
    static const SkuInfo* GetSkuInfo(const std::string& sku);
    static const std::map<std::string, SkuInfo>& SkuInfos();
    static bool IsSkuPuchased(const std::string& sku);
    static void FinishTransaction();

    // The billing object's answers.
    static void Iap_Native_Callback(const std::string& message);

    // Loads the shipped product table.
    static void SyncIapInfo();
    // The product table from a property list's bytes. A table that cannot be read is
    // logged and leaves the products as they were.
    static bool ReadLocalIapInfo(std::string_view text);
    // The store's synced prices from the writable folder's copy of the table.
    static void ReadRemoteIapInfo();
    static bool ApplyRemoteIapInfo(std::string_view text);
    // Empty while the writable folder is not known.
    static std::string RemoteIapFile();

    static void OnReceiptValidataionResult(bool ok, const std::string& message);
    static void OnPurchaseResult(IapResult result);

    // Back to the state of a new process (tests).
    static void Reset();
};
