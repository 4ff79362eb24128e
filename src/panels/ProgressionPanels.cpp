#include "panels/GamePanels.h"

void RegisterProgressionPanels(PanelManager&) {}
