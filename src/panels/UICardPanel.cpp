/*
 * Lays out the card album as a two-column scroll list broken into titled sections. BuildAsset
 * authors one cell, one title and one card widget as templates; OnInit filters the table to album
 * cards, clones cells to match and fills them. SetPos places each card and carries totalSpacing,
 * totalColumnAdd and tempArea from call to call, so it must run once per card, in table order. The
 * content height is taken from that same state after the last card.
 */
#include "panels/UICardPanel.h"

#include "config/FluidTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiText.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "panels/CardWidget.h"
#include "panels/ProgressionKit.h"

#include <charconv>
#include <vector>

namespace {

constexpr int kFirstAlbumKey = 100;   // keys above it are drawable cards …
constexpr int kLastAlbumKey = 1021;   // … up to the last shop-wide item

// The whole key has to be a number in range: "101" and "1021" pass, while "100", "1022", "101a"
// and an empty key do not.
bool InAlbum(const FluidTemplate& row) {
    int key = 0;
    const char* end = row.key.data() + row.key.size();
    auto [ptr, ec] = std::from_chars(row.key.data(), end, key);
    return ec == std::errc() && ptr == end && key > kFirstAlbumKey && key <= kLastAlbumKey;
}

// Unity-style local y (up) of the layout rules to this tree's y (down).
float Down(float upY) { return -upY; }

}  // namespace

const std::map<int, int>& UICardPanel::nameIds() {
    // An area outside 0 to 7 has no entry; SetPos then logs a warning and leaves the cloned
    // title's text as it was.
    static const std::map<int, int> ids = {{0, 1110}, {1, 1006}, {2, 1008}, {3, 1010},
                                           {4, 1012}, {5, 1014}, {6, 1112}, {7, 1111}};
    return ids;
}

void UICardPanel::BuildAsset(UiNode& root) {
    using K = ProgressionKit;
    UiNode* bg = K::Shade(root, "Bg", 1.0f);
    bg->GetComponent<UiImage>()->SetSpriteName("bg_panel_yellow");
    bg->GetComponent<UiImage>()->SetColor({1.0f, 0.96f, 0.86f, 1.0f});

    // Below the coin and diamond counters, which stay on top of every panel.
    UiNode* ribbon = K::Image(root, "TitleBg", "bg_title_orange", 348, 210, 840, 170);
    K::LocalText(*ribbon, "TextTitle", "1057", 20, 0, 800, 170, 80.0f, K::kWhite)->SetBold(true);
    K::Button(root, "BtnClose", "btn_close", 1300, 200, 180, 180);

    UiNode* view = K::Child(root, "Scroll", 0, 400, 1536, 2326);
    view->AddComponent<UiImage>()->SetColor(UiColor::Clear());  // takes the drags between cells
    UiNode* content = view->CreateChild("Content");
    UiLayout& layout = content->Layout();
    // Stretched across the view and hung from its top edge, so a larger height extends the content
    // downward only. The height set here is a placeholder until OnInit knows the number of cards.
    layout.anchorMin = {0.0f, 0.0f};
    layout.anchorMax = {1.0f, 0.0f};
    layout.pivot = {0.5f, 0.0f};
    layout.anchoredPosition = {0.0f, 0.0f};
    layout.sizeDelta = {0.0f, 2326.0f};
    view->AddComponent<UiScrollRect>()->SetContent(content);

    UiNode* cell = content->CreateChild("Cell");
    // The pivot is the middle of the top edge, so the x given by SetPos is a cell's centre. With a
    // width of 714, the column at 410 covers 53 to 767 and the one at 1124 covers 767 to 1481.
    cell->Layout().anchorMin = cell->Layout().anchorMax = {0.0f, 0.0f};
    cell->Layout().pivot = {0.5f, 0.0f};
    // 150 less than the row pitch of 950, which leaves that much space under each card.
    cell->SetSize(cellWidth, cellHigh - 150.0f);

    UiNode* title = root.CreateChild("Text_Title");
    title->Layout().anchorMin = title->Layout().anchorMax = {0.5f, 0.0f};
    title->SetSize(1200.0f, 140.0f);
    UiText* text = K::AddText(*title, 72.0f, K::kInk);
    text->SetBold(true);
    text->SetWrap(false);
    K::Image(*title, "Line", "bar_orange", 300, 124, 600, 12);

    CardWidget::BuildTemplate(root);
}

