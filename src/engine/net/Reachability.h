#pragma once
// Network reachability as the engine reports it, read from the native plugin (actions 64
// "network reachable" and 104 "on Wi-Fi"). Without a plugin the network counts as not
// reachable.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability {
public:
    static NetworkReachability Current();
    static bool IsReachable() { return Current() != NetworkReachability::NotReachable; }
    // "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork".
    static const char* Name(NetworkReachability reachability);
};
