/*
 * Authors a single row and, at set-up, turns it into a list with one row per mission-table entry.
 * BuildAsset fixes the node names and the picture order, and OnSetUp depends on both. The authored
 * row serves entry 0 in place and is also the source of the copies for the other entries. Each
 * row's DivClone then receives its table record and picture.
 */
#include "panels/UIAddRoomSubPanel.h"

#include "config/CarrierLevelTemplate.h"
#include "config/MissionTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "panels/DivClone.h"
#include "panels/RoomPanelKit.h"

namespace {
using K = RoomPanelKit;
}  // namespace

void UIAddRoomSubPanel::BuildAsset(UiNode& content) {
    auto* tab = content.AddComponent<UIAddRoomSubPanel>();
    tab->icons.push_back("");  // entry 0 is never shown
    const CarrierLevelTemplate* firstStage = CarrierLevelTemplate::Tem(1);
    // Pictures come from the level 1 record only. If that record is missing, the five rooms share
    // one fallback picture, so the list still has six entries.
    for (int room = 1; room <= 5; ++room) {
        tab->icons.push_back(firstStage ? firstStage->Icon(room) : std::string("icon_build"));
    }

    UiNode* list = content.CreateChild("List");
    list->SetTopLeftRect(40.0f, 30.0f, 1360.0f, 1950.0f);
    UiNode* row = list->CreateChild("Div");
    // The row is 350 high on a pitch of 370, which leaves a gap of 20 between neighbours.
    row->SetTopLeftRect(0.0f, 0.0f, 1360.0f, kRowHeight - 20.0f);
    row->AddComponent<DivClone>();
    K::AddImage(*row, "bg_diban_baise");
    UiImage* icon = K::Image(*row, "Icon", "icon_build", 30.0f, 45.0f, 260.0f, 260.0f);
    icon->SetPreserveAspect(true);
    K::Text(*row, "TextName", 320.0f, 35.0f, 620.0f, 90.0f, 60.0f, K::kInk)->SetAlignment(UiText::Alignment::MiddleLeft);
    row->Find("TextName")->GetComponent<UiText>()->SetBold(true);
    K::Text(*row, "TextDes", 320.0f, 135.0f, 620.0f, 180.0f, 42.0f, K::kSoftInk)->SetAlignment(UiText::Alignment::UpperLeft);

    UiNode* built = row->CreateChild("BtnUpMax");
    built->SetTopLeftRect(970.0f, 95.0f, 360.0f, 160.0f);
    K::AddImage(*built, "bg_tag_lanse");
    K::LocalText(*built, "Text", "1027", 10.0f, 0.0f, 340.0f, 160.0f, 56.0f, K::kWhite)->SetBold(true);

    UiNode* button = K::Button(*row, "BtnUp", K::kGreyButton, 970.0f, 65.0f, 360.0f, 220.0f);
    K::LocalText(*button, "Text", "1028", 10.0f, 10.0f, 340.0f, 90.0f, 54.0f, K::kWhite)->SetBold(true);
    K::Image(*button, "Coin", "icon_coin", 30.0f, 115.0f, 76.0f, 76.0f);
    UiText* cost = K::Text(*button, "TextNeedCoin", 112.0f, 105.0f, 236.0f, 96.0f, 48.0f, K::kWhite);  // "200.00k" fits
    cost->SetAlignment(UiText::Alignment::MiddleLeft);
    cost->SetBold(true);
}

void UIAddRoomSubPanel::OnSetUp() {
    UiNode* list = FindControl("List");
    UiNode* first = list ? FindControl("List/Div") : nullptr;
    DivClone* templateRow = first ? first->GetComponent<DivClone>() : nullptr;
    if (!templateRow) {
        Debuger::LogError("UIAddRoomSubPanel: the row template List/Div is missing");
        return;
    }
    // Entries 0 to 5 exist, so a sixth table row would ask for entry 6 and get an empty name
    // instead of reading past the end.
    auto icon = [this](std::size_t i) { return i < icons.size() ? icons[i] : std::string(); };
    const auto& rows = MissionTemplate::Dic().Rows();
    // Row 0 is filled before the first copy is taken from it, so InitData has to set whatever
    // differs between rooms.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        UiNode* rowNode = first;
        if (i > 0) {
            auto copy = first->Clone();
            copy->SetName("Div (" + std::to_string(i) + ")");
            // y grows downward here: entry 2 sits at 740. x stays as cloned.
            copy->Layout().anchoredPosition.y = kRowHeight * static_cast<float>(i);
            copy->Layout().localScale = {1.0f, 1.0f};
            rowNode = list->AddChild(std::move(copy));
        }
        auto* row = rowNode ? rowNode->GetComponent<DivClone>() : nullptr;
        if (!row) continue;
        // Rows made here are not in the panel's set-up walk: they learn their panel from us.
        CopyElementTo(*row);
        row->InitData(*rows[i], icon(i + 1));
    }
}