void UICardPanel::OnInit(const std::shared_ptr<UIPanelData>&) {
    if (auto* close = FindComponent<UiButton>("BtnClose")) close->onClick().AddListener([this] { CloseSelf(); });
    UiNode* titleTemplate = Find("Text_Title");
    UiNode* content = Find("Scroll/Content");
    UiNode* widgetTemplate = Find(CardWidget::kTemplateName);
    if (!titleTemplate || !content || !widgetTemplate || content->ChildCount() == 0) return;
    titleTemplate->SetActive(false);

    std::vector<const FluidTemplate*> rows;
    for (const FluidTemplate* row : FluidTemplate::Dic().Rows()) {
        if (InAlbum(*row)) rows.push_back(row);
    }
    // Copies are made before the loop below puts card widgets into the cells, so none of them
    // starts with another card's widget.
    const std::shared_ptr<UiNode> cellTemplate = content->GetChild(0)->SharedRef();
    std::vector<UiNode*> cells;
    // Cells are kept by pointer because SetPos adds titles to the same parent, after which the
    // child count no longer equals the cell count.
    for (int i = 0; i < content->ChildCount(); ++i) cells.push_back(content->GetChild(i));
    while (cells.size() < rows.size()) cells.push_back(content->AddChild(cellTemplate->Clone()));

    for (std::size_t i = 0; i < rows.size(); ++i) {
        UiNode& cell = *cells[i];
        cell.SetActive(true);
        cell.SetName("Cell_" + rows[i]->key);  // a name per card keeps every cell reachable by path
        SetPos(*content, cell, *titleTemplate, static_cast<int>(i), rows[i]->effect_area);
        UiNode* widget = CardWidget::Make(*widgetTemplate, cell, kCardScale);
        if (!widget) continue;
        widget->SetName(CardWidget::kTemplateName);
        CardWidget::Fill(*widget, *rows[i], CardWidget::Group::ShowCard, true);
        // Comes after Fill, so this node ends hidden whatever Fill did with it.
        if (UiNode* notOpen = FindIn(*widget, "Frame/NotOpen")) notOpen->SetActive(false);
    }
    // Cells beyond the card count are hidden; with no cards, that includes the authored one.
    for (std::size_t i = rows.size(); i < cells.size(); ++i) cells[i]->SetActive(false);

    // Must follow the loop: totalSpacing and totalColumnAdd have their final values only after the
    // last SetPos call.
    const int n = static_cast<int>(rows.size());
    const float height = totalSpacing + (bottom - top) + cellHigh * static_cast<float>((n + totalColumnAdd) / 2);
    content->Layout().sizeDelta.y = height;
}

void UICardPanel::SetPos(UiNode& content, UiNode& cell, const UiNode& titleTemplate, int index, int area) {
    // k is the card's slot in the grid, counting the slots skipped so far. Index 5 after one skip
    // is slot 6: row 3, left column.
    const int k = index + totalColumnAdd;
    int row = k / 2;
    int column = k % 2;
    // Only the previous card's area is compared, so cards of one area must be adjacent in the
    // table or the area gets a second title. totalSpacing starts at -250, which makes the first
    // section's offset 0.
    if (area != tempArea) {
        tempArea = area;
        totalSpacing += spacing;
        if (column == 1) {  // a section always starts in the left column
            // Example: after a section of three cards, index 3 falls in the right column of row 1.
            // It moves to row 2, left, and the skipped slot is remembered so that index 4 gives
            // slot 5: row 2, right.
            totalColumnAdd += 1;
            row = (k + 1) / 2;
            column = 0;
        }
        UiNode* title = content.AddChild(titleTemplate.Clone());
        if (title) {
            title->SetActive(true);
            title->SetName("Title_" + std::to_string(area));
            // The first title lands at y = 80. Each later section lies a further 250 down, on top
            // of the height of the rows above it.
            title->Layout().anchoredPosition = {0.0f, Down(top - static_cast<float>(row) * cellHigh - totalSpacing)};
            const auto key = nameIds().find(area);
            if (auto* text = title->GetComponent<UiText>()) {
                if (key != nameIds().end()) text->SetLocalizeKey(std::to_string(key->second));
                else Debuger::LogWarning("UICardPanel: no section title for area " + std::to_string(area));
            }
        }
    }
    // The extra 250 keeps the title's space free above the section's cards: index 1 in the first
    // section goes to x = 410 + 714 = 1124 and y = 80 + 250 = 330.
    cell.Layout().anchoredPosition = {left + static_cast<float>(column) * cellWidth,
                                      Down(top - static_cast<float>(row) * cellHigh - totalSpacing - spacing)};
}

void UICardPanel::OnOpen(const std::shared_ptr<UIPanelData>&) { EventMgr::Notify(EventUtil::onFlushCardRed, false); }
