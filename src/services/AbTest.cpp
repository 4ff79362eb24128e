#include "services/AbTest.h"

#include "engine/core/Debuger.h"
#include "engine/store/KeyValueStore.h"
#include "platform/KymUtils.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace {

// The device id's last six characters as a hexadecimal number; nothing when the id is
// shorter or does not end in six hexadecimal digits.
std::optional<std::uint32_t> DeviceTail(const std::string& deviceId) {
    if (deviceId.size() < 6) return std::nullopt;
    const char* begin = deviceId.data() + deviceId.size() - 6;
    const char* end = deviceId.data() + deviceId.size();
    std::uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value, 16);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

void AbTest::InstallInit() {
    if (!IsOpenABTest) return;
    KeyValueStore::Shared().SetInt(ABTESTSIGN, 1);
    KeyValueStore::Shared().Save();
}

void AbTest::LoginInit() {
    if (!IsOpenABTest || !ABTYPE.empty()) return;
    if (KeyValueStore::Shared().GetInt(ABTESTSIGN, 0) == 0) {
        ABTYPE = "c";
        confVersion = "1402";
        return;
    }
    const std::string deviceId = KymUtils::GetDeviceId();
    auto tail = DeviceTail(deviceId);
    if (!tail) {
        // A device we cannot place stays out of the experiment.
        Debuger::LogWarning("AbTest: the device id does not end in six hexadecimal digits; no group: " + deviceId);
        return;
    }
    if (*tail % 2 == 1) {
        ABTYPE = "a";
        confVersion = "1401";
    } else {
        ABTYPE = "b";
        confVersion = "1400";
    }
}

void AbTest::Reset() {
    IsOpenABTest = false;
    confVersion = kDefaultConfVersion;
    ABTYPE.clear();
}
