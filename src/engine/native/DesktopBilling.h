#pragma once
// The desktop's stand-in for the phone store. It has no shop screen: how each later
// purchase ends is set beforehand (the console's `purchase` command), and a purchase
// answers at once with the two steps the phone store sends, "purchase under way" (12900)
// and "store step finished" (12110). A bought product is remembered in the store so it
// can be handed over again on a restore.
//
// Receipts are signed with a digest over the store's public key and the purchase data:
// not a secret, only what lets the receipt check tell a receipt of this store from a
// changed one.
#include "engine/native/NativeBilling.h"

#include <string>
#include <string_view>
#include <vector>

class KeyValueStore;

class DesktopBilling : public NativeBilling {
public:
    // How the store ends later purchases.
    enum class Outcome {
        Paid,          // bought: a signed receipt
        Failed,        // the store reports an error
        Cancelled,     // the player backed out of the store screen
        AlreadyOwned,  // the store says the product is owned already
        EmptyReceipt,  // bought, but the receipt lists no purchase
        ForgedReceipt, // bought, with a receipt whose signature does not match
    };
    static bool ParseOutcome(const std::string& text, Outcome* out);
    static const char* OutcomeName(Outcome outcome);

    static constexpr const char* kAnswerObject = "__IAP_MANAGER__";
    static constexpr std::string_view kSeparator = "##@##";
    static constexpr const char* kPublicKey = "pawlor-desktop-store";
    static constexpr int kPurchaseUnderWay = 12900;
    static constexpr int kPurchaseFinished = 12110;
    static constexpr int kPricesSynced = 12100;
    static constexpr int kResultPaid = 0, kResultOwned = 1, kResultCancelled = 100, kResultFailed = 400;

    // `store` keeps what was bought; it must outlive the billing object.
    explicit DesktopBilling(KeyValueStore& store);

    void PurchaseItem(const std::string& sku) override;
    void FinishTransaction(const std::string& sku) override;

    // Hands a bought product over again as the store does on a restore; false (nothing
    // sent) when this store never sold it.
    bool Restore(const std::string& sku);

    // The store's price sync: writes its catalogue's prices as a property list at `path`
    // (an array of dictionaries: productID, productPriceNumber, productCurrencyCode,
    // productPrice, productName) and announces it (12100). False, with a log line and no
    // announcement, when the file cannot be written.
    struct Price {
        std::string productId, number, currencyCode, display, name;
    };
    bool SyncPrices(const std::string& path, const std::vector<Price>& catalogue);

    void SetOutcome(Outcome outcome) { m_outcome = outcome; }
    Outcome GetOutcome() const { return m_outcome; }
    bool HasBought(const std::string& sku) const;

    // The receipt check that matches this store's receipts: (true, "") for a good one,
    // (false, reason) otherwise; a receipt without purchase data is reported as the
    // validation service reports an empty one.
    static std::pair<bool, std::string> CheckReceipt(const std::string& publicKey, const std::string& purchaseData,
                                                     const std::string& signature);
    static std::string Sign(const std::string& publicKey, const std::string& purchaseData);

private:
    void AnswerPaid(const std::string& sku, bool withReceipt, bool forged);
    void Answer(int code, int result, const std::string& sku, const std::string& tail = "");

    KeyValueStore& m_store;
    Outcome m_outcome = Outcome::Paid;
    int m_orders = 0;
};
