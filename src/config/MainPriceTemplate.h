#pragma once
// Price track of the rooms, levels 1 to 100 (keys 1000 + level). The rows follow one rule
// per room (MainPriceRule) and are generated from it; beyond level 100 there are no rows and
// the economy code applies the unrounded rule itself.
#include "config/TemplateTable.h"

#include <cstdint>

// The constants of room N's price track:
//   cost of the next level  A × e^(k × L)
//   price per customer      (B + S × (L − 1)) × stage multiplier  (table rows, levels ≤ 100)
struct MainPriceRule {
    double A = 0;
    double k = 0;
    double B = 0;
    double S = 0;

    // Room 1..5; nullptr for another room.
    static const MainPriceRule* Of(int room);
};

struct MainPriceTemplate : TemplateTable<MainPriceTemplate> {
    static constexpr int kLastLevel = 100;

    std::string key;
    std::int32_t level_min = 0;
    float room01_price_godlen = 0;
    float room02_price_godlen = 0;
    float room03_price_godlen = 0;
    float room04_price_godlen = 0;
    float room05_price_godlen = 0;
    float room01_price = 0;
    float room02_price = 0;
    float room03_price = 0;
    float room04_price = 0;
    float room05_price = 0;

    // The columns of room 1..5; 0 for another room.
    float PriceGodlen(int room) const;
    float Price(int room) const;

    static const char* TableName() { return "MainPriceTemplate"; }
    static void Build(std::vector<MainPriceTemplate>& rows);
};
