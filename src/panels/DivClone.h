#pragma once
// One row of the building tab: a room of the mission table with its picture, name,
// description, and either its "built" marker or its build button with the coin price.
// Controls below the row: Icon, TextName, TextDes, BtnUpMax, BtnUp, BtnUp/TextNeedCoin.
#include "engine/ui/UIElement.h"

#include <memory>
#include <string>

struct MissionTemplate;

class DivClone : public UIElement {
public:
    std::string ComponentName() const override { return "DivClone"; }
    std::unique_ptr<UiComponent> Clone() const override;

    // Fills the row from its mission row and wires its build button.
    void InitData(const MissionTemplate& missionTemplate, const std::string& iconSprite);

    const std::string& Key() const { return m_key; }

private:
    void OnBuild();

    std::string m_key;
    std::string m_price = "0";  // the build price as a plain decimal
};
