#include "services/QZDeviceInfo.h"

#include "platform/KymUtils.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

namespace {

QZDeviceInfo::Graphics& SharedGraphics() {
    static QZDeviceInfo::Graphics graphics;
    return graphics;
}

std::string Hex(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(value));
    return buffer;
}

// The product is formed in long long before it is divided: 2097152 pages of 4096 bytes give 8192.
// A failed query gives 0.
int SystemMemoryMb() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string ProcessorType() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) break;
        std::string name = line.substr(colon + 1);
        // A name made of blanks only becomes empty, since the search then returns npos and
        // everything is erased.
        name.erase(0, name.find_first_not_of(' '));
        return name;
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    return "unknown (" + std::to_string(std::max(1u, std::thread::hardware_concurrency())) + " threads)";
}

}  // namespace

std::vector<std::string> QZDeviceInfo::Values() const {
    return {
        deviceModel,
        operatingSystem,
        std::to_string(systemMemoryMb),
        graphics.deviceName,
        std::to_string(graphics.memoryMb),
        graphics.apiName,
        EncodeTextureFormats(graphics.textureFormats),
        std::to_string(graphics.maxTextureSize) + "|" + std::to_string(graphics.shaderLevel) + "|" + processorType,
    };
}

QZDeviceInfo QZDeviceInfo::Collect() {
    QZDeviceInfo info;
    info.deviceModel = KymUtils::GetDeviceType();
    info.operatingSystem = KymUtils::GetOsFullName();
    info.systemMemoryMb = SystemMemoryMb();
    info.graphics = SharedGraphics();
    info.processorType = ProcessorType();
    return info;
}

void QZDeviceInfo::SetGraphics(Graphics graphics) { SharedGraphics() = std::move(graphics); }

std::string QZDeviceInfo::EncodeTextureFormats(std::vector<int> supported) {
    // Runs are found by comparing neighbours, so the numbers must be ascending, and a duplicate
    // would split a run.
    std::sort(supported.begin(), supported.end());
    supported.erase(std::unique(supported.begin(), supported.end()), supported.end());
    std::string out;
    for (std::size_t i = 0; i < supported.size();) {
        std::size_t j = i + 1;
        while (j < supported.size() && supported[j] == supported[j - 1] + 1) ++j;
        if (!out.empty()) out += "|";
        out += Hex(supported[i]);
        // The number after the dash is the run's length, not its last member: {16, 17} gives
        // "10-2".
        const std::size_t run = j - i;
        if (run > 1) out += "-" + Hex(static_cast<int>(run));
        i = j;
    }
    return out;
}
