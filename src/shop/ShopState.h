#pragma once
// The shop's figures for the console's `state` answer: customers in the shop, the entrance
// line's length and the open rooms, added under "derived".
#include <nlohmann/json.hpp>

class SceneManager;

class ShopState {
public:
    struct Figures {
        int lineLength = 0;  // customers in the entrance line
        int customers = 0;   // customer objects out of the pool
        int rooms = 0;       // open rooms, checkout included (room records)
    };
    static Figures Read(SceneManager& scene);
    static void FillDerived(SceneManager& scene, nlohmann::ordered_json& answer);
};
