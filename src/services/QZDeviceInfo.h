#pragma once
// The facts of the "deviceinfo" event, in the event's order. The graphics facts come from
// the renderer when the shell hands them over (SetGraphics); until then they describe the
// software renderer every desktop build has.
#include <functional>
#include <string>
#include <vector>

class QZDeviceInfo {
public:
    struct Graphics {
        std::string deviceName = "software";
        int memoryMb = 0;
        std::string apiName = "software";
        int maxTextureSize = 16384;
        int shaderLevel = 0;
        // Texture-format numbers the renderer supports, in any order.
        std::vector<int> textureFormats = {4, 5};
    };

    std::string deviceModel;
    std::string operatingSystem;
    int systemMemoryMb = 0;
    Graphics graphics;
    std::string processorType;

    // The eight values of the event.
    std::vector<std::string> Values() const;

    // Device facts from the native plugin and the operating system.
    static QZDeviceInfo Collect();
    static void SetGraphics(Graphics graphics);

    // Ascending runs of consecutive numbers, each "FIRST" or "FIRST-LENGTH" in uppercase
    // hex, joined by "|": {1, 2, 3, 7, 10} -> "1-3|7|A".
    static std::string EncodeTextureFormats(std::vector<int> supported);
};
