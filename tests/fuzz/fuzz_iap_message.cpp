// The billing object's "##@##" answers to the purchase service, through the desktop
// store's receipt check, with a purchase waiting for its result.
#include "fuzz/FuzzEntry.h"

#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/store/KeyValueStore.h"
#include "services/IapManager.h"

#include <memory>
#include <string>

PAWLOR_FUZZ_ENTRY(iap_message, input) {
    static const std::shared_ptr<DesktopPlugin> plugin = [] {
        auto p = std::make_shared<DesktopPlugin>(KeyValueStore::Shared(), DesktopPlugin::Network::Wifi, "");
        NativeBridge::Instance().SetPlugin(p);
        return p;
    }();
    (void)plugin;
    if (!IapManager::IsInited()) IapManager::Init();
    int results = 0;
    IapManager::purchaseFinishDelegate = [&results](const std::string&, IapResult) { ++results; };
    IapManager::restoreAction = !input.empty() && input.back() == '!';
    IapManager::Iap_Native_Callback(std::string(input));
    PAWLOR_FUZZ_CHECK(results <= 1, "one message reported more than one result");
    IapManager::purchaseFinishDelegate = nullptr;
    // Owned products are stored; keep the shared store from growing run after run.
    KeyValueStore::Shared().DeleteAll();
}
