#pragma once
// The one result a purchase (or a restored purchase) ends with.
enum class IapResult {
    Success = 0,
    RepeatedPurchase = 1,
    IOSSandboxSuccess = 2,
    UserCancelled = 100,
    InvalidReceipt = 200,
    InvalidSku = 300,
    Other = 400,
};

// "Success", "UserCancelled", ...
const char* IapResultName(IapResult result);
