/*
 * Asks the plugin afresh on each call and turns its "Y" answers into one of three states, with no
 * caching.
 */
#include "engine/net/Reachability.h"

#include "engine/native/NativeBridge.h"

namespace {
constexpr int kActionNetworkReachable = 64;
constexpr int kActionWifi = 104;
}  // namespace

NetworkReachability Reachability::Current() {
    NativeBridge& bridge = NativeBridge::Instance();
    // Without a plugin the answer is "", which also ends here. Wi-Fi is asked about only once the
    // network is reachable, and anything but "Y" there counts as carrier data.
    if (bridge.CallActionRetString(kActionNetworkReachable, "") != "Y") return NetworkReachability::NotReachable;
    if (bridge.CallActionRetString(kActionWifi, "") == "Y") return NetworkReachability::ReachableViaLocalAreaNetwork;
    return NetworkReachability::ReachableViaCarrierDataNetwork;
}

const char* Reachability::Name(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::NotReachable: break;
    }
    return "NotReachable";
}
