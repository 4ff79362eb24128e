#include "engine/native/DesktopBilling.h"

#include "engine/core/Debuger.h"
#include "engine/core/GameClock.h"
#include "engine/crypto/Crypto.h"
#include "engine/native/NativeBridge.h"
#include "engine/store/KeyValueStore.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

// AnswerPaid writes under this prefix and HasBought reads it; changing it makes earlier sales
// unknown to Restore.
constexpr const char* kBoughtKeyPrefix = "DesktopStoreBought_";

struct OutcomeName {
    DesktopBilling::Outcome outcome;
    const char* name;
};
// Read in both directions. An Outcome without a row here cannot be chosen by ParseOutcome and is
// shown as "?" by OutcomeName.
constexpr OutcomeName kOutcomeNames[] = {
    {DesktopBilling::Outcome::Paid, "ok"},          {DesktopBilling::Outcome::Failed, "fail"},
    {DesktopBilling::Outcome::Cancelled, "cancel"}, {DesktopBilling::Outcome::AlreadyOwned, "owned"},
    {DesktopBilling::Outcome::EmptyReceipt, "empty"}, {DesktopBilling::Outcome::ForgedReceipt, "forged"},
};

}  // namespace

DesktopBilling::DesktopBilling(KeyValueStore& store) : m_store(store) {}

// The match is exact and case-sensitive; on false, *out keeps its old value.
bool DesktopBilling::ParseOutcome(const std::string& text, Outcome* out) {
    for (const auto& n : kOutcomeNames) {
        if (text == n.name) {
            *out = n.outcome;
            return true;
        }
    }
    return false;
}

const char* DesktopBilling::OutcomeName(Outcome outcome) {
    for (const auto& n : kOutcomeNames) {
        if (n.outcome == outcome) return n.name;
    }
    return "?";
}

// A cancelled purchase of "gems" is sent as 12110##@##100##@##gems. No separator is added before
// tail, so a tail with further fields must begin with one.
void DesktopBilling::Answer(int code, int result, const std::string& sku, const std::string& tail) {
    const std::string sep(kSeparator);
    NativeBridge::Instance().PostAnswerTo(kAnswerObject,
                                          std::to_string(code) + sep + std::to_string(result) + sep + sku + tail);
}

namespace {

// Works character by character, so the ampersands it inserts are not escaped again: a<b&c becomes
// a&lt;b&amp;c. Quotes may stay, as the values are placed only in element text.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

bool DesktopBilling::SyncPrices(const std::string& path, const std::vector<Price>& catalogue) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    for (const Price& p : catalogue) {
        text += "  <dict>";
        // The pairs point at the strings inside p, so the values are not copied for the loop.
        for (const auto& [key, value] : {std::pair{"productID", &p.productId}, std::pair{"productPriceNumber", &p.number},
                                         std::pair{"productCurrencyCode", &p.currencyCode},
                                         std::pair{"productPrice", &p.display}, std::pair{"productName", &p.name}}) {
            text += std::string("<key>") + key + "</key><string>" + XmlEscaped(*value) + "</string>";
        }
        text += "</dict>\n";
    }
    text += "</array>\n</plist>\n";
    // Written beside and renamed, so the game never reads half a table.
    std::error_code ec;
    // The error is not looked at here; a directory that is still missing shows up as a failed
    // write below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string partial = path + ".partial";
    {
        // The inner scope closes the stream before the file is renamed.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing pushes out buffered bytes, so a failed open and a failed write are both noticed
        // here, while the old table is still in place.
        if (!out.flush()) {
            Debuger::LogWarning("plugin: the store cannot write its prices to " + path);
            return false;
        }
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        Debuger::LogWarning("plugin: the store cannot write its prices to " + path + ": " + ec.message());
        // Reuses ec, so the rename's message has to be logged before this.
        std::filesystem::remove(partial, ec);
        return false;
    }
    Debuger::Log("plugin: the store synced " + std::to_string(catalogue.size()) + " prices");
    const std::string sep(kSeparator);
    // Posted only after the rename, when the complete table is at path.
    NativeBridge::Instance().PostAnswerTo(kAnswerObject, std::to_string(kPricesSynced) + sep + "0");
    return true;
}

