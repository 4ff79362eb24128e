// The native plugin's answers: parsed, then dispatched to the handlers the game
// subscribes, as the shell's native callback does.
#include "fuzz/FuzzEntry.h"

#include "engine/native/NativeMessage.h"
#include "engine/store/KeyValueStore.h"
#include "platform/KymUtils.h"

#include <string>

namespace {

void Subscribe() {
    KymUtils::Reset();
    const auto keyTag = [](const std::string& lockKey, int tag) { (void)lockKey.size(), (void)tag; };
    KymUtils::AddRewardHandlers(keyTag, keyTag, keyTag);
    KymUtils::AddInterstitialHandlers([] {}, [] {}, [] {});
    KymUtils::AddAdClickHandler([](int kind) { (void)kind; });
    KymUtils::SetQuitHandler([] {});
    KymUtils::RegisterBroadcastReceiver("OnReceive", [](const std::string& arg) { (void)arg.size(); });
    KymUtils::PlayGetFreeRewardVideo("freeCoin", true);
}

}  // namespace

PAWLOR_FUZZ_ENTRY(native_message, input) {
    auto parsed = NativeMessage::Parse(input);
    if (parsed) {
        auto again = NativeMessage::Parse(parsed->Format());
        PAWLOR_FUZZ_CHECK(again && again->tag == parsed->tag && again->value == parsed->value &&
                              again->action == parsed->action,
                          "Format/Parse does not keep the message");
        PAWLOR_FUZZ_CHECK(parsed->value.find(NativeMessage::kSeparator) == std::string::npos,
                          "a value holds the separator");
    }

    static const bool subscribed = (Subscribe(), true);
    (void)subscribed;
    KymUtils::DispatchNativeMessage(std::string(input));
    // Purchase answers store their key; keep the shared store from growing run after run.
    KeyValueStore::Shared().DeleteAll();
}
