#pragma once
// Debug overlay: shows `debugStr` as a plain label every frame (empty unless a developer
// sets it). Install puts one full-width label at the top of a parent (the top layer).
#include "engine/ui/UiComponent.h"

#include <memory>
#include <string>

class UiNode;
class UiText;

class Info : public UiComponent {
public:
    static inline std::string debugStr;

    static UiNode* Install(UiNode& parent);

    void Awake() override;
    void Update() override;

    std::unique_ptr<UiComponent> Clone() const override;

private:
    UiText* m_text = nullptr;  // on the same node: components stay as long as their node
};
