#include "panels/GamePanels.h"

void RegisterRoomPanels(PanelManager&) {}