void DesktopBilling::PurchaseItem(const std::string& sku) {
    if (sku.empty() || sku.find(kSeparator) != std::string::npos) {
        // Such a name cannot travel in the store's answers; the store refuses it.
        Debuger::LogWarning("plugin: the store refuses the product name " + sku);
        Answer(kPurchaseFinished, kResultFailed, "");
        return;
    }
    // Sent for every accepted name, even when the purchase then fails or is cancelled.
    Answer(kPurchaseUnderWay, 0, sku);
    switch (m_outcome) {
        case Outcome::Paid: AnswerPaid(sku, true, false); break;
        // Still a paid result: the sale is recorded, and only the receipt check turns it down.
        case Outcome::EmptyReceipt: AnswerPaid(sku, false, false); break;
        case Outcome::ForgedReceipt: AnswerPaid(sku, true, true); break;
        case Outcome::Failed: Answer(kPurchaseFinished, kResultFailed, sku); break;
        case Outcome::Cancelled: Answer(kPurchaseFinished, kResultCancelled, sku); break;
        case Outcome::AlreadyOwned: Answer(kPurchaseFinished, kResultOwned, sku); break;
    }
}

// Without a receipt, data stays empty but is signed all the same, so the answer has the same six
// fields in each case: code, result, sku, key, data, signature.
void DesktopBilling::AnswerPaid(const std::string& sku, bool withReceipt, bool forged) {
    std::string data;
    if (withReceipt) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(GameClock::Now().time_since_epoch());
        data = "orderId=DESKTOP." + std::to_string(++m_orders) + ";productId=" + sku +
               ";purchaseTime=" + std::to_string(ms.count());
    }
    std::string signature = Sign(kPublicKey, data);
    // The replacement always differs from the original character, so the mismatch is certain: 'a'
    // becomes '0' and '0' becomes '1'. Sign never returns an empty string, so index 0 exists.
    if (forged) signature[0] = signature[0] == '0' ? '1' : '0';
    // Recorded and saved before the answer is posted, so Restore already knows the product when
    // the game hears of it.
    m_store.SetInt(kBoughtKeyPrefix + sku, 1);
    m_store.Save();
    const std::string sep(kSeparator);
    Answer(kPurchaseFinished, kResultPaid, sku, sep + kPublicKey + sep + data + sep + signature);
}

void DesktopBilling::FinishTransaction(const std::string& sku) { Debuger::Log("plugin: transaction finished " + sku); }

bool DesktopBilling::HasBought(const std::string& sku) const { return m_store.GetInt(kBoughtKeyPrefix + sku, 0) == 1; }

// Ignores m_outcome: a recorded product gets a good receipt with a fresh order number and purchase
// time.
bool DesktopBilling::Restore(const std::string& sku) {
    if (!HasBought(sku)) {
        Debuger::Log("plugin: the store sold no " + sku + " to restore");
        return false;
    }
    Answer(kPurchaseUnderWay, 0, sku);
    AnswerPaid(sku, true, false);
    return true;
}

std::string DesktopBilling::Sign(const std::string& publicKey, const std::string& purchaseData) {
    const std::string digest = Crypto::Sha256(publicKey + "\n" + purchaseData);
    if (digest.empty()) return "0";
    return Crypto::Hex(digest);
}

std::pair<bool, std::string> DesktopBilling::CheckReceipt(const std::string& publicKey, const std::string& purchaseData,
                                                          const std::string& signature) {
    // Must come before the comparison: AnswerPaid signs empty data correctly, so an empty receipt
    // would otherwise pass.
    if (purchaseData.empty()) return {false, "Error code = in_app_arr_empty"};
    if (signature != Sign(publicKey, purchaseData)) return {false, "Error code = signature_mismatch"};
    return {true, ""};
}
