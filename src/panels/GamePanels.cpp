/*
 * Registers every panel group with the manager passed in.
 */
#include "panels/GamePanels.h"

void RegisterGamePanels(PanelManager& manager) {
    RegisterMainScreenPanels(manager);
    RegisterRoomPanels(manager);
    RegisterProgressionPanels(manager);
    RegisterHudPanels(manager);
}
