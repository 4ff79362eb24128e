#include "panels/GamePanels.h"

void RegisterMainScreenPanels(PanelManager&) {}
