#pragma once
// The platform's billing object (the phone plugin's in-app billing helper). A purchase
// runs in the store's own screens; its steps come back later as "##@##"-joined texts
// addressed to the purchase service's object, through the NativeBridge.
#include <string>

class NativeBilling {
public:
    virtual ~NativeBilling() = default;
    virtual void PurchaseItem(const std::string& sku) = 0;
    // Tells the store the purchase was handled, so it is not handed over again.
    virtual void FinishTransaction(const std::string& sku) = 0;
};
