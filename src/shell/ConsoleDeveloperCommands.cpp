/*
 * Console handlers that shortcut play or steer the simulated world around it: the tutorial, coins
 * and gems, the crowd, panels, language, ads and purchases. They act on the game's shared managers
 * or on the session's life, fill the answer with the outcome, and refuse by throwing ConsoleError.
 * Purchases take the longest path: a delegate is set, the request is made, and frames are run
 * until the delegate has written a result that the handler shares with it.
 */
#include "shell/ConsoleCommands.h"

#include "config/Localization.h"
#include "engine/console/ConsoleArgs.h"
#include "engine/core/Time.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/AnimSystem.h"
#include "engine/ui/PanelManager.h"
#include "player/CoinManager.h"
#include "player/UserDataManager.h"
#include "progression/GuideManager.h"
#include "services/IapManager.h"
#include "shell/GameLife.h"

#include <algorithm>
#include <optional>

namespace {

using Json = nlohmann::ordered_json;

// Checks the text before a BigDecimal is built from it, so a malformed amount is refused and never
// reaches the coins.
BigDecimal ParseAmount(const std::string& text) {
    if (!BigDecimal::IsWellFormed(text)) throw ConsoleError{"bad amount: " + text};
    return BigDecimal(text);
}

// The camera back on its rig, as the tutorial step that stops following leaves it.
void ReturnCameraToRig(GameLife& life, UserDataManager& user) {
    // The flag tells whether the tutorial still holds the camera; when it doesn't, the camera is
    // left as it stands, so a second skip moves nothing.
    if (!user.IsFollowCameraInGuide) return;
    if (Camera* camera = life.Scene().MainCamera()) {
        Node* node = camera->GetNode();
        // Stopped first, since an animation still running on the node could move it away from the
        // pose set next.
        AnimSystem::StopAnim(*node);
        node->SetLocalRotation(Quaternion::Identity());
        // Zero position and no rotation are relative to the parent, so the camera sits exactly on
        // the rig, and the rig's restored angles alone decide where it looks.
        node->SetLocalPosition(Vector3());
        if (Node* rig = node->Parent()) rig->SetLocalEulerAngles(user.MainCameraRotateData);
    }
    user.IsFollowCameraInGuide = false;
}

// The name must match a layer's own name exactly; anything else is refused rather than replaced by
// a default layer.
UILevel ParseLayer(const std::string& name) {
    for (UILevel level : kAllUILevels) {
        if (UILevelName(level) == name) return level;
    }
    throw ConsoleError{"no such layer: " + name};
}

const char* SkuTypeName(SkuType type) {
    switch (type) {
        case SkuType::Consumable: return "Consumable";
        case SkuType::NonConsumable: return "NonConsumable";
        case SkuType::Subscription: return "Subscription";
        case SkuType::Unset: break;
    }
    return "Unset";
}

const char* const kPurchaseUsage =
    "usage: purchase ok|fail|cancel|owned|empty|forged | purchase sync | purchase buy|restore|info SKU";

// Runs frames until the purchase service reports a result (a few frames at most: the
// desktop store answers at once).
void AwaitPurchaseResult(GameLife& life, const std::shared_ptr<std::optional<IapResult>>& result, Json& a) {
    // Each pass runs one frame and stops as soon as the delegate has filled the result. After ten
    // frames without one the answer carries a null result and no code, which is not treated as an
    // error.
    for (int i = 0; i < 10 && !*result; ++i) life.RunFrame(life.FrameDt());
    if (*result) {
        a["result"] = IapResultName(**result);
        a["code"] = static_cast<int>(**result);
    } else {
        a["result"] = nullptr;
    }
}

// The store syncs its prices: every product of the game's table, priced as shown.
void SyncPrices(DesktopBilling& store, Json& a) {
    // The product table is read just below, so the service has to be set up before the catalogue
    // is built.
    if (!IapManager::IsInited()) IapManager::Init();
    std::vector<DesktopBilling::Price> catalogue;
    for (const auto& [id, info] : IapManager::SkuInfos()) {
        catalogue.push_back({id, info.numericPrice, info.currency, info.fullPrice, id});
    }
    const std::string path = IapManager::RemoteIapFile();
    if (path.empty()) throw ConsoleError{"the game has no writable folder for the store's prices"};
    if (!store.SyncPrices(path, catalogue)) throw ConsoleError{"the store cannot write its prices"};
    NativeBridge::Instance().DeliverPending();
    a["synced"] = catalogue.size();
}

// How the desktop store ends later purchases.
void SetPurchaseOutcome(DesktopBilling& store, const std::string& word, Json& a) {
    DesktopBilling::Outcome outcome;
    // The outcome is read only after the word has parsed; an unknown word gets the usage text and
    // leaves the store's present outcome in force.
    if (!DesktopBilling::ParseOutcome(word, &outcome)) throw ConsoleError{kPurchaseUsage};
    store.SetOutcome(outcome);
    a["outcome"] = DesktopBilling::OutcomeName(outcome);
}

void ShowProduct(const std::string& sku, Json& a) {
    // An unknown product is refused before any field of the answer is written.
    const SkuInfo* info = IapManager::GetSkuInfo(sku);
    if (!info) throw ConsoleError{"no such product: " + sku};
    a["sku"] = info->identifier;
    a["valid"] = info->valid;
    a["type"] = SkuTypeName(info->skuType);
    a["price"] = info->fullPrice;
    a["numericPrice"] = info->numericPrice;
    a["currency"] = info->currency;
}

void BuyProduct(GameLife& life, const std::string& sku, Json& a) {
    // Shared with the delegate, which stays set after this command returns; a result that comes
    // later still has somewhere valid to be written.
    auto result = std::make_shared<std::optional<IapResult>>();
    // Set before the purchase is started, so that a store answering at once finds the delegate in
    // place.
    IapManager::purchaseFinishDelegate = [result](const std::string&, IapResult r) { *result = r; };
    IapManager::InAppPurchase(sku);
    a["sku"] = sku;
    AwaitPurchaseResult(life, result, a);
}

void RestoreProduct(GameLife& life, DesktopBilling& store, const std::string& sku, Json& a) {
    auto result = std::make_shared<std::optional<IapResult>>();
    IapManager::restoreFinishDelegate = [result](const std::string&, IapResult r) { *result = r; };
    // The game asks for a restore first, then the desktop store is told which product to hand
    // back. A product it never sold is refused here, before any frame is run.
    IapManager::InAppRestore();
    if (!store.Restore(sku)) throw ConsoleError{"the store sold no " + sku + " to restore"};
    a["sku"] = sku;
    AwaitPurchaseResult(life, result, a);
}

}  // namespace

