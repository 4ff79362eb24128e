/*
 * Generates the price track from one set of constants per room. Build walks the levels from 1 to
 * kLastLevel, asks CarrierPriceUpTemplate for the stage of each level, and has CostAt and PriceAt
 * fill both columns of every room. MainPriceRule::Of hands out the same constants, so a caller
 * that applies a rule itself starts from the numbers behind the rows.
 */
#include "config/MainPriceTemplate.h"

#include "config/CarrierPriceUpTemplate.h"
#include "config/ConfigData.h"
#include "config/NumberText.h"

#include <cmath>
#include <stdexcept>

namespace {

// Indexed by room − 1, with the values in the order A, k, B, S.
const MainPriceRule kPriceRules[5] = {
    {20, 0.014, 3, 0.01},
    {4.9019, 0.0198, 0.8, 0.08},
    {9.8046, 0.0198, 1.5, 0.18},
    {98.046, 0.0198, 4, 0.8},
    {245, 0.0198, 15, 4.5},
};

// Cost rounded to one decimal.
float CostAt(const MainPriceRule& rule, int level) {
    // The factor 10 belongs to the one decimal passed on. Room 1 at level 1 gives 20 × e^0.014 ≈
    // 20.282, which becomes 203 tenths and then 20.3.
    return NumberText::DecimalFloat(std::llround(rule.A * std::exp(rule.k * level) * 10), 1);
}

// Price rounded (half up) to two decimals, in exact decimal arithmetic: B and S have at most
// two decimals, the multipliers of the first 100 levels at most four.
float PriceAt(const MainPriceRule& rule, int level, float multiplier) {
    // base is in hundredths and the multiplier in ten-thousandths, so adding 5000 before the
    // division rounds half up. Room 1 at level 2 with a multiplier of 1.5 gives 301 × 15000 =
    // 4515000, then 452 and so 4.52.
    const long long base = std::llround(rule.B * 100) + std::llround(rule.S * 100) * (level - 1);
    const long long scaled = base * std::llround(static_cast<double>(multiplier) * 10000);
    return NumberText::DecimalFloat((scaled + 5000) / 10000, 2);
}

}  // namespace

const MainPriceRule* MainPriceRule::Of(int room) {
    return room >= 1 && room <= 5 ? &kPriceRules[room - 1] : nullptr;
}

float MainPriceTemplate::PriceGodlen(int room) const {
    switch (room) {
        case 1: return room01_price_godlen;
        case 2: return room02_price_godlen;
        case 3: return room03_price_godlen;
        case 4: return room04_price_godlen;
        case 5: return room05_price_godlen;
        default: return 0;
    }
}

float MainPriceTemplate::Price(int room) const {
    switch (room) {
        case 1: return room01_price;
        case 2: return room02_price;
        case 3: return room03_price;
        case 4: return room04_price;
        case 5: return room05_price;
        default: return 0;
    }
}

void MainPriceTemplate::Build(std::vector<MainPriceTemplate>& rows) {
    ConfigData::Guard(rows, TableName(), [&] {
        for (int level = 1; level <= kLastLevel; ++level) {
            const CarrierPriceUpTemplate* stage = CarrierPriceUpTemplate::StageOf(level);
            if (!stage) throw std::runtime_error("no price multiplier for level " + std::to_string(level));
            MainPriceTemplate row;
            row.key = std::to_string(1000 + level);
            row.level_min = level;
            // The pointers lead into this pass's row and must stay in room order; the row is
            // copied into rows only once all ten values are set.
            float* costs[5] = {&row.room01_price_godlen, &row.room02_price_godlen, &row.room03_price_godlen,
                               &row.room04_price_godlen, &row.room05_price_godlen};
            float* prices[5] = {&row.room01_price, &row.room02_price, &row.room03_price, &row.room04_price,
                                &row.room05_price};
            for (int room = 1; room <= 5; ++room) {
                *costs[room - 1] = CostAt(kPriceRules[room - 1], level);
                *prices[room - 1] = PriceAt(kPriceRules[room - 1], level, stage->Parameter(room));
            }
            rows.push_back(row);
        }
    });
}
