#pragma once
// The shop's prefabs, registered by asset path: customers by their model_name, station roots
// and station models per look variant, counter models, staff figures, the coin effect and the
// random-event targets (thief and type-1 target).
#include <string>

class PrefabRegistry;
struct ShopLayout;

class ShopPrefabs {
public:
    static constexpr int kVariants = 4;  // model variants the price levels reach
    static constexpr const char* kThief = "Prefabs/RandomEventThief";
    static constexpr const char* kTarget = "Prefabs/RandomEventTarget";
    static constexpr const char* kPlaceholderStaff = "Staff00";

    static void Register(PrefabRegistry& prefabs, const ShopLayout& layout);
};
