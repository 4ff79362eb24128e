#pragma once
// One product of the purchase service's table.
#include <string>

enum class SkuType {
    Unset = 0,  // a product the store knows but the shipped table does not
    Consumable = 100,
    NonConsumable = 200,
    Subscription = 300,
};

struct SkuInfo {
    std::string identifier;
    bool valid = false;  // false while the store's last price sync did not name it
    SkuType skuType = SkuType::Unset;
    std::string numericPrice;  // the price as a number in text form
    std::string currency;      // ISO code
    std::string fullPrice;     // as displayed, with its currency sign
    std::string name;          // empty until the store's price sync fills it
    std::string description;
};
