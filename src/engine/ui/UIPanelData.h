#pragma once
// Base of every panel's data record; the game's records (UI…PanelData) derive from it.
struct UIPanelData {
    virtual ~UIPanelData() = default;
};
