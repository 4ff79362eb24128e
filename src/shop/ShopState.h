#pragma once
// The shop's figures for the console's `state` answer: customers in the shop, the entrance
// line's length, the open rooms, the queue at each open checkout counter and the stations
// of each service room, added under "derived".
#include <nlohmann/json.hpp>

#include <map>
#include <vector>

class SceneManager;

class ShopState {
public:
    struct Figures {
        int lineLength = 0;  // customers in the entrance line
        int customers = 0;   // customer objects out of the pool
        int rooms = 0;       // open rooms, checkout included (room records)
        std::vector<int> counterQueues;  // per open counter: customers sent there, not yet paid
        struct Stations {
            int open = 0;
            int busy = 0;
        };
        std::map<int, Stations> stations;  // by service room id 2 … 5
    };
    static Figures Read(SceneManager& scene);
    static void FillDerived(SceneManager& scene, nlohmann::ordered_json& answer);
};
