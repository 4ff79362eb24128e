#pragma once
// Registers every panel of the game with the panel manager.
class PanelManager;

void RegisterGamePanels(PanelManager& manager);

// Each group of panels registers its own (one file per group).
void RegisterMainScreenPanels(PanelManager& manager);  // main panel, skills, welfare, settings, offline, manager
void RegisterRoomPanels(PanelManager& manager);        // upgrade panels, shop centre, leaflets, statistics
void RegisterProgressionPanels(PanelManager& manager); // cards, eggs, draws, album, tasks
void RegisterHudPanels(PanelManager& manager);         // top bar, world HUD, random event