namespace ConsoleCommands {

void Tutorial(ConsoleSession& s, const std::string& args, Json& a) {
    if (args != "skip") throw ConsoleError{"usage: tutorial skip"};
    // The record as a finished tutorial leaves it: every step flag, the whole chain
    // done, the shopping area open; and no tutorial step left on screen.
    UserDataManager& user = UserDataManager::instance();
    user.SetIsOkGuideStep1(true);
    user.SetIsOkGuideStep2(true);
    user.SetIsOkGuideStep3(true);
    user.SetIsOkGuideStep4(true);
    user.SetIsGuideAllOK(true);
    user.SetIsOpenLannes(true);
    // No step left on screen or waiting for its gap, and the game running.
    GuideManager::instance().CloseAll();
    Time::timeScale = 1.0f;
    ReturnCameraToRig(s.life, user);
    PanelManager& panels = PanelManager::Instance();
    // Saved after the step flags and the camera are settled, so the stored record is that of a
    // finished tutorial.
    user.SaveUserData();
    // The main screen shows what the finished tutorial unlocked.
    if (panels.IsOpen("UIMainPanel")) {
        // Closing and opening again makes the panel build itself from the new flags. A main panel
        // that isn't open yet is left alone.
        panels.Close("UIMainPanel");
        panels.Open("UIMainPanel", UILevel::Common);
    }
    a["guideAllOk"] = user.IsGuideAllOK();
}

// Coins are added through the coin service and may be any well-formed decimal, while gems are
// whole numbers set directly on the record.
void Grant(ConsoleSession&, const std::string& args, Json& a) {
    auto w = ConsoleArgs::Expect(args, 2, "grant coins N | grant gems N");
    UserDataManager& user = UserDataManager::instance();
    if (w[0] == "coins") {
        CoinManager::instance().AddCoin(ParseAmount(w[1]), false);
        a["coins"] = user.TotalCoin().GetValue();
    } else if (w[0] == "gems") {
        const long long n = ConsoleArgs::ParseInt(w[1]);
        if (n < -1000000000LL || n > 1000000000LL) throw ConsoleError{"gems must stay within a billion"};
        // The sum is made in long long and clamped before it is narrowed, because 2 billion gems
        // plus a grant of 1 billion would not fit an int. With 50 gems, a grant of -100 leaves 0;
        // the top is 2 billion, so the answer may show less than was asked for.
        user.SetGem(static_cast<int>(std::clamp<long long>(user.Gem() + n, 0, 2000000000LL)));
        a["gems"] = user.Gem();
    } else {
        throw ConsoleError{"usage: grant coins N | grant gems N"};
    }
}

// Developer shortcut: a crowd at the door keeps lines and stations full (benchmarks).
void Crowd(ConsoleSession& s, const std::string& args, Json& a) {
    const std::string mode = ConsoleArgs::Expect(args, 1, "crowd on|off")[0];
    // Refused before the life is touched, so a mistyped mode leaves the crowd as it was.
    if (mode != "on" && mode != "off") throw ConsoleError{"usage: crowd on|off"};
    s.life.SetCrowd(mode == "on");
    a["crowd"] = s.life.Crowd();
}

// Developer shortcut: open or close a panel by name, as the game's buttons would.
void Panel(ConsoleSession&, const std::string& args, Json& a) {
    auto w = ConsoleArgs::Words(args);
    if (w.size() < 2 || w.size() > 3 || (w[0] != "open" && w[0] != "close")) {
        throw ConsoleError{"usage: panel open NAME [LAYER] | panel close NAME"};
    }
    PanelManager& panels = PanelManager::Instance();
    if (w[0] == "close") {
        if (!panels.IsOpen(w[1])) throw ConsoleError{"panel is not open: " + w[1]};
        panels.Close(w[1]);
    } else {
        if (!panels.IsRegistered(w[1])) throw ConsoleError{"no such panel: " + w[1]};
        // The layer is parsed before Open is called, so a wrong layer name opens nothing; without
        // one the panel goes to Common.
        panels.Open(w[1], w.size() == 3 ? ParseLayer(w[2]) : UILevel::Common);
    }
    a["open"] = panels.IsOpen(w[1]);
}

void Lang(ConsoleSession&, const std::string& args, Json& a) {
    const std::string code = ConsoleArgs::Expect(args, 1, "lang ch|en")[0];
    if (code != "ch" && code != "en") throw ConsoleError{"usage: lang ch|en"};
    Localization::SwitchLanguage(code);
    a["language"] = code;
}

void Ads(ConsoleSession& s, const std::string& args, Json& a) {
    const std::string mode = ConsoleArgs::Expect(args, 1, "ads ready|notready|online|offline|watch|skip")[0];
    DesktopPlugin& p = s.life.Plugin();
    if (mode == "ready") p.SetAdsReady(true);
    else if (mode == "notready") p.SetAdsReady(false);
    else if (mode == "online") p.SetNetwork(DesktopPlugin::Network::Wifi);
    else if (mode == "offline") p.SetNetwork(DesktopPlugin::Network::Offline);
    else if (mode == "watch") p.SetWatchToEnd(true);
    else if (mode == "skip") p.SetWatchToEnd(false);
    else throw ConsoleError{"usage: ads ready|notready|online|offline|watch|skip"};
    // Each word changes one switch, but all three are read back, so the answer shows the whole
    // state: after "offline", online is false while ready and watch keep their values.
    a["ready"] = p.AdsReady();
    a["online"] = p.GetNetwork() != DesktopPlugin::Network::Offline;
    a["watch"] = p.WatchToEnd();
}

// Developer shortcut: no screen of the game offers products, so purchases are started
// here, and the desktop store's outcome for later purchases is set here.
void Purchase(ConsoleSession& s, const std::string& args, Json& a) {
    auto w = ConsoleArgs::Words(args);
    if (w.empty() || w.size() > 2) throw ConsoleError{kPurchaseUsage};
    DesktopBilling& store = s.life.Plugin().Billing();
    // A single word concerns the store as a whole and needs no product. The outcome it sets lasts,
    // so "purchase cancel" followed by "purchase buy SKU" tries a cancelled purchase.
    if (w.size() == 1) {
        if (w[0] == "sync") SyncPrices(store, a);
        else SetPurchaseOutcome(store, w[0], a);
        return;
    }
    const std::string& sku = w[1];
    // Products can be looked up or bought only once the service is set up; the check keeps later
    // commands from setting it up again.
    if (!IapManager::IsInited()) IapManager::Init();
    if (w[0] == "info") ShowProduct(sku, a);
    else if (w[0] == "buy") BuyProduct(s.life, sku, a);
    else if (w[0] == "restore") RestoreProduct(s.life, store, sku, a);
    else throw ConsoleError{kPurchaseUsage};
    // Read after the purchase or restore has had its frames, so it shows ownership as the command
    // left it; "info" reports it too.
    a["owned"] = IapManager::IsSkuPuchased(sku);
}

}  // namespace ConsoleCommands
