/*
 * Shows a toast: Register ties the name to this class, BuildAsset makes the body and its text, and
 * OnOpen fills in the text and starts the tween whose end callback closes the panel.
 */
#include "engine/ui/UITipsPanel.h"

#include "engine/ui/AnimSystem.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

void UITipsPanel::Register(PanelManager& manager) { manager.Register<UITipsPanel>(kName); }

void UITipsPanel::BuildAsset(UiNode& root) {
    UiNode* tips = root.CreateChild("Tips");
    tips->SetSize(1100.0f, 160.0f);
    auto* body = tips->AddComponent<UiImage>();
    body->SetSpriteName("bg_tips");
    body->SetColor({0.0f, 0.0f, 0.0f, 0.7f});
    body->SetRaycastTarget(false);  // a toast never blocks the screen below

    UiNode* content = tips->CreateChild("Content");
    content->StretchToParent(20.0f);
    auto* text = content->AddComponent<UiText>();
    text->SetFontSize(48.0f);
    text->SetWrap(true);
}

void UITipsPanel::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    auto record = DataOrDefault<UITipsPanelData>(data);
    // Keeps the record actually shown, which is a default one with an empty text when data is null
    // or of another type.
    SetData(record);
    if (auto* content = FindComponent<UiText>("Tips/Content")) content->SetText(record->contentString);
    UiNode* tips = Find("Tips");
    if (!tips) return;
    // Opening a tip that is still rising comes through here again; the old tween is stopped first,
    // so the rise starts over.
    AnimSystem::StopAnim(*tips);
    // y grows downward on the canvas: rising means a negative offset.
    AnimSystem::UguiMove(*tips, Vector2{0.0f, 0.0f}, Vector2{0.0f, -kRise}, kDuration, 0.0f, InterpType::Default, false,
                         RepeatType::Once, 1, [this] { CloseSelf(); });
}
