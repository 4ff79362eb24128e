#pragma once
// What a simulated run of the game changes around it, for as long as it lives: a quiet log
// (a busy shop logs every payment) and a store that does not wait for the disk at each of
// the game's saves (an autosave every 10 s, more when diamonds change). Both return to the
// game's own behaviour afterwards. The balance simulator and the day bench share it, so the
// bench times the day the simulator runs.
#include "engine/core/Debuger.h"
#include "engine/store/KeyValueStore.h"

struct SimulationSurroundings {
    bool log = Debuger::EnableLog;
    SimulationSurroundings() {
        Debuger::EnableLog = false;
        KeyValueStore::Shared().SetSyncEveryCommit(false);
    }
    ~SimulationSurroundings() {
        Debuger::EnableLog = log;
        KeyValueStore::Shared().SetSyncEveryCommit(true);
    }
    SimulationSurroundings(const SimulationSurroundings&) = delete;
    SimulationSurroundings& operator=(const SimulationSurroundings&) = delete;
};
