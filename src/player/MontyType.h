#pragma once
// The currency of a price.
enum class MontyType : int {
    coin = 1,
    gem = 2,
};
