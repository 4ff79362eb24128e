#pragma once
// One look at the shop's economy during a simulated game: what the balance simulator
// writes per game minute and draws.
#include <array>
#include <string>

struct EconomySample {
    struct RoomLevels {
        int price = 0;  // 0 while the room is not built
        int carrier = 0;
        int speed = 0;
    };
    static constexpr int kRooms = 5;

    double seconds = 0;      // game time since the start
    std::string coins = "0"; // the player's coins, exact
    double incomeSec = 0;    // income per second with the shopping area
    std::array<RoomLevels, kRooms> rooms{};
    int roomsBuilt = 0;
    long long customersServed = 0;
    std::string coinsEarned = "0";  // every coin gained so far (the record's running total), exact
};
