#pragma once
// The headless game life the shell benches start: a given data dir, seed 1, the 540 x 960
// screen the frame goals are set for.
#include "engine/core/Settings.h"
#include "shell/GameLife.h"

#include <string>

inline GameLife::Options BenchLifeOptions(const std::string& dataDir) {
    GameLife::Options o;
    Settings::Flags flags{{Settings::kDataDirKey, dataDir}, {"seed", "1"}};
    o.settings = Settings::Load(flags);
    o.headless = true;
    o.screenWidth = 540;
    o.screenHeight = 960;
    return o;
}
