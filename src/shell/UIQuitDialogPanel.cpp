/*
 * Builds the confirm-quit dialog and passes the player's choice to the callback that came with the
 * request. BuildAsset lays out the nodes, and OnOpen finds them again by path to fill in texts and
 * click handlers, so node names must match in both places. Both buttons lead to Answer, while
 * another way of closing reaches the callback through OnClose. Whichever comes first empties
 * m_confirm, so one stored callback is not answered twice.
 */
#include "shell/UIQuitDialogPanel.h"

#include "config/Localization.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "panels/MainScreenKit.h"

namespace {


UiText* AddText(UiNode& node, float size, UiColor colour) {
    UiText* text = MainScreenKit::AddText(node, size, colour);
    text->SetBold(true);
    return text;
}

UiNode* AddButton(UiNode& card, const char* name, const char* sprite, float x) {
    UiNode* button = card.CreateChild(name);
    button->SetTopLeftRect(x, 500.0f, 440.0f, 170.0f);
    button->AddComponent<UiImage>()->SetSpriteName(sprite);
    button->AddComponent<UiButton>();
    // OnOpen looks this label up as "Text" under the button, and the words are set there.
    UiNode* label = button->CreateChild("Text");
    label->StretchToParent();
    AddText(*label, 72.0f, UiColor::White());
    return button;
}

}  // namespace

void UIQuitDialogPanel::Register(PanelManager& manager) { manager.Register<UIQuitDialogPanel>(kName); }

void UIQuitDialogPanel::BuildAsset(UiNode& root) {
    UiNode* shade = root.CreateChild("Shade");
    shade->StretchToParent();
    auto* dim = shade->AddComponent<UiImage>();
    dim->SetSpriteName("white");
    dim->SetColor({0.05f, 0.05f, 0.1f, 0.6f});  // the shop waits behind it

    UiNode* card = root.CreateChild("Card");
    card->SetSize(1200.0f, 780.0f);
    card->AddComponent<UiImage>()->SetSpriteName("panel_bg_yellow");

    UiNode* icon = card->CreateChild("Icon");
    icon->SetTopLeftRect(500.0f, 70.0f, 200.0f, 200.0f);
    icon->AddComponent<UiImage>()->SetSpriteName("vonta4_dog01");

    UiNode* message = card->CreateChild("TextMessage");
    message->SetTopLeftRect(80.0f, 290.0f, 1040.0f, 170.0f);
    AddText(*message, 72.0f, {0.35f, 0.2f, 0.1f, 1.0f});

    // On the 1200 wide card the buttons cover 110 to 550 and 650 to 1090, leaving 110 free at each
    // side and 100 between them.
    AddButton(*card, "BtnLeave", "btn_chengse", 110.0f);
    AddButton(*card, "BtnStay", "btn_lvse", 650.0f);
}

void UIQuitDialogPanel::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    // Data without a callback leaves the stored one in place.
    auto record = DataOrDefault<UIQuitDialogPanelData>(data);
    // A second request while the dialog shows keeps the first question's answer path.
    if (record->confirm) m_confirm = record->confirm;
    // Texts are chosen at each opening, so a language changed in between shows the next time.
    const bool chinese = Localization::IsChinese();
    if (auto* text = FindComponent<UiText>("Card/TextMessage")) {
        text->SetText(chinese ? "要离开宠物店吗？" : "Leave the shop for now?");
    }
    if (auto* text = FindComponent<UiText>("Card/BtnLeave/Text")) text->SetText(chinese ? "离开" : "Leave");
    if (auto* text = FindComponent<UiText>("Card/BtnStay/Text")) text->SetText(chinese ? "继续" : "Stay");
    if (auto* leave = FindComponent<UiButton>("Card/BtnLeave")) {
        // Handlers from an earlier opening go first, or one click would call Answer several times.
        leave->onClick().RemoveAllListeners();
        leave->onClick().AddListener([this] { Answer(true); });
    }
    if (auto* stay = FindComponent<UiButton>("Card/BtnStay")) {
        stay->onClick().RemoveAllListeners();
        stay->onClick().AddListener([this] { Answer(false); });
    }
}

// Takes the callback out before closing, so an OnClose caused by CloseSelf finds none and cannot
// answer "stay" after "leave". The callback runs last, from a local copy, when the panel has
// already been told to close.
void UIQuitDialogPanel::Answer(bool leave) {
    auto confirm = std::move(m_confirm);
    m_confirm = nullptr;
    CloseSelf();
    if (confirm) confirm(leave);
}

void UIQuitDialogPanel::OnClose() {
    // Closed any other way (Esc, close-all): the player stays.
    auto confirm = std::move(m_confirm);
    m_confirm = nullptr;
    // Empty when Answer has already taken the callback.
    if (confirm) confirm(false);
}
