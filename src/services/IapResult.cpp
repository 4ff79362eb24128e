/*
 * Maps a purchase result to the text of its enumerator; a value outside the enumeration, such as a
 * cast 7, passes the switch and comes out as "Other".
 */
#include "services/IapResult.h"

const char* IapResultName(IapResult result) {
    switch (result) {
        case IapResult::Success: return "Success";
        case IapResult::RepeatedPurchase: return "RepeatedPurchase";
        case IapResult::IOSSandboxSuccess: return "IOSSandboxSuccess";
        case IapResult::UserCancelled: return "UserCancelled";
        case IapResult::InvalidReceipt: return "InvalidReceipt";
        case IapResult::InvalidSku: return "InvalidSku";
        case IapResult::Other: return "Other";
    }
    return "Other";
}
