/*
 * Lays out a fixed grid of stage cells and fills the leading ones from CarrierLevelTemplate: row i
 * goes into child i - 1, and the room only decides which picture is fetched. BuildAsset and OnInit
 * meet through node names and child order alone, so a change to one must be matched in the other.
 */
#include "panels/UIGrowUpInfoPanel.h"

#include "config/CarrierLevelTemplate.h"
#include "config/Localization.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "panels/RoomPanelKit.h"
#include "player/UserDataManager.h"

#include <string>

namespace {
using K = RoomPanelKit;
// Four columns of 325 fill the 1300 width of Content, and the 20 slots make five rows of 360,
// exactly its 1800 height. Cell 5, counted from 0, lands in column 1, row 1, at x 325, y 360.
constexpr int kColumns = 4;
constexpr float kCellW = 325.0f;
constexpr float kCellH = 360.0f;
}  // namespace

void UIGrowUpInfoPanel::BuildAsset(UiNode& root) {
    K::Mask(root);
    UiNode* card = root.CreateChild("Offset");
    card->SetTopLeftRect(68.0f, 400.0f, 1400.0f, 2040.0f);
    K::AddImage(*card, "panel_bg");
    UiNode* ribbon = card->CreateChild("TitleBg");
    ribbon->SetTopLeftRect(280.0f, -70.0f, 840.0f, 170.0f);
    K::AddImage(*ribbon, "bg_title_orange");
    K::LocalText(*ribbon, "TextTitle", "1053", 20.0f, 0.0f, 800.0f, 170.0f, 76.0f, K::kWhite)->SetBold(true);
    K::Button(*card, "BtnClose", "btn_close", 1250.0f, -50.0f, 180.0f, 180.0f);

    UiNode* content = card->CreateChild("Content");
    content->SetTopLeftRect(50.0f, 160.0f, 1300.0f, 1800.0f);
    for (int i = 0; i < kStageSlots; ++i) {
        UiNode* cell = content->CreateChild("Item" + std::to_string(i + 1));
        cell->SetTopLeftRect(kCellW * static_cast<float>(i % kColumns), kCellH * static_cast<float>(i / kColumns),
                             kCellW, kCellH);
        UiImage* bg = K::Image(*cell, "IconBg", "bg_diban_baise", 22.0f, 10.0f, 280.0f, 260.0f);
        UiNode* icon = bg->Node().CreateChild("Icon");
        icon->StretchToParent(24.0f);
        K::AddImage(*icon, "img_frontdesk01_part01")->SetPreserveAspect(true);
        K::Text(*cell, "TextLv", 0.0f, 278.0f, kCellW, 70.0f, 50.0f, K::kInk)->SetBold(true);
    }
}

void UIGrowUpInfoPanel::OnInit(const std::shared_ptr<UIPanelData>& data) {
    auto record = DataOrDefault<UIGrowUpInfoPanelData>(data);
    SetData(record);
    if (auto* close = FindComponent<UiButton>("Offset/BtnClose")) close->onClick().AddListener([this] { CloseSelf(); });

    UiNode* content = Find("Offset/Content");
    if (!content) return;
    const UserDataManager& user = UserDataManager::instance();
    const auto& rows = CarrierLevelTemplate::Dic().Rows();
    // Stage keys start at 1 and are expected without gaps, as the first missing row or cell ends
    // the list.
    for (int i = 1; i <= static_cast<int>(rows.size()); ++i) {
        UiNode* cell = content->GetChild(i - 1);
        const CarrierLevelTemplate* stage = CarrierLevelTemplate::Tem(i);
        if (!cell || !stage) break;  // the list stays as authored beyond what both have
        const int lv = stage->level;
        // The picture is looked up by the stage's price level, not by its index i.
        K::SetSprite(FindIn(*cell, "IconBg/Icon"), UGUIAtlas::AtlasType::Card,
                     user.GetRoomIcon_CarrierLevelTemplate(lv, record->curRoomId));
        K::SetText(FindIn(*cell, "TextLv"), Localization::Format("Lv.{0}", {std::to_string(lv)}));
    }
}
