#pragma once
// The building tab of the shop centre: one DivClone row per room of the mission table,
// in table order; the first row "List/Div" is the template of the others.
#include "engine/ui/UIElement.h"

#include <string>
#include <vector>

class UiNode;

class UIAddRoomSubPanel : public UIElement {
public:
    static constexpr float kRowHeight = 370.0f;

    std::string ComponentName() const override { return "UIAddRoomSubPanel"; }

    static void BuildAsset(UiNode& content);

    // Room pictures; entry i + 1 belongs to the i-th row (entry 0 is never shown).
    std::vector<std::string> icons;

protected:
    void OnSetUp() override;
};
